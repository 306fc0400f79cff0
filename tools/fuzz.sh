#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, address and undefined-behaviour checks with float-cast-overflow)
# and runs each one for SECONDS (default 60), all at once, one core each. Seeds come from assets/ and
# fuzz/seeds; found inputs gather in build/fuzz/corpus/<target>, crashes in build/fuzz/crashes/<target>.
# (A long timeout: on a shared, overloaded machine a whole process can stall for half a minute.)
# A crash input belongs in tests/data/fuzz/<target>/ once fixed: the normal suite replays it.
#   tools/fuzz.sh [SECONDS] [TARGET...]     targets: SceneFuzz ScriptFuzz CommandLineFuzz
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(SceneFuzz ScriptFuzz CommandLineFuzz)
bash tools/deps.sh clang libclang-rt-14-dev  # the fuzz build alone needs these
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"${JOBS:-6}" --target "${targets[@]}"

out=build/fuzz
seed() {  # target -> its seed inputs
    case $1 in
        SceneFuzz)
            for f in assets/scenes/*.json assets/templates/*.json; do
                [ "$(stat -c %s "$f")" -le 65536 ] && cp "$f" "$out/corpus/$1/seed-$(basename "$f" | tr ' ' _)"
            done ;;
        ScriptFuzz) cp fuzz/seeds/script/* "$out/corpus/$1/" ;;
        CommandLineFuzz) cp fuzz/seeds/commandline/* "$out/corpus/$1/" ;;
    esac
}
dict() {
    case $1 in
        SceneFuzz) echo "-dict=fuzz/seeds/scene.dict" ;;
        ScriptFuzz) echo "-dict=fuzz/seeds/script.dict" ;;
    esac
}
pids=()
for t in "${targets[@]}"; do
    mkdir -p "$out/corpus/$t" "$out/crashes/$t"
    seed "$t"
    # Known regressions start the run too, so a fixed crash that comes back is found at once.
    extra=()
    [ -d "tests/data/fuzz/$t" ] && extra=("tests/data/fuzz/$t")
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ASAN_OPTIONS=detect_leaks=0 \
        "$out/fuzz/$t" "$out/corpus/$t" "${extra[@]}" $(dict "$t") -max_total_time="$seconds" -timeout=120 \
        -rss_limit_mb=4096 -max_len=65536 -print_final_stats=1 -artifact_prefix="$out/crashes/$t/" \
        >"$out/$t.log" 2>&1 &
    pids+=($!)
done
status=0
for i in "${!pids[@]}"; do
    t=${targets[$i]}
    if wait "${pids[$i]}"; then result=clean; else result="FOUND A PROBLEM (see $out/$t.log)"; status=1; fi
    execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$out/$t.log" | grep -o '[0-9]*$' || echo "?")
    cov=$(grep -o 'cov: [0-9]*' "$out/$t.log" | tail -1 || echo "cov: ?")
    echo "$t: $result, $execs executions, $cov edges"
done
exit $status
