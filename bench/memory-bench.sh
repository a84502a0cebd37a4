#!/usr/bin/env bash
# Peak memory of orbelin-convert in every mode, for question files of several sizes and for a file
# of one long typed-answer line: the figures that show whether a mode's memory stays flat as the file
# grows. Each file mixes choice questions with typed ones (one in four), the kind whose findings and
# answers a mode may hold. Prints one row per file and one column per mode, in MiB, and marks a peak
# over the target (64 MiB) with "!". The results are marked from a codes file of one line, whose code
# is another test's; the window's conversions run the same driver as the command line's.
#
#   bench/memory-bench.sh BUILD_DIR
#
# ORBELIN_BENCH_SIZES (MiB, default "10 100 400") and ORBELIN_BENCH_LINE_MIB (default 1024; 0 leaves
# the long line out) choose the files; they are generated into $ORBELIN_BENCH_DIR (default
# /tmp/orbelin-bench) and removed at the end, with what the runs wrote.
set -euo pipefail

build=${1:?usage: bench/memory-bench.sh BUILD_DIR}
convert=$build/src/app/orbelin-convert
dir=${ORBELIN_BENCH_DIR:-/tmp/orbelin-bench}/memory
sizes=${ORBELIN_BENCH_SIZES:-10 100 400}
lineMib=${ORBELIN_BENCH_LINE_MIB:-1024}
targetKib=$((64 * 1024))
modes=("--check" "" "--check --page modern" "--page modern" "--to gift" "--to moodle" "--to qti" "--to scorm"
    "--results")
names=("check" "classic" "check modern" "modern" "gift" "moodle" "qti" "scorm" "results")

[[ -x $convert ]] || { echo "no converter at $convert: build first" >&2; exit 1; }
[[ -x /usr/bin/time ]] || { echo "GNU time is missing: scripts/install-deps --test" >&2; exit 1; }
mkdir -p "$dir"
trap 'rm -rf "$dir"' EXIT
printf 'Pupil: 2T5K-8QXM-4G0B-7HDE-R1\r\n' > "$dir/codes.txt"

questions() { # MIB FILE
    awk -v size="$(($1 * 1024 * 1024))" 'BEGIN {
        ORS = "\r\n"; print "Memory"; total = 8
        for (q = 1; total < size; ++q) {
            if (q % 4 == 0) {
                line = sprintf("?Type the capital of country %d", q); print line; total += length(line) + 2
                line = sprintf("+Capital %d|capital %d", q, q); print line; total += length(line) + 2
            } else {
                line = sprintf("?Question %d: which answer is right?", q); print line; total += length(line) + 2
                for (a = 1; a <= 3; ++a) {
                    line = sprintf("%sAnswer %d of %d", a == 2 ? "+" : "", a, q); print line; total += length(line) + 2
                }
            }
            print ""; total += 2
        }
        print "=0-1000000000: done"
    }' > "$2"
}

longLine() { # MIB FILE: one typed question whose answer is the long line
    {
        printf 'Long line\r\n?Type it\r\n+'
        head -c "$(($1 * 1024 * 1024))" /dev/zero | tr '\0' 'a'
        printf '\r\n\r\n=0-1: done\r\n'
    } > "$2"
}

peak() { # FILE MODE...: the peak in KiB
    local file=$1
    shift
    local after=()
    [[ ${1:-} == --results ]] && after=("$dir/codes.txt") # the question file, then the codes
    /usr/bin/time -f %M -o "$dir/peak" "$convert" "$@" "$file" "${after[@]}" > /dev/null 2>&1 || true
    cat "$dir/peak" | tail -n 1
}

row() { # LABEL FILE
    printf '%-24s' "$1"
    for mode in "${modes[@]}"; do
        # shellcheck disable=SC2086 # the mode is words
        kib=$(peak "$2" $mode)
        printf '%13.1f%s' "$(echo "$kib / 1024" | bc -l)" "$([[ $kib -gt $targetKib ]] && echo '!' || echo ' ')"
    done
    echo
    rm -f "${2%.txt}".htm "${2%.txt}".gift.txt "${2%.txt}".moodle.xml "${2%.txt}".qti.zip "${2%.txt}".scorm.zip \
        "${2%.txt}"-results.csv "${2%.txt}"-results.htm "${2%.txt}"-codes.txt
}

printf '%-24s' "peak MiB"
for name in "${names[@]}"; do printf '%14s' "$name"; done
echo
for mib in $sizes; do
    questions "$mib" "$dir/q$mib.txt"
    row "$mib MiB of questions" "$dir/q$mib.txt"
    rm -f "$dir/q$mib.txt"
done
if [[ $lineMib -gt 0 ]]; then
    longLine "$lineMib" "$dir/line.txt"
    row "$lineMib MiB typed answer" "$dir/line.txt"
fi
echo "target: at most 64 MiB in every mode; ! marks a peak over it"
