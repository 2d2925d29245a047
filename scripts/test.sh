#!/usr/bin/env bash
# Installs what is needed, builds the normal and the sanitizer build and runs every test of both,
# builds and runs the tests that run threads under ThreadSanitizer, builds the core for Windows
# and runs its tests under Wine, makes the Windows setup program and tries it under Wine, makes
# and checks the Debian package from the normal build, and fuzzes every parser of outside data
# briefly, after checking the formatting of every C++ file.
# Exits non-zero when anything fails.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh"
cd "$top"
# Every C++ file of the tree in the one style of .clang-format; a second or two, so first.
echo "== format: check"
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
# The tsan preset builds and runs only the test programs that start threads. It leaves out the
# two tests that start a helper program: Qt starts it sharing the test's memory until it runs
# (vfork-like), and ThreadSanitizer then loses the main thread's locks for the rest of the run.
# The windows preset cross-builds the core and its tests for 32-bit Windows and runs them under
# Wine, in one Wine session for the whole run.
for preset in default asan tsan windows; do
    echo "== $preset: build"
    "$top/scripts/build.sh" "$preset"
    echo "== $preset: tests"
    ctest --preset "$preset"
done
# The Windows downloads: the setup program installed, started and removed again under Wine in a
# fresh prefix, beside the portable archive.
echo "== windows: setup program and portable archive"
"$top/scripts/package-windows.sh"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$top/build-windows/CMakeCache.txt")
bash "$top/tests/win32/setup_program_test.sh" "$top/out/quorvell-$version-setup.exe" \
    "$top/out/quorvell-$version-windows.zip" "$top/build-windows/bin/quorvell_probe.exe"
echo "== package: build and check"
"$top/scripts/package.sh"
"$top/scripts/check_package.sh"
# Every parser of outside data, fuzzed briefly from the seeds in the tree (about 20 s a target).
echo "== fuzz: build and run the fuzz targets"
"$top/scripts/fuzz.sh" 20
