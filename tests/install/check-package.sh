#!/usr/bin/env bash
# The Debian package as `make package` makes it, made and checked in a scratch folder WORK.
#   check-package.sh build BUILD WORK
#       cpack makes WORK/orbelin_*.deb from BUILD, and dpkg -x unpacks it into WORK/root
#   check-package.sh lintian WORK
#       lintian reports no error and no warning; exits 77 (skipped) where lintian is missing
#   check-package.sh documents WORK SOURCE VERSION
#       the package's documents carry VERSION, and the licence of SOURCE/LICENSE
set -euo pipefail

package() {
    local found=("$1"/orbelin_*.deb)
    [[ -f ${found[0]} ]] || { echo "no package in $1" >&2; return 1; }
    echo "${found[0]}"
}

build() {
    local build=$1 work=$2 deb
    rm -rf "$work"
    mkdir -p "$work"
    cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work"
    deb=$(package "$work")
    dpkg-deb -x "$deb" "$work/root"
}

lintian() {
    local deb
    type -P lintian >/dev/null ||
        { echo "skipped: Debian's lintian is not installed (scripts/install-deps --test installs it)"; exit 77; }
    deb=$(package "$1")
    # Exit status 2 on any error or warning; the tags themselves are printed.
    command lintian --fail-on error,warning "$deb"
}

documents() {
    local work=$1 source=$2 version=$3 deb root=$1/root doc=$1/root/usr/share/doc/orbelin status=0
    deb=$(package "$work")

    expect() { # what, found, wanted
        [[ $2 == "$3" ]] || { printf '%s:\n  found:  %s\n  wanted: %s\n' "$1" "$2" "$3"; status=1; }
    }
    expect "package version" "$(dpkg-deb -f "$deb" Version)" "$version"
    expect "changelog's newest entry" "$(zcat "$doc/changelog.gz" | head -n 1)" \
        "orbelin ($version) unstable; urgency=medium"
    for manual in "$root"/usr/share/man/man1/*.1.gz; do
        expect "$(basename "$manual")'s version" \
            "$(zcat "$manual" | head -n 1 | grep -o "\"Orbelin [^\"]*\"")" "\"Orbelin $version\""
    done
    if [[ -f $root/usr/share/metainfo/org.example.orbelin.metainfo.xml ]]; then
        expect "metainfo's newest release" \
            "$(grep -m 1 -o '<release version="[^"]*"' "$root/usr/share/metainfo/org.example.orbelin.metainfo.xml")" \
            "<release version=\"$version\""
    fi

    # The copyright file's licence paragraph is LICENSE's text after its copyright line.
    expect "copyright holder" "$(grep '^Copyright:' "$doc/copyright")" \
        "Copyright: $(grep -m 1 '^Copyright' "$source/LICENSE" | sed 's/^Copyright (c) //')"
    diff <(awk '/^License: / { n++ } n == 2 && /^ / { print ($0 == " ." ? "" : substr($0, 2)) }' "$doc/copyright") \
         <(awk 'seen && (text || NF) { text = 1; print } /^Copyright/ { seen = 1 }' "$source/LICENSE") ||
        { echo "the copyright file's licence text differs from LICENSE"; status=1; }
    return $status
}

"$@"
