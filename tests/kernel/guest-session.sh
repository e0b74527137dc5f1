#!/bin/bash
# Inside the guest, as root, on this machine's own userland: the mounts and the udev daemon a
# desktop has, then the kernel tests. Arguments: test binary, output folder, GoogleTest filter.
tests=$1 out=$2 filter=$3
mount -t proc proc /proc
mount -t sysfs sysfs /sys
mount -t devtmpfs devtmpfs /dev
mkdir -p /dev/pts /dev/shm && mount -t devpts devpts /dev/pts && mount -t tmpfs tmpfs /dev/shm
mount -t tmpfs tmpfs /run
mount -t configfs configfs /sys/kernel/config
mkdir -p /run/udev
/lib/systemd/systemd-udevd --daemon --resolve-names=never
udevadm trigger --action=add >/dev/null 2>&1
udevadm settle --timeout=30

export HOME=/root XDG_RUNTIME_DIR=/run/user/0
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
cd "$out"
timeout -k 5 400 "$tests" --gtest_filter="$filter" --gtest_output=json:"$out/results.json" >"$out/tests.log" 2>&1
echo $? >"$out/tests.exit"
udevadm control --exit >/dev/null 2>&1
