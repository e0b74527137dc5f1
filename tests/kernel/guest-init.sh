#!/bin/busybox sh
# The guest's first process: loads the modules, puts this machine's root (read-only over 9p,
# under a tmpfs overlay) in place, runs the session script of run_kernel_tests.py in it as root
# and powers off. "clavora-guest: up" on the console tells the runner the guest came up.
/bin/busybox --install -s /bin
mount -t proc proc /proc
mount -t sysfs sysfs /sys
mount -t devtmpfs devtmpfs /dev
read -r uptime_s _ < /proc/uptime

arg() { sed -n "s/.*\bclavora\.$1=\([^ ]*\).*/\1/p" /proc/cmdline; }
OUT=$(arg out)

# Each module's dependencies come before it in the list; a second round catches stragglers.
for round in 1 2; do
    for m in $(cat /modules.order); do
        grep -q "^$m " /proc/modules || insmod /lib/modules/$m.ko 2>/dev/null
    done
done
for m in $(cat /modules.order); do
    grep -q "^$m " /proc/modules || echo "clavora-guest: module $m not loaded"
done

mount -t 9p -o trans=virtio,version=9p2000.L,ro,cache=loose,msize=512000 host /lower
mount -t tmpfs -o mode=0755 tmpfs /upper
mkdir -p /upper/data /upper/work
mount -t overlay overlay -o lowerdir=/lower,upperdir=/upper/data,workdir=/upper/work /newroot
mkdir -p "/newroot$OUT"
mount -t 9p -o trans=virtio,version=9p2000.L,msize=512000 out "/newroot$OUT"
echo "clavora-guest: up after $uptime_s s"

chroot /newroot /bin/bash "$OUT/session.sh" "$(arg tests)" "$OUT" "$(arg filter)" </dev/null
sync
echo "clavora-guest: done"
reboot -f
