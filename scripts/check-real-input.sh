#!/usr/bin/env bash
# Manual check of the real input paths on a Linux desktop with a keyboard of a configured model:
# installs the input service from a build, checks its udev rules and units, the uhid virtual
# device, the service's grab and remap with the running program, a session switch, and udev
# hot-plug. The test suite covers the same logic through stand-ins; this is for real hardware.
#
#   scripts/check-real-input.sh [VVVV:PPPP]
#
# VVVV:PPPP is the keyboard to check (default: the first wired mode of data/config.xml). Steps
# that need administrator rights go through sudo.
set -euo pipefail
cd "$(dirname "$0")/.."

ids=${1:-}
if [ -z "$ids" ]; then
    ids=$(sed -n 's/.*<mode value="0"[^>]* vid="\([0-9A-Fa-f]\{4\}\)" pid="\([0-9A-Fa-f]\{4\}\)".*/\1:\2/p' \
        data/config.xml | head -n 1)
fi
case "$ids" in
[0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f]:[0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f]) ;;
*) echo "usage: $0 [VVVV:PPPP]" >&2; exit 2 ;;
esac
vid=$(echo "${ids%%:*}" | tr 'A-F' 'a-f')
pid=$(echo "${ids##*:}" | tr 'A-F' 'a-f')

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}
step() { echo; echo "== $*"; }
ask() { read -r -p "$* [y/n] " answer; [ "$answer" = y ]; }

step "building the program, the service and the check program"
cmake --preset debug >/dev/null
cmake --build --preset debug
tool=build/debug/bin/clavora-inputcheck

step "installing the input service (sudo cmake --install --component inputd)"
as_root cmake --install build/debug --component inputd
as_root systemctl daemon-reload
as_root systemctl enable --now clavora-inputd.socket
as_root udevadm control --reload
as_root udevadm trigger --subsystem-match=hidraw --action=change
systemctl status --no-pager clavora-inputd.socket | head -n 3
systemd-analyze security clavora-inputd.service | tail -n 1

step "access: only the keyboard's vendor hidraw interfaces are the user's; event nodes and /dev/uhid are not"
for node in /dev/hidraw*; do
    dev=$(udevadm info -q path -n "$node")
    if udevadm info -a -p "$dev" | grep -qi "ATTRS{idVendor}==\"$vid\""; then
        iface=$(udevadm info -a -p "$dev" | sed -n 's/.*ATTRS{bInterfaceNumber}=="\([0-9a-f]*\)".*/\1/p' | head -n 1)
        acl=$(getfacl -p "$node" 2>/dev/null | grep -c "^user:$(id -un):" || true)
        echo "$node interface $iface: user ACL entries $acl"
    fi
done
ls -l /dev/uhid
getfacl -p /dev/uhid 2>/dev/null | grep "^user:" && echo "FAIL: /dev/uhid has a user ACL" || echo "ok: /dev/uhid is root's alone"
[ -w /dev/uhid ] && [ "$(id -u)" -ne 0 ] && echo "FAIL: /dev/uhid is writable by $(id -un)" || true

step "virtual device: reports come back as input events (reading them needs root)"
as_root "$tool" virtual

step "the program through the service: assign A -> B on the key page, then type"
echo "Start the program now (build/debug/bin/clavora) in another terminal, give A the B key on the key page."
ask "Does A type B, and every other key as usual?" || echo "FAIL: remap through the service"
ask "Hold W in a text field, then let go: does it repeat and stop as usual?" || echo "FAIL: held keys"

step "session switch: switch to another user (or the login screen) and back"
echo "While switched away, keys must reach the other session directly; after switching back A types B again."
journalctl -u clavora-inputd.service -n 5 --no-pager || true
ask "Did the keyboard work in the other session, and does A type B again now?" || echo "FAIL: session switch"

step "hot-plug: 20 s; unplug and plug the keyboard, each change prints its interface path"
"$tool" hotplug 20
ask "After plugging it in again, does A still type B?" || echo "FAIL: remap after replug"

step "done: check that no key stayed held after the steps above"
