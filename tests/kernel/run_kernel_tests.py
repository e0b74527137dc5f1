#!/usr/bin/env python3
"""Runs the kernel tests in a virtual machine with Debian's own kernel, or reports their results.

    run_kernel_tests.py boot --out DIR --tests BINARY [--filter GTEST_FILTER]
        Fetches the kernel package (cached in DIR/cache), builds a busybox initramfs, boots the
        kernel under qemu (TCG) with this machine's root shared read-only over 9p and a tmpfs
        overlay on top, and runs BINARY inside as root, with a USB gadget controller
        (dummy_hcd) for keyboards the tests plug in. Results land in DIR/results.json (GoogleTest
        JSON), the guest's console in DIR/console.log, the tests' output in DIR/tests.log.
    run_kernel_tests.py report --out DIR --suite NAME
        Passes when every test of the suite passed in the last boot.

Exit codes: 0 passed, 1 failed, 77 skipped (qemu or the kernel package is not available here;
the reason is printed and kept in DIR/skipped).
"""

import argparse
import json
import lzma
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time

SKIP = 77
HERE = os.path.dirname(os.path.abspath(__file__))

# Modules the guest needs, with the modules they depend on loaded first (worked out from each
# module's own dependency list, so their order here does not matter).
MODULES = [
    "virtio_pci", "9pnet_virtio", "9p", "overlay",
    "hid-generic", "uhid", "evdev", "uinput",
    "usbhid", "dummy_hcd", "configfs", "usb_f_hid",
]
QEMU = "qemu-system-x86_64"
# The whole guest session, boot included; the tests inside have their own, shorter limit.
GUEST_TIMEOUT_S = 480


class Skip(Exception):
    pass


def log(message):
    print(f"[kernel] {message}", flush=True)


def run(command, **kwargs):
    return subprocess.run(command, check=True, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                          text=True, **kwargs).stdout


# --- The kernel package ----------------------------------------------------------------------

def kernel_package():
    """The kernel package linux-image-amd64 depends on, e.g. linux-image-6.1.0-58-amd64."""
    try:
        out = run(["apt-cache", "depends", "linux-image-amd64"])
    except (OSError, subprocess.CalledProcessError) as error:
        raise Skip(f"apt-cache cannot name the kernel package: {error}")
    for line in out.splitlines():
        match = re.match(r"\s*Depends:\s*(linux-image-\S+)", line)
        if match:
            return match.group(1)
    raise Skip("linux-image-amd64 names no kernel package here")


