#!/usr/bin/env bash
# Builds the `asan` preset (AddressSanitizer + UndefinedBehaviorSanitizer) and runs the unit and
# integration tests under it. Left out, as they run on the regular build only: the whole-program
# tests (label e2e: each starts the whole program under an X server, they are the slow part of
# the suite already, and the code they drive runs under the sanitizers in the in-process tests),
# the kernel tests (label kernel: they boot a qemu guest, slow enough without sanitizers) and the
# packaging check (label package: it packs and inspects the Debian package of the regular build).
# Prints how long the step took.
set -euo pipefail
cd "$(dirname "$0")/.."
start=$SECONDS

cmake --preset asan >/dev/null
cmake --build --preset asan -j"$(nproc)"
# Any report fails its test: UBSan stops at the first finding (the build does not recover),
# ASan and its leak check always do.
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
ctest --preset asan -j"$(nproc)" --timeout 900 --label-exclude '^(e2e|kernel|package)$'

echo "sanitizer build and tests: $((SECONDS - start)) s"
