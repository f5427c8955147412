#!/usr/bin/env bash
# Runs every libFuzzer target built in build/fuzz for SECONDS each, side by side, one core each.
# New inputs go to build/fuzz/corpus/<target>/ (the seeds in fuzz/corpus/ stay as they are);
# a crash leaves its input in build/fuzz/crashes/. Prints executions and executions per second.
set -uo pipefail
seconds=${1:-60}
root=$(cd "$(dirname "$0")/.." && pwd)
bin="$root/build/fuzz/fuzz"
out="$root/build/fuzz"
mkdir -p "$out/logs" "$out/crashes"

# Our seeds first; the content folder's levels and stored solutions are seeds too.
declare -A extra=([level_fuzzer]="$root/content/scenes/levels"
                  [input_script_fuzzer]="$root/content/levels/solutions"
                  [store_fuzzer]=""
                  [ads_config_fuzzer]=""
                  [claimed_hands_fuzzer]=""
                  [weekly_rewards_fuzzer]=""
                  [claim_time_fuzzer]="")
targets=(level_fuzzer input_script_fuzzer store_fuzzer ads_config_fuzzer claimed_hands_fuzzer
         weekly_rewards_fuzzer claim_time_fuzzer)
pids=()
for target in "${targets[@]}"; do
  name=${target%_fuzzer}
  mkdir -p "$out/corpus/$name"
  # shellcheck disable=SC2086
  "$bin/$target" -max_total_time="$seconds" -print_final_stats=1 -timeout=30 -rss_limit_mb=4096 \
    -artifact_prefix="$out/crashes/$name-" "$out/corpus/$name" "$root/fuzz/corpus/$name" \
    ${extra[$target]} >"$out/logs/$name.log" 2>&1 &
  pids+=($!)
done
failed=0
for pid in "${pids[@]}"; do wait "$pid" || failed=1; done

for target in "${targets[@]}"; do
  name=${target%_fuzzer}
  runs=$(grep -a 'stat::number_of_executed_units' "$out/logs/$name.log" | awk '{print $2}')
  rate=$(grep -a 'stat::average_exec_per_sec' "$out/logs/$name.log" | awk '{print $2}')
  verdict=clean
  grep -aq 'ERROR: libFuzzer\|SUMMARY: .*Sanitizer' "$out/logs/$name.log" && verdict=CRASHED
  printf '%-14s %10s executions %8s per second  %s\n' "$name" "${runs:-?}" "${rate:-?}" "$verdict"
done
if [ "$failed" -ne 0 ]; then
  echo "fuzz: a target failed; see build/fuzz/logs/ and build/fuzz/crashes/" >&2
  exit 1
fi
