#!/usr/bin/env bash
# The Win32 window's figures beside the Qt window's: builds orbelin-win32-window-bench.exe in the
# Windows build folder, when there is one (make windows, make test), and runs it under Wine.
#   bench/win32-window-bench.sh WINDOWS_BUILD [MiB [answer length [runs]]]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$1
shift
if [[ ! -f $build/build.ninja ]]; then
    echo "no Windows build in $build (make windows): the Win32 window's figures are left out"
    exit 0
fi
cmake --build "$build" --target orbelin-win32-window-bench >/dev/null
echo "Win32 window under Wine:"
scripts/wine-run "$build/wine" "$build/tests/win32/orbelin-win32-window-bench.exe" "${@:-5}"
