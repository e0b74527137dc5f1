#!/usr/bin/env bash
# Installs every Debian package that building, testing and running Clavora needs.
# Idempotent: when everything is present it only checks and returns.
set -euo pipefail

PACKAGES=(
  # toolchain
  g++ cmake ninja-build pkg-config git
  # libraries
  libsqlite3-dev libhidapi-dev zlib1g-dev libminizip-dev libcurl4-openssl-dev
  libsdl2-dev libcairo2-dev libpango1.0-dev libgdk-pixbuf-2.0-dev libglib2.0-dev
  libfftw3-dev libpulse-dev libx11-dev libxext-dev libxcb1-dev libudev-dev libevdev-dev libsystemd-dev
  libwayland-dev libwayland-bin
  # fonts: Arial-compatible metrics and a CJK fallback
  fonts-liberation2 fonts-wqy-microhei fontconfig
  # tests, benchmarks, fuzzing
  libgtest-dev libgmock-dev libbenchmark-dev clang-14 libclang-rt-14-dev
  # running under a virtual display, driving it, sound and session bus for whole-program runs
  xvfb xauth x11-utils x11-xserver-utils xdotool imagemagick openbox
  pulseaudio pulseaudio-utils dbus dbus-bin dbus-daemon python3 procps
  # a real tray host (its notification area watches status notifier items) and a bus client
  xfce4-panel libglib2.0-bin
  # a headless Wayland compositor that names its windows (foreign toplevels), its windows'
  # protocol, for the tests of following the application in front on Wayland
  sway wayland-protocols
  # the screen light on Wayland: the portal's screen cast read as a PipeWire stream; the
  # tests run a private PipeWire daemon, and the portal with its wlroots backend under sway
  libpipewire-0.3-dev pipewire pipewire-bin xdg-desktop-portal xdg-desktop-portal-wlr
  # stacks of a program that stops answering in a whole-program test
  gdb
  # the desktop's opener for web links and files
  xdg-utils
  # kernel tests: a Debian kernel under qemu with a busybox initramfs, the host's udev inside
  qemu-system-x86 busybox-static cpio udev
  # the man page of clavoractl; building and checking the Debian package
  help2man dpkg-dev file fakeroot lintian desktop-file-utils appstream
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed$'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
