#!/bin/sh
# The Debian package's documents, made from the repository's own files:
#   debian-docs.sh changelog OUTPUT CHANGELOG.md PACKAGE MAINTAINER
#       Debian's changelog format, one entry per "## VERSION (YYYY-MM-DD)" heading
#   debian-docs.sh copyright OUTPUT LICENSE NAME CONTACT SOURCE
#       Debian's machine-readable copyright format, the licence text taken from LICENSE
set -eu
export LC_ALL=C

changelog() {
    awk -v package="$2" -v maintainer="$3" '
        function fail(why) { printf "%s:%d: %s\n", FILENAME, FNR, why > "/dev/stderr"; failed = 1; exit 1 }
        function close_entry() {
            if (version == "") return
            if (items == 0) fail("release " version " lists no changes")
            command = "date -u -R -d " date
            if ((command | getline stamp) <= 0) fail("not a date: " date)
            close(command)
            printf "\n -- %s  %s\n", maintainer, stamp
        }
        /^## / {
            if (!match($0, /^## [0-9][0-9A-Za-z.+~-]* \([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]\)$/))
                fail("a release heading reads \"## VERSION (YYYY-MM-DD)\"")
            close_entry()
            if (version != "") print ""
            version = $2
            date = substr($3, 2, 10)
            items = 0
            printf "%s (%s) unstable; urgency=medium\n\n", package, version
            next
        }
        version == "" || /^$/ { next }
        length($0) > 78 { fail("a line longer than 78 characters: the changelog allows 80, two more for its indent") }
        /^- / { items++; print "  * " substr($0, 3); next }
        /^  [^ ]/ && items > 0 { print "    " substr($0, 3); next }
        { fail("an item starts with \"- \" and goes on in lines indented by two spaces") }
        END {
            if (failed) exit 1
            if (version == "") fail("no release heading")
            close_entry()
        }' "$1"
}

copyright() {
    notice=$(grep -m 1 '^Copyright' "$1") || { echo "$1: no copyright line" >&2; exit 1; }
    cat <<HEADER
Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: $2
Upstream-Contact: $3
Source: $4

Files: *
Copyright: ${notice#Copyright (c) }
License: Expat
Comment: The MIT licence, as in the file LICENSE of the source.

License: Expat
HEADER
    # The licence text is what follows the copyright line; blank lines become " ." there.
    awk 'seen && (text || NF) { text = 1; print (NF ? " " $0 : " .") } /^Copyright/ { seen = 1 }' "$1"
}

what=$1
output=$2
shift 2
tmp="$output.tmp"
trap 'rm -f "$tmp"' EXIT
case $what in
    changelog) changelog "$1" "$2" "$3" >"$tmp" ;;
    copyright) copyright "$1" "$2" "$3" "$4" >"$tmp" ;;
    *) echo "usage: $0 changelog|copyright ..." >&2; exit 2 ;;
esac
mv "$tmp" "$output"
