#!/usr/bin/env bash
# Builds the fuzz targets (preset "fuzz", clang's libFuzzer with AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each from its seeds in fuzz/corpus/<target>/, two at a
# time. Exits non-zero when any target finds a crash, a leak, a slow input or a broken property.
#
#   bash scripts/fuzz.sh [SECONDS]    each target for SECONDS (default 20)
#   bash scripts/fuzz.sh --runs N     each target for N inputs, timed
#
# Nothing is written into the tree: the inputs a target finds interesting go to a temporary
# folder that is removed afterwards; an input that broke something is kept in
# build-fuzz/findings/<target>/ and its report is printed.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
limit=-max_total_time=${1:-20}
if [[ ${1:-} == --runs ]]; then
    limit=-runs=${2:?how many runs}
fi
cd "$top"
"$top/scripts/build.sh" fuzz

# Targets that work on files (operation 5) do so in a memory file system when there is one.
base=/dev/shm
[[ -d $base && -w $base ]] || base=${TMPDIR:-/tmp}
scratch=$(mktemp -d "$base/quorvell-fuzz.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

run_target() {
    local name=$1 work=$scratch/$1 findings=$top/build-fuzz/findings/$1 start end
    mkdir -p "$work/found" "$work/tmp" "$findings"
    start=$(date +%s%N)
    # Inputs stay below 1 KiB: longer ones find nothing new and slow every run of the
    # routines that are quadratic by design (search from the start for each match).
    if TMPDIR=$work/tmp "$top/build-fuzz/bin/fuzz_$name" "$limit" -max_len=1024 -timeout=10 \
        -artifact_prefix="$findings/" -print_final_stats=1 \
        "$work/found" "$top/fuzz/corpus/$name" >"$work/log" 2>&1; then
        end=$(date +%s%N)
        printf '%-16s %10s runs in %6d s, %s new inputs\n' "$name" \
            "$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/log")" \
            $(((end - start) / 1000000000)) "$(find "$work/found" -type f | wc -l)"
    else
        echo "== $name: FOUND SOMETHING (input kept in $findings/)"
        grep -v '^#\|^INFO:' "$work/log" | tail -n 60
        return 1
    fi
}

failed=0
running=0
for source in "$top"/fuzz/corpus/*/; do
    if ((running == 2)); then
        wait -n || failed=1
        running=$((running - 1))
    fi
    run_target "$(basename "$source")" &
    running=$((running + 1))
done
while ((running > 0)); do
    wait -n || failed=1
    running=$((running - 1))
done
if ((failed)); then
    echo "fuzzing found something: see above"
    exit 1
fi
