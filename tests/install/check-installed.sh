#!/usr/bin/env bash
# Checks on an installed Orbelin.
#   check-installed.sh files PREFIX PATH...                each PATH (a glob) names a file under PREFIX
#   check-installed.sh convert CONVERTER EXAMPLE VERSION   the converter makes EXAMPLE's page
set -euo pipefail

files() {
    local prefix=$1 path found status=0
    shift
    for path; do
        found=("$prefix"/$path)
        [[ -f ${found[0]} ]] || { echo "not installed: $path"; status=1; }
    done
    return $status
}

convert() {
    local converter=$1 example=$2 version=$3 printed
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    cp "$example" "$work/quiz.txt"

    printed=$("$converter" --version)
    [[ $printed == "orbelin-convert $version" ]] || { echo "--version says: $printed"; return 1; }

    printed=$("$converter" "$work/quiz.txt")
    [[ $printed == "$work/quiz.htm" ]] || { echo "printed: $printed"; return 1; }
    grep -qF "<TITLE>$(head -n 1 "$example" | tr -d '\r')</TITLE>" "$work/quiz.htm" ||
        { echo "the page does not carry the test's title"; return 1; }
    cmp "$example" "$work/quiz.txt" || { echo "the question file was changed"; return 1; }
}

"$@"
