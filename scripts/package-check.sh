#!/usr/bin/env bash
# Builds the Debian package from a build folder and checks it as a distribution would: lintian
# without errors, the menu entry, the AppStream metainfo, the files an installation needs, and
# the program started from the unpacked package (dpkg -x) under Xvfb showing its window and
# answering clavoractl.
#
#   scripts/package-check.sh [build folder]      (default: build/ci, already built)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build/ci}")
app_id=org.clavora.Clavora

work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "package check: $*" >&2; exit 1; }

echo "== building the package"
cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail "cpack failed"; }
deb=$(ls "$work"/out/*.deb)
dpkg-deb --info "$deb" | sed -n '/Package:/,$p'
depends=$(dpkg-deb --field "$deb" Depends)
for library in libc6 libsdl2 libcairo2 libsqlite3 libhidapi-hidraw0; do
    grep -q "$library" <<<"$depends" || fail "Depends does not name $library: $depends"
done

echo "== lintian"
# Errors fail the check; warnings are shown for the record.
lintian --fail-on error --no-tag-display-limit "$deb" || fail "lintian found errors"

echo "== contents"
dpkg -x "$deb" "$work/root"
root=$work/root
for file in usr/bin/clavora usr/bin/clavoractl usr/lib/clavora/clavora usr/lib/clavora/clavoractl \
            usr/lib/clavora/config.xml usr/lib/clavora/language/1033.lan usr/lib/clavora/skins \
            usr/libexec/clavora/clavora-inputd usr/lib/systemd/system/clavora-inputd.socket \
            usr/lib/systemd/system/clavora-inputd.service usr/lib/udev/rules.d/70-clavora.rules \
            usr/share/polkit-1/actions/org.clavora.inputd-setup.policy usr/share/man/man1/clavoractl.1.gz \
            usr/share/icons/hicolor/48x48/apps/clavora.png usr/share/doc/clavora/copyright; do
    [ -e "$root/$file" ] || fail "the package has no /$file"
done
desktop-file-validate "$root/usr/share/applications/$app_id.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$root/usr/share/metainfo/$app_id.metainfo.xml" || fail "appstreamcli validate"
zcat "$root/usr/share/man/man1/clavoractl.1.gz" | grep -q 'Exit status' || fail "the man page has no exit status"

echo "== the unpacked program under Xvfb"
for folder in run config data home; do mkdir -m 700 "$work/$folder"; done
# Xvfb picks a free display and writes its number into the file.
Xvfb -displayfd 3 -screen 0 1920x1080x24 -noreset -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
pids+=($!)
number=""
for _ in $(seq 200); do
    number=$(head -n 1 "$work/display" 2>/dev/null || true)
    [ -n "$number" ] && break
    sleep 0.1
done
[ -n "$number" ] || fail "Xvfb did not start"
export DISPLAY=:$number
# A window mapped while the window manager is still starting may never be shown.
openbox --sm-disable --startup "touch $work/wm-ready" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -e "$work/wm-ready" ] && break; sleep 0.1; done
run_env=(env -i PATH=/usr/bin:/bin HOME="$work/home" DISPLAY="$DISPLAY" XDG_RUNTIME_DIR="$work/run"
         XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" LANG=C.UTF-8 CLAVORA_EMULATOR=1
         CLAVORA_STATE_FILE="$work/state")
"${run_env[@]}" "$root/usr/bin/clavora" >"$work/clavora.log" 2>&1 &
pids+=($!)
window=""
for _ in $(seq 400); do
    window=$(xdotool search --onlyvisible --name '^Clavora$' 2>/dev/null | head -n 1 || true)
    [ -n "$window" ] && break
    sleep 0.1
done
[ -n "$window" ] || { cat "$work/clavora.log"; fail "no Clavora window appeared"; }
# The key page, once the stand-in keyboard has been found; then clavoractl from the package.
for _ in $(seq 300); do
    grep -q '^page=1 tabs=1 keyboard=1 visible=1' "$work/state" 2>/dev/null && break
    sleep 0.1
done
grep -q '^page=1 tabs=1 keyboard=1 visible=1' "$work/state" 2>/dev/null ||
    fail "the window did not show the key page: $(tail -n 1 "$work/state" 2>/dev/null)"
status=$("${run_env[@]}" "$root/usr/bin/clavoractl" status --json) || fail "clavoractl status from the package"
grep -q '"attached":true' <<<"$status" || fail "clavoractl status from the package: $status"
sleep 0.5 # the last paint
mkdir -p "$build/package-check"
import -window "$window" "$build/package-check/window.png"
colours=$(convert "$build/package-check/window.png" -format '%k' info:)
[ "$colours" -gt 16 ] || fail "the window shows only $colours colours"
geometry=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p')
echo "window $window $geometry, $colours colours; $status"
"${run_env[@]}" "$root/usr/bin/clavoractl" quit || fail "clavoractl quit"
echo "package check passed: $(basename "$deb")"
