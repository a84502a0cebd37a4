#!/usr/bin/env bash
# Times orbelin-convert on a 100 MiB question file, in the same run as two yardsticks on the same
# bytes: the floor of the work with no conversion at all (reading the question file and writing a
# file of the page's size, each through a pipe) and md4c's HTML renderer (the bench's own driver,
# build/bench/md4c-render, on Debian's libmd4c-html0-dev). Prints all three and the converter's
# peak memory for each run, then the best of the runs against the targets. Two more figures show
# what the converter's time is made of: the system's own work (reading the question file twice, as
# the conversion does, and writing a file of the page's size, with no pipe) and the checking pass
# alone (orbelin-convert --check), which a conversion runs too. Then the exports of the same file
# (their sizes: the packages are deflated), then the memory case:
# question files of one line of 1 GiB, one of each kind, converted (both page styles) and checked,
# with the peak memory of each.
#
#   bench/convert-bench.sh BUILD_DIR [RUNS]      RUNS defaults to 5
#
# ORBELIN_BENCH_LINE_MIB sets the long line's size (default 1024; 0 leaves the memory case out).
# The question file (about 700,000 questions of 3 to 5 answers, a block each, CR LF) is generated
# once into $ORBELIN_BENCH_DIR (default /tmp/orbelin-bench) and reused by later runs; the pages and
# copies are removed at the end. Other load on the machine shows in the figures: compare the best of
# several runs.
set -euo pipefail

build=${1:?usage: bench/convert-bench.sh BUILD_DIR [RUNS]}
runs=${2:-5}
convert=$build/src/app/orbelin-convert
dir=${ORBELIN_BENCH_DIR:-/tmp/orbelin-bench}
questions=$dir/questions.txt
page=$dir/questions.htm
copy=$dir/floor.out
md4c=$build/bench/md4c-render
rendered=$dir/md4c.out
longLine=$dir/long-line.txt
lineMib=${ORBELIN_BENCH_LINE_MIB:-1024}
size=$((100 * 1024 * 1024))

[[ -x $convert ]] || { echo "no converter at $convert: build first" >&2; exit 1; }
[[ -x $md4c ]] || { echo "no md4c driver at $md4c: scripts/install-deps --test, then configure and build" >&2; exit 1; }
[[ -x /usr/bin/time ]] || { echo "GNU time is missing: scripts/install-deps --test" >&2; exit 1; }
mkdir -p "$dir"
trap 'rm -f "$page" "$copy" "$rendered" "$dir/peak" "$longLine" "${longLine%.txt}.htm"' EXIT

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
echo "md4c: $md4c ($(pkg-config --modversion md4c-html 2>/dev/null || echo '?'))"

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

    sync
    start=$(now)
    /usr/bin/time -f '%M %U %S' -o "$dir/peak" "$md4c" "$questions" "$rendered"
    md=$(elapsed "$start" "$(now)")
    read -r mdPeak mdUser mdSystem < <(tail -n 1 "$dir/peak")
    rm -f "$rendered"

    sync
    start=$(now)
    cat "$questions" > /dev/null
    cat "$questions" > /dev/null
    dd if=/dev/zero of="$copy" bs=64K count="$(( ($(stat -c %s "$page") + 65535) / 65536 ))" status=none
    io=$(elapsed "$start" "$(now)")
    rm -f "$copy"

    start=$(now)
    "$convert" --check "$questions" > /dev/null
    checked=$(elapsed "$start" "$(now)")

    ratio=$(awk -v c="$converted" -v f="$floor" 'BEGIN { printf "%.2f", c / f }')
    printf 'run %d: converter %s s (cpu %s user + %s system), floor %s s, md4c %s s (cpu %s user + %s system, %.0f MiB), ratio to the floor %s, peak memory %.1f MiB; input and output alone %s s, checking alone %s s\n' \
        "$run" "$converted" "$user" "$system" "$floor" "$md" "$mdUser" "$mdSystem" \
        "$(awk -v k="$mdPeak" 'BEGIN { print k / 1024 }')" "$ratio" "$(awk -v k="$peak" 'BEGIN { print k / 1024 }')" \
        "$io" "$checked"
    results+=("$converted $floor $ratio $peak $md $(awk -v u="$user" -v s="$system" 'BEGIN { print u + s }') $(awk -v u="$mdUser" -v s="$mdSystem" 'BEGIN { print u + s }') $io $checked")
done

