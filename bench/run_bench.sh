#!/usr/bin/env bash
# Benchmark of both kits on generated data; prints figures only, never passes or fails.
#
#   bench/run_bench.sh [BUILD_DIR]
#
# BUILD_DIR (default: build) must already hold a finished build: the programs 71062 and 71052,
# tools/gen_records, tools/run_usage and the reference folder refdata/. The script builds
# nothing; it generates its inputs into a temporary folder, runs each kit there and
# removes the folder at the end. Set BENCH_RECORDS to use fewer records than 1,000,000 for a
# quick look (the scaling rows then compare BENCH_RECORDS with a tenth of it).
#
# Every run has -q and -e0 (no error limit, so a faulty file is read to its end). Times are
# processor seconds (user and system) of the best of BENCH_REPEAT runs (default 3): on a busy
# machine they move far less than wall times. Every ratio of two times is the median over
# BENCH_REPEAT pairs of runs, the two commands run in turn, so that a change in the machine's
# speed meets both sides of a pair. Rows, per kit, on comma-separated and fixed-length input,
# clean and with 5% faulty records:
#   rec/s       records per second of a full run
#   full/-z     time of a full run over a run with -z (read, test and split only)
#   -z/wc       time of the -z run over "wc -l" on the same file
# and per kit: peak resident memory of 10,000 and of 1,000,000 records, the time of 1,000,000
# records over 100,000, and the time with a valid-entry file of 10,000 codes per field over the
# shipped one.
set -euo pipefail

build=$(cd "${1:-build}" && pwd)
records=${BENCH_RECORDS:-1000000}
small=$((records / 10))
repeat=${BENCH_REPEAT:-3}

for needed in 71062 71052 tools/gen_records tools/run_usage refdata/71062va.csv refdata/71052va.csv; do
    if [ ! -e "$build/$needed" ]; then
        echo "run_bench.sh: $build/$needed is missing; build the project first" >&2
        exit 2
    fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/qova-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
