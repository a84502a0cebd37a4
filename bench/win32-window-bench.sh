#!/usr/bin/env bash
# The Win32 window's figures beside the Qt window's: builds orbelin-win32-window-bench.exe in the
# Windows build folder, when there is one (make windows, make test), and runs it under Wine: how long
# open and create hold the window, and how long until their panes are filled.
#   bench/win32-window-bench.sh WINDOWS_BUILD [MiB [answer length [runs [whole]]]]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$1
shift
if [[ ! -f $build/build.ninja ]]; then
    echo "no Windows build in $build (make windows): the Win32 window's figures are left out"
    exit 0
fi
build=$(realpath "$build") # Wine takes only an absolute prefix
cmake --build "$build" --target orbelin-win32-window-bench >/dev/null
echo "Win32 window under Wine:"
scripts/wine-run "$build/wine" "$build/tests/win32/orbelin-win32-window-bench.exe" "${@:-5}"
