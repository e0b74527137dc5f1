#!/usr/bin/env bash
# Builds the `asan` preset (AddressSanitizer + UndefinedBehaviorSanitizer) and runs the unit and
# integration tests under it. The whole-program tests (label e2e) are left out: each starts the
# whole program under an X server, they are the slow part of the suite already, and the code
# they drive runs under the sanitizers in the in-process tests. Prints how long the step took.
set -euo pipefail
cd "$(dirname "$0")/.."
start=$SECONDS

cmake --preset asan >/dev/null
cmake --build --preset asan -j"$(nproc)"
# Any report fails its test: UBSan stops at the first finding (the build does not recover),
# ASan and its leak check always do.
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
ctest --preset asan -j"$(nproc)" --timeout 900 --label-exclude e2e

echo "sanitizer build and tests: $((SECONDS - start)) s"
