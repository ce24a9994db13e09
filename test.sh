#!/usr/bin/env bash
# Builds everything with tests and runs the whole suite in a time zone with daylight saving and an
# odd offset and under a German locale, so that no test leans on UTC or on English. Run as root, it
# runs that suite a second time as an ordinary user over the same build: every test passes for any
# user, and a test that needs root skips. Then one clang build of the display-free libraries with
# AddressSanitizer and UBSan runs their tests again and fuzzes every reader of outside bytes for a
# short while, the fuzzers side by side. After each run the skipped tests are listed with their
# reasons. Exits non-zero on any failure. MORVANE_BENCH=ON ./test.sh also builds the benchmarks.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/deps.sh
ensure_packages "${MORVANE_PACKAGES_RUN[@]}" "${MORVANE_PACKAGES_TEST[@]}"
[ "${MORVANE_BENCH:-OFF}" = ON ] && ensure_packages "${MORVANE_PACKAGES_BENCH[@]}"
ensure_locale de_DE.UTF-8
jobs=$(nproc)
# Optimised builds with line tables only: a failure's stack still names files and lines, and the
# builds cost far less than with full debugging information. The libraries are compiled eight
# sources to a unit, which spares most of the headers' parsing.
lines="-O2 -g1 -DNDEBUG"
export QT_QPA_PLATFORM=offscreen

# list_skipped BUILD: each test that the last CTest run in BUILD skipped, with the reason it gave
# (CTest shows only that it was skipped), one line each.
list_skipped() {
  awk '
    /^[0-9]+\/[0-9]+ Testing: / { name = $3; skipping = 0 }
    /^\/.*:[0-9]+: Skipped$/ { skipping = 1; reason = ""; next }
    skipping && /^(\[  SKIPPED \]|Google Test trace:)/ {
      print "  " name ": " (reason == "" ? "(no reason given)" : reason); skipping = 0; next }
    skipping { reason = reason (reason == "" ? "" : " ") $0 }
  ' "$1/Testing/Temporary/LastTest.log" | sort -u | awk '{ line[NR] = $0 } END {
    if (NR) print NR " skipped, each with its reason:"; for (i = 1; i <= NR; i++) print line[i] }'
}

# main_suite [RUNNER...]: the suite of the build with tests, through RUNNER (as another user);
# its skips listed, the script ended on a failure.
main_suite() {
  local status=0
  "$@" env TZ=America/St_Johns ctest --test-dir build/test --output-on-failure --no-tests=error -j "$jobs" || status=$?
  list_skipped build/test
  [ "$status" -eq 0 ] || exit "$status"
}

# What a run as an ordinary user (below) cut short left behind is given back first.
[ "$(id -u)" -ne 0 ] || [ ! -d build/test ] || chown -R 0:0 build/test
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=$lines" \
  -DMORVANE_TESTS=ON -DMORVANE_UNITY=ON \
  -DMORVANE_BENCH="${MORVANE_BENCH:-OFF}" -DMORVANE_TEST_LC_ALL=de_DE.UTF-8 >/dev/null
cmake --build build/test -j "$jobs"
main_suite

# Root passes where any user meets a permission, a limit or an owner: as root, the suite runs
# again as an ordinary user (made when missing) over the same build, which is that user's for the
# run. A folder above the clone that the user may not pass through is opened to that user alone,
# for the run.
if [ "$(id -u)" -eq 0 ]; then
  ordinary=morvane-tests
  id -u "$ordinary" >/dev/null 2>&1 ||
    useradd --system --user-group --no-create-home --shell /usr/sbin/nologin "$ordinary"
  opened=()
  dir=""
  while IFS= read -r part; do
    dir="$dir/$part"
    if ! runuser -u "$ordinary" -- test -x "$dir"; then
      setfacl -m "u:$ordinary:x" "$dir"
      opened+=("$dir")
    fi
  done < <(pwd -P | tr '/' '\n' | sed 1d)
  give_back() {
    for dir in "${opened[@]}"; do setfacl -x "u:$ordinary" "$dir"; done
    chown -R 0:0 build/test
  }
  trap give_back EXIT
  chown -R "$ordinary:$ordinary" build/test
  echo "The suite again as the ordinary user $ordinary:"
  main_suite runuser -u "$ordinary" --
  give_back
  trap - EXIT
fi

# The display-free tests and the fuzzers share one sanitized build: the tests run in UTC and the
# C locale, the other side of the run above.
CC=clang CXX=clang++ cmake -S . -B build/sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=$lines" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=$lines" \
  -DMORVANE_TESTS=ON -DMORVANE_UNITY=ON -DMORVANE_CORE_ONLY=ON -DMORVANE_SANITIZE=ON -DMORVANE_FUZZ=ON >/dev/null
cmake --build build/sanitize -j "$jobs"
status=0
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 TZ=UTC \
  ctest --test-dir build/sanitize --output-on-failure --no-tests=error -j "$jobs" || status=$?
list_skipped build/sanitize
[ "$status" -eq 0 ] || exit "$status"

# Every reader of outside bytes meets hostile bytes: a short bounded fuzzing run of each reader.
fuzz/build_and_run.sh --built 20 build/sanitize