printf '%s\n' "${results[@]}" | awk '
    NR == 1 || $1 < cmin { cmin = $1 } NR == 1 || $1 > cmax { cmax = $1 }
    NR == 1 || $2 < fmin { fmin = $2 } NR == 1 || $2 > fmax { fmax = $2 }
    NR == 1 || $3 < rmin { rmin = $3 } NR == 1 || $3 > rmax { rmax = $3 }
    NR == 1 || $5 < mmin { mmin = $5 } NR == 1 || $5 > mmax { mmax = $5 }
    $4 > pmax { pmax = $4 }
    NR == 1 || $6 < ccpu { ccpu = $6 } NR == 1 || $7 < mcpu { mcpu = $7 }
    NR == 1 || $8 < imin { imin = $8 } NR == 1 || $9 < kmin { kmin = $9 }
    END {
        printf "best of %d: converter %.3f s (spread %.3f), floor %.3f s (spread %.3f), md4c %.3f s (spread %.3f)\n",
            NR, cmin, cmax - cmin, fmin, fmax - fmin, mmin, mmax - mmin
        printf "converter against the floor %.2f (runs %.2f to %.2f), md4c against the converter %.2f\n",
            cmin / fmin, rmin, rmax, mmin / cmin
        printf "cpu time (user + system), best of each: converter %.2f s, md4c %.2f s\n", ccpu, mcpu
        printf "peak memory: %.1f MiB\n", pmax / 1024
        printf "made of, best of each: input and output alone %.3f s, checking alone %.3f s; 3 x faster than md4c would be %.3f s\n",
            imin, kmin, mmin / 3
        printf "targets: at most 1.5 x the floor (%s), at least 3 x faster than md4c (%s), peak memory at most 16 MiB (%s)\n",
            (cmin / fmin <= 1.5 ? "met" : "missed"), (mmin / cmin >= 3 ? "met" : "missed"), (pmax <= 16384 ? "met" : "missed")
    }'

# The exports of the same question file: each one's size, time and peak memory, and for the zip
# packages (deflated) the size of what they hold, as unzip lists it.
echo "exports of the question file:"
for format in gift moodle qti scorm; do
    /usr/bin/time -f '%M %e' -o "$dir/peak" "$convert" --to "$format" "$questions" > "$dir/export.name"
    read -r peak seconds < <(tail -n 1 "$dir/peak")
    exported=$(cat "$dir/export.name")
    bytes=$(stat -c %s "$exported")
    held=""
    if [[ $exported == *.zip ]] && command -v unzip > /dev/null; then
        inflated=$(unzip -l "$exported" | tail -n 1 | awk '{ print $1 }')
        held=$(awk -v b="$bytes" -v i="$inflated" 'BEGIN { printf ", holding %.1f MiB (%.1f %%)", i / 1048576, 100 * b / i }')
    fi
    printf '%-6s %8.1f MiB%s, %5.1f s, peak memory %5.1f MiB\n' "$format" "$(awk -v b="$bytes" 'BEGIN { print b / 1048576 }')" \
        "$held" "$seconds" "$(awk -v k="$peak" 'BEGIN { print k / 1024 }')"
    rm -f "$exported" "$dir/export.name"
done

# One line of $lineMib MiB of each kind, with a question of two answers and a score band around it.
# Only a score line's text may grow the memory: the page shows it at the end.
((lineMib > 0)) || exit 0
longLine() { # KIND
    local fill
    fill() { head -c "$((lineMib * 1024 * 1024))" /dev/zero | tr '\0' "$1"; }
    case $1 in
    title) { fill t; printf '\r\n?Q\r\n+a1\r\nb2\r\n\r\n=0-1: ok\r\n'; } ;;
    question) { printf 'T\r\n?'; fill q; printf '\r\n+a1\r\nb2\r\n\r\n=0-1: ok\r\n'; } ;;
    answer) { printf 'T\r\n?Q\r\n+'; fill a; printf '\r\nb2\r\n\r\n=0-1: ok\r\n'; } ;;
    score) { printf 'T\r\n?Q\r\n+a1\r\nb2\r\n\r\n=0-1: '; fill s; printf '\r\n'; } ;;
    esac > "$longLine"
}
echo "memory case: one line of $lineMib MiB"
worst=0
for kind in title question answer score; do
    longLine "$kind"
    for mode in classic modern check; do
        case $mode in
        check) args=(--check) ;;
        *) args=(--page "$mode") ;;
        esac
        /usr/bin/time -f '%M %e' -o "$dir/peak" "$convert" "${args[@]}" "$longLine" > /dev/null || true
        read -r peak seconds < <(tail -n 1 "$dir/peak")
        grows=""
        if [[ $kind == score && $mode != check ]]; then
            grows=" (the score text, held for the end of the page)"
        elif ((peak > worst)); then
            worst=$peak
        fi
        printf '%-8s %-7s peak memory %7.1f MiB, %5.1f s%s\n' "$kind" "$mode" "$(awk -v k="$peak" 'BEGIN { print k / 1024 }')" \
            "$seconds" "$grows"
        rm -f "${longLine%.txt}.htm"
    done
    rm -f "$longLine"
done
printf 'memory case: peak memory at most %.1f MiB beside the score pages; target at most 16 MiB (%s)\n' \
    "$(awk -v k="$worst" 'BEGIN { print k / 1024 }')" "$( ((worst <= 16384)) && echo met || echo missed)"