def download(package, folder):
    """apt-get download; after a failure, refreshes the package lists once (as root) and retries,
    since a kernel update replaces the package the stale lists name."""
    for attempt in range(2):
        try:
            run(["apt-get", "download", "-q", package], cwd=folder)
            return next(os.path.join(folder, f) for f in os.listdir(folder) if f.endswith(".deb"))
        except (OSError, subprocess.CalledProcessError, StopIteration) as error:
            if attempt == 0 and os.geteuid() == 0:
                subprocess.run(["apt-get", "update", "-qq"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                continue
            detail = error.stdout.strip() if isinstance(error, subprocess.CalledProcessError) else error
            raise Skip(f"the kernel package {package} cannot be downloaded: {detail}")


def module_dependencies(path):
    """The `depends=` list of a kernel module file."""
    data = open(path, "rb").read()
    match = re.search(rb"\x00depends=([^\x00]*)\x00", data)
    return [d.decode() for d in match.group(1).split(b",") if d] if match else []


def fetch_kernel(cache):
    """Unpacks the kernel and the modules the guest needs into `cache` once; returns
    (the kernel image, [module names in load order])."""
    ready = os.path.join(cache, "ready")
    if not os.path.exists(ready):
        shutil.rmtree(cache, ignore_errors=True)
        os.makedirs(cache)
        package = kernel_package()
        log(f"fetching {package}")
        with tempfile.TemporaryDirectory(dir=os.path.dirname(cache)) as scratch:
            deb = download(package, scratch)
            root = os.path.join(scratch, "root")
            run(["dpkg", "-x", deb, root])
            boot = os.path.join(root, "boot")
            vmlinuz = next(f for f in os.listdir(boot) if f.startswith("vmlinuz-"))
            unpack_kernel(os.path.join(boot, vmlinuz), os.path.join(cache, "vmlinux"))
            modules = {}
            for folder, _, files in os.walk(os.path.join(root, "lib", "modules")):
                for f in files:
                    if f.endswith(".ko"):
                        modules[f[:-3].replace("-", "_")] = os.path.join(folder, f)
            order = []

            def add(name):
                name = name.replace("-", "_")
                if name in order:
                    return
                if name not in modules:
                    return  # built into this kernel
                for dependency in module_dependencies(modules[name]):
                    add(dependency)
                order.append(name)

            for name in MODULES:
                add(name)
            os.makedirs(os.path.join(cache, "modules"))
            for name in order:
                shutil.copy(modules[name], os.path.join(cache, "modules", name + ".ko"))
            with open(os.path.join(cache, "modules.order"), "w") as f:
                f.write("\n".join(order) + "\n")
        open(ready, "w").close()
    order = open(os.path.join(cache, "modules.order")).read().split()
    return os.path.join(cache, "vmlinux"), order


def unpack_kernel(vmlinuz, target):
    """The kernel's ELF image from its compressed boot image: qemu starts it directly (PVH
    entry), which spares the guest decompressing it under emulation. Falls back to the boot
    image as it is."""
    data = open(vmlinuz, "rb").read()
    start = data.find(b"\xfd7zXZ\x00")
    image = None
    if start >= 0:
        try:
            image = lzma.LZMADecompressor().decompress(data[start:])
        except lzma.LZMAError:
            image = None
    with open(target, "wb") as f:
        f.write(image if image and image.startswith(b"\x7fELF") else data)


def build_initramfs(cache, order, target):
    busybox = shutil.which("busybox")
    if not busybox:
        raise Skip("busybox is not installed (scripts/setup.sh installs busybox-static)")
    with tempfile.TemporaryDirectory(dir=os.path.dirname(target)) as stage:
        for folder in ("bin", "dev", "proc", "sys", "lib/modules", "lower", "upper", "newroot"):
            os.makedirs(os.path.join(stage, folder))
        shutil.copy(busybox, os.path.join(stage, "bin", "busybox"))
        shutil.copy(os.path.join(HERE, "guest-init.sh"), os.path.join(stage, "init"))
        os.chmod(os.path.join(stage, "init"), 0o755)
        for name in order:
            shutil.copy(os.path.join(cache, "modules", name + ".ko"), os.path.join(stage, "lib", "modules"))
        with open(os.path.join(stage, "modules.order"), "w") as f:
            f.write("\n".join(order) + "\n")
        files = run(["find", ".", "-mindepth", "1"], cwd=stage)
        with open(target, "wb") as out:
            cpio = subprocess.run(["cpio", "-o", "-H", "newc", "--quiet"], cwd=stage, input=files.encode(),
                                  stdout=subprocess.PIPE, check=True).stdout
            out.write(cpio)


# --- Booting ------------------------------------------------------------------------------------

def boot(args):
    out = os.path.abspath(args.out)
    os.makedirs(out, exist_ok=True)
    for name in ("results.json", "tests.log", "console.log", "skipped", "session.sh", "tests.exit"):
        if os.path.exists(os.path.join(out, name)):
            os.remove(os.path.join(out, name))
    try:
        if not shutil.which(QEMU):
            raise Skip(f"{QEMU} is not installed (scripts/setup.sh installs qemu-system-x86)")
        started = time.monotonic()
        kernel, order = fetch_kernel(os.path.join(out, "cache", "kernel"))
        initramfs = os.path.join(out, "cache", "initramfs.cpio")
        build_initramfs(os.path.join(out, "cache", "kernel"), order, initramfs)
        log(f"kernel and initramfs ready in {time.monotonic() - started:.1f} s")
    except Skip as reason:
        return skip(out, str(reason))

    with open(os.path.join(out, "session.sh"), "w") as f:
        f.write(open(os.path.join(HERE, "guest-session.sh")).read())
    tests = os.path.abspath(args.tests)
    filter_arg = args.filter or "*"
    command = [
        "nice", "-n", "10", QEMU,
        "-accel", "tcg", "-cpu", "max", "-m", "1024", "-smp", "1",
        "-nographic", "-no-reboot", "-nic", "none",
        "-kernel", kernel, "-initrd", initramfs,
        # no_timer_check: on a busy machine the emulated timer can miss the kernel's check,
        # which then boots for minutes instead of seconds.
        "-append", "console=ttyS0 panic=-1 edd=off quiet no_timer_check mitigations=off "
                   f"clavora.out={out} clavora.tests={tests} clavora.filter={filter_arg}",
        "-virtfs", "local,path=/,mount_tag=host,security_model=none,readonly=on,multidevs=remap",
        "-virtfs", f"local,path={out},mount_tag=out,security_model=none",
    ]
    started = time.monotonic()
    console_path = os.path.join(out, "console.log")
    code = run_guest(command, console_path, started)
    if code is None:
        print(tail(console_path))
        print(tail(os.path.join(out, "tests.log")))
        log(f"FAIL: the guest did not finish within {GUEST_TIMEOUT_S} s")
        return 1
    elapsed = time.monotonic() - started
    console_text = open(console_path, errors="replace").read()
    booted = "clavora-guest: up" in console_text
    if not booted:
        print(tail(console_path))
        if code != 0:
            # qemu itself could not run here (no emulator support, no firmware...).
            return skip(out, f"qemu could not boot the kernel (exit code {code})")
        log("FAIL: the guest never reached its init")
        return 1
    log(f"guest session done in {elapsed:.1f} s")
    boot_line = re.search(r"clavora-guest: up after ([0-9.]+) s", console_text)
    if boot_line:
        log(f"the guest reached user space {boot_line.group(1)} s after the kernel started")
    results = os.path.join(out, "results.json")
    if not os.path.exists(results):
        print(tail(console_path))
        print(tail(os.path.join(out, "tests.log")))
        log("FAIL: the tests wrote no results")
        return 1
    summary = json.load(open(results))
    log(f"{summary.get('tests', 0)} tests, {summary.get('failures', 0)} failed; output in {out}/tests.log")
    return 0


def run_guest(command, console_path, started):
    """Runs qemu, copying the guest's console to `console_path` with the seconds since
    `started` before each line. The exit code, or None when the guest ran out of time."""
    with open(console_path, "w") as console:
        proc = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        timer = threading.Timer(GUEST_TIMEOUT_S, proc.kill)
        timer.start()
        try:
            for line in proc.stdout:
                text = line.decode("utf-8", "replace").rstrip("\r\n")
                console.write(f"[{time.monotonic() - started:7.1f}] {text}\n")
                console.flush()
        finally:
            timed_out = not timer.is_alive()
            timer.cancel()
            code = proc.wait()
    return None if timed_out else code


def skip(out, reason):
    with open(os.path.join(out, "skipped"), "w") as f:
        f.write(reason + "\n")
    log(f"SKIPPED: {reason}")
    return SKIP


def tail(path, lines=40):
    try:
        return "".join(open(path, errors="replace").readlines()[-lines:])
    except OSError:
        return ""


# --- Reporting ----------------------------------------------------------------------------------

def report(args):
    out = os.path.abspath(args.out)
    skipped = os.path.join(out, "skipped")
    if os.path.exists(skipped):
        log("SKIPPED: " + open(skipped).read().strip())
        return SKIP
    results = os.path.join(out, "results.json")
    if not os.path.exists(results):
        log(f"FAIL: no results in {out} (the kernel.boot test failed; see its output)")
        return 1
    suites = [s for s in json.load(open(results)).get("testsuites", []) if s["name"] == args.suite]
    if not suites:
        log(f"FAIL: the suite {args.suite} did not run")
        return 1
    failed = 0
    for test in suites[0]["testsuite"]:
        name = f"{args.suite}.{test['name']}"
        if test.get("result") == "SKIPPED" or test.get("status") == "NOTRUN":
            print(f"skipped  {name}")
            continue
        failures = test.get("failures", [])
        print(f"{'FAILED' if failures else 'ok':8} {name} ({test.get('time', '?')})")
        for failure in failures:
            print("    " + failure.get("failure", "").replace("\n", "\n    "))
        failed += bool(failures)
    return 1 if failed else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("action", choices=("boot", "report"))
    parser.add_argument("--out", required=True)
    parser.add_argument("--tests")
    parser.add_argument("--filter")
    parser.add_argument("--suite")
    args = parser.parse_args()
    if args.action == "boot":
        return boot(args)
    return report(args)


if __name__ == "__main__":
    sys.exit(main())
