#!/usr/bin/env bash
# Times orbelin-convert on a 100 MiB question file against the floor of the same work with no
# conversion at all: reading the question file and writing a file of the page's size, each through
# a pipe. Prints both, their ratio and the converter's peak memory, for each run and the best.
#
#   bench/convert-bench.sh BUILD_DIR [RUNS]      RUNS defaults to 3
#
# The question file (about 700,000 questions of 3 to 5 answers, a block each, CR LF) is generated
# once into $ORBELIN_BENCH_DIR (default /tmp/orbelin-bench) and reused by later runs; the page and
# the floor's copy are removed at the end. Other load on the machine shows in the figures: compare
# the best of several runs.
set -euo pipefail

build=${1:?usage: bench/convert-bench.sh BUILD_DIR [RUNS]}
runs=${2:-3}
convert=$build/src/app/orbelin-convert
dir=${ORBELIN_BENCH_DIR:-/tmp/orbelin-bench}
questions=$dir/questions.txt
page=$dir/questions.htm
copy=$dir/floor.out
size=$((100 * 1024 * 1024))

[[ -x $convert ]] || { echo "no converter at $convert: build first" >&2; exit 1; }
[[ -x /usr/bin/time ]] || { echo "GNU time is missing: scripts/install-deps --test" >&2; exit 1; }
mkdir -p "$dir"
trap 'rm -f "$page" "$copy" "$dir/peak"' EXIT

# Deterministic, so every run and every machine converts the same bytes.
generate() {
    awk -v size="$size" 'BEGIN {
        ORS = "\r\n"
        print "Benchmark: seven hundred thousand questions"; total = 45
        for (q = 1; total < size; ++q) {
            line = sprintf("?Question %d: which answer is right?", q); print line; total += length(line) + 2
            n = 3 + q % 3
            for (a = 1; a <= n; ++a) {
                line = sprintf("%sAnswer %d, question %d", a == 1 + q % n ? "+" : "", a, q)
                print line; total += length(line) + 2
            }
            print ""; total += 2
        }
        half = int((q - 1) / 2)
        printf "=0-%d: keep practising\r\n=%d-%d: well done\r\n", half, half + 1, q - 1
    }' > "$questions.tmp"
    mv "$questions.tmp" "$questions"
    stamp > "$questions.stamp"
}
stamp() { declare -f generate | md5sum; }

if [[ ! -f $questions || "$(cat "$questions.stamp" 2>/dev/null)" != "$(stamp)" ]]; then
    echo "generating $questions ..."
    generate
fi
echo "question file: $questions, $(stat -c %s "$questions") bytes, $(grep -c '^?' "$questions") questions"
echo "converter: $convert"

now() { echo "$EPOCHREALTIME"; }
elapsed() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", b - a }'; }

cat "$questions" > /dev/null # into the page cache, for the converter and the floor alike
results=()
for ((run = 1; run <= runs; ++run)); do
    # Both sides write a new file, and neither waits for the other's pages to reach the disk.
    rm -f "$page"
    sync
    start=$(now)
    /usr/bin/time -f '%M %U %S' -o "$dir/peak" "$convert" "$questions" > /dev/null
    converted=$(elapsed "$start" "$(now)")
    read -r peak user system < <(tail -n 1 "$dir/peak")

    sync
    start=$(now)
    cat "$questions" | cat > /dev/null
    cat "$page" | cat > "$copy"
    floor=$(elapsed "$start" "$(now)")
    rm -f "$copy"

    ratio=$(awk -v c="$converted" -v f="$floor" 'BEGIN { printf "%.2f", c / f }')
    printf 'run %d: converter %s s (cpu %s user + %s system), floor %s s, ratio %s, peak memory %.1f MiB\n' \
        "$run" "$converted" "$user" "$system" "$floor" "$ratio" "$(awk -v k="$peak" 'BEGIN { print k / 1024 }')"
    results+=("$converted $floor $ratio $peak")
done

printf '%s\n' "${results[@]}" | awk '
    NR == 1 || $1 < cmin { cmin = $1 } NR == 1 || $1 > cmax { cmax = $1 }
    NR == 1 || $2 < fmin { fmin = $2 } NR == 1 || $2 > fmax { fmax = $2 }
    NR == 1 || $3 < rmin { rmin = $3 } NR == 1 || $3 > rmax { rmax = $3 }
    $4 > pmax { pmax = $4 }
    END {
        printf "best of %d: converter %.3f s (spread %.3f), floor %.3f s (spread %.3f), ratio %.2f (runs %.2f to %.2f)\n",
            NR, cmin, cmax - cmin, fmin, fmax - fmin, cmin / fmin, rmin, rmax
        printf "peak memory: %.1f MiB\n", pmax / 1024
        printf "targets: ratio at most 2 (%s), peak memory at most 16 MiB (%s)\n",
            cmin / fmin <= 2 ? "met" : "missed", pmax <= 16384 ? "met" : "missed"
    }'