cp "$build"/refdata/* "$work"/
cd "$work"

gen() { # kit records format faulty file
    "$build/tools/gen_records" --kit "$1" --records "$2" --format "$3" --faulty "$4" --seed 42 \
        --refdata "$build/refdata" >"$5"
}

# Processor seconds of one run of a command (its output discarded).
cpu_time() {
    "$build/tools/run_usage" "$work/usage.txt" "$@" >/dev/null 2>&1 || true
    awk '{ print $2 }' "$work/usage.txt"
}

# Processor seconds of the best of $repeat runs of a command.
best_time() {
    local best="" t i
    for ((i = 0; i < repeat; i++)); do
        t=$(cpu_time "$@")
        best=$(awk -v a="$t" -v b="$best" 'BEGIN { print (b == "" || a < b) ? a : b }')
    done
    awk -v t="$best" 'BEGIN { printf "%.4f", t }'
}

median() { sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) print "n/a"; else printf "%.2f", (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# The median over $repeat pairs of the time of command A over command B, the two run in turn,
# so that a change of the machine's speed during the benchmark touches both sides of a pair.
# Usage: paired_ratio A-words... -- B-words...
paired_ratio() {
    local a=() b=() i ta tb
    while [ "$1" != -- ]; do a+=("$1"); shift; done
    shift
    b=("$@")
    for ((i = 0; i < repeat; i++)); do
        ta=$(cpu_time "${a[@]}")
        tb=$(cpu_time "${b[@]}")
        awk -v a="$ta" -v b="$tb" 'BEGIN { if (b > 0) print a / b }'
    done | median
}

# Peak resident memory in kilobytes of a command: the least of $repeat runs, since the same run
# varies by a few pages from one start to the next.
peak_kb() {
    local least="" kb i
    for ((i = 0; i < repeat; i++)); do
        if [ -x /usr/bin/time ]; then
            /usr/bin/time -f %M -o "$work/peak.txt" "$@" >/dev/null 2>&1 || true
            kb=$(tail -n 1 "$work/peak.txt")
        else
            "$build/tools/run_usage" "$work/usage.txt" "$@" >/dev/null 2>&1 || true
            kb=$(awk '{ print $1 }' "$work/usage.txt")
        fi
        if [ -z "$least" ] || [ "$kb" -lt "$least" ]; then least=$kb; fi
    done
    echo "$least"
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else printf "n/a" }'; }

# A valid-entry file with 10,000 codes for every field that has codes: filler codes first (so a
# scan would have to pass them all), then the shipped file unchanged. The fillers begin with a
# character no generated value holds, so every record reads as before.
big_valid_entries() { # shipped-file output-file
    {
        head -n 1 "$1"
        awk -F, 'NR > 1 { count[$1]++ } END { for (f in count) print f, count[f] }' "$1" | sort |
            while read -r field shipped; do
                awk -v f="$field" -v n=$((10000 - shipped)) 'BEGIN { for (i = 1; i <= n; i++) printf "%s,~%05d,filler\n", f, i }'
            done
        cat "$1"
    } >"$2"
}

echo "QOVA kit benchmark: $records records a run, processor seconds, best of $repeat, $(nproc) cores, load $(cut -d' ' -f1 /proc/loadavg 2>/dev/null || echo ?), $(date -u '+%Y-%m-%d %H:%M UTC')"
echo
printf '%-6s %-6s %-7s %12s %9s %9s %10s %10s %10s\n' kit format faulty rec/s full/-z -z/wc full_s z_s wc_s

for kit in 71062 71052; do
    for format in csv fixed; do
        switch=""
        [ "$format" = fixed ] && switch="-tf"
        for faulty in 0 5; do
            file="$work/$kit-$format-$faulty.txt"
            gen "$kit" "$records" "$format" "$faulty" "$file"
            full=$(best_time "$build/$kit" "$file" -q -e0 $switch)
            z=$(best_time "$build/$kit" "$file" -q -e0 -z $switch)
            wc=$(best_time wc -l "$file")
            rate=$(awk -v n="$records" -v t="$full" 'BEGIN { printf "%.0f", n / t }')
            full_z=$(paired_ratio "$build/$kit" "$file" -q -e0 $switch -- "$build/$kit" "$file" -q -e0 -z $switch)
            z_wc=$(paired_ratio "$build/$kit" "$file" -q -e0 -z $switch -- wc -l "$file")
            printf '%-6s %-6s %-7s %12s %9s %9s %10s %10s %10s\n' "$kit" "$format" "$faulty%" "$rate" \
                "$full_z" "$z_wc" "$full" "$z" "$wc"
            [ "$format-$faulty" = csv-0 ] || rm -f "$file"
        done
    done
done

echo
printf '%-6s %12s %12s %9s %14s %14s\n' kit peak_10k_kB peak_full_kB ratio time_full/10th big_va/shipped
for kit in 71062 71052; do
    clean="$work/$kit-csv-0.txt"
    head -n 10000 "$clean" >"$work/$kit-10k.txt"
    head -n "$small" "$clean" >"$work/$kit-small.txt"
    mem_small=$(peak_kb "$build/$kit" "$work/$kit-10k.txt" -q -e0)
    mem_full=$(peak_kb "$build/$kit" "$clean" -q -e0)
    scale=$(paired_ratio "$build/$kit" "$clean" -q -e0 -- "$build/$kit" "$work/$kit-small.txt" -q -e0)

    # The same records run in a folder whose valid-entry file has 10,000 codes per field, and
    # in the folder of the shipped files; both through the same small shell, which changes
    # folder and then becomes the kit.
    mkdir -p "$work/big"
    cp "$work"/*.bin "$work"/*.csv "$work/big/"
    big_valid_entries "$work/${kit}va.csv" "$work/big/${kit}va.csv"
    in_folder=(sh -c 'cd "$1" && shift && exec "$@"' sh)
    big=$(paired_ratio "${in_folder[@]}" "$work/big" "$build/$kit" "$clean" -q -e0 -- \
        "${in_folder[@]}" "$work" "$build/$kit" "$clean" -q -e0)
    rm -rf "$work/big"

    printf '%-6s %12s %12s %9s %14s %14s\n' "$kit" "$mem_small" "$mem_full" "$(ratio "$mem_full" "$mem_small")" \
        "$scale" "$big"
    rm -f "$clean" "$work/$kit-10k.txt" "$work/$kit-small.txt"
done
