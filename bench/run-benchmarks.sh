#!/usr/bin/env bash
# Runs every benchmark and the start-up and memory probes of a build and writes the results,
# with the goals they are held to, into docs/performance.md between its result markers.
#
# Usage: bench/run-benchmarks.sh <build folder> [repetitions]
#   The build folder must hold the bench target: cmake --build <build folder> --target bench
#   (a Release build gives the figures the goals are meant for). Repetitions default to 5.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
root="$(dirname "$here")"
[ $# -ge 1 ] || { echo "usage: $0 <build folder> [repetitions]" >&2; exit 2; }
build="$(cd "$1" && pwd)"
repetitions="${2:-5}"
startup_runs=41
memory_runs=11
doc="$root/docs/performance.md"
bin="$build/bench"
analyser="$build/src/lotto-analyzer"

for program in bench_screens bench_store bench_analysis bench_import bench_write_history bench_process_probe bench_bare_window; do
  if [ ! -x "$bin/$program" ]; then
    echo "$bin/$program is missing: cmake --build $build --target bench" >&2
    exit 1
  fi
done
[ -x "$analyser" ] || { echo "$analyser is missing: cmake --build $build --target bench" >&2; exit 1; }

# Everything a run writes goes below the build folder, on the disk that holds it: the saves'
# flushes are measured on that disk.
work="$(mktemp -d "$build/bench-run.XXXXXX")"
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen TMPDIR="$work"

benchmark_options=(--benchmark_repetitions="$repetitions" --benchmark_report_aggregates_only=true
                   --benchmark_min_time=0.2 --benchmark_out_format=json)
echo "== screens"
"$bin/bench_screens" "${benchmark_options[@]}" --benchmark_out="$work/screens.json"
echo "== saved history"
"$bin/bench_store" "${benchmark_options[@]}" --benchmark_out="$work/store.json"
echo "== analyses"
"$bin/bench_analysis" "${benchmark_options[@]}" --benchmark_out="$work/analysis.json"
echo "== import"
"$bin/bench_import" "${benchmark_options[@]}" --benchmark_out="$work/import.json"

# The real program on the offscreen platform, ending right after its first paint: once on the
# built-in history (no saved file in its data folder) and once on a saved file of a million
# draws where it looks for it, $XDG_DATA_HOME/lotto-analyzer/history.sqlite. The lock file of
# the one-copy rule goes into a runtime folder of this run, so no other copy is in the way.
mkdir -p "$work/runtime" "$work/empty" "$work/million/lotto-analyzer"
chmod 700 "$work/runtime"
"$bin/bench_write_history" 1000000 "$work/million/lotto-analyzer/history.sqlite"
export XDG_RUNTIME_DIR="$work/runtime" LOTTO_QUIT_AFTER_FIRST_PAINT=1
echo "== start-up, $startup_runs runs each, taking turns"
XDG_DATA_HOME="$work/empty" "$bin/bench_process_probe" "$startup_runs" "$analyser" \
  --then "$bin/bench_bare_window" --then "$bin/bench_bare_window" --with-text \
  --then "$bin/bench_bare_window" --with-widgets | tee "$work/startup.txt"
echo "== peak memory, $memory_runs runs each, taking turns"
"$bin/bench_process_probe" "$memory_runs" env XDG_DATA_HOME="$work/empty" "$analyser" \
  --then env XDG_DATA_HOME="$work/million" "$analyser" | tee "$work/memory.txt"

# name <tab> median real time <tab> unit <tab> error, for every median of a benchmark file.
medians() {
  awk -v single="$([ "$repetitions" -le 1 ] && echo 1 || echo 0)" '
    function value(line) { sub(/^[^:]*: */, "", line); sub(/,$/, "", line); gsub(/"/, "", line); return line }
    /^ *\{ *$/ { name = ""; aggregate = ""; time = ""; unit = ""; error = ""; kind = "" }
    /"run_name":/ { name = value($0) }
    /"name":/ { if (name == "") whole = value($0) }
    /"run_type":/ { kind = value($0) }
    /"aggregate_name":/ { aggregate = value($0) }
    /"real_time":/ { time = value($0) }
    /"time_unit":/ { unit = value($0) }
    /"error_message":/ { error = value($0) }
    /^ *\},? *$/ {
      # With one repetition there are no aggregates: the single run stands for its median.
      if (error != "") printf "%s\t\t\t%s\n", (name != "" ? name : whole), error
      else if (aggregate == "median" || (kind == "iteration" && single)) printf "%s\t%s\t%s\t\n", name, time, unit
      name = ""; whole = ""; aggregate = ""; time = ""; unit = ""; error = ""; kind = ""
    }' "$1"
}

declare -A result error
while IFS=$'\t' read -r name time unit problem; do
  if [ -n "$problem" ]; then
    error[$name]="$problem"
    continue
  fi
  # Screens in microseconds, the store in milliseconds.
  case "$unit" in
    ns) factor=0.001 ;; us) factor=1 ;; ms) factor=1000 ;; s) factor=1000000 ;; *) factor=1 ;;
  esac
  [[ "$name" == Store/* || "$name" == Analysis/* || "$name" == Import/* ]] && factor="$(awk -v f="$factor" 'BEGIN { print f / 1000 }')"
  result[$name]="$(awk -v t="$time" -v f="$factor" 'BEGIN { print t * f }')"
done < <(medians "$work/screens.json"; medians "$work/store.json"; medians "$work/analysis.json"
         medians "$work/import.json")

context() { awk -v key="\"$1\":" '$1 == key { sub(/^[^:]*: */, ""); sub(/,$/, ""); gsub(/"/, ""); print; exit }' "$work/screens.json"; }
load_average="$(awk -F'[][]' '/"load_avg":/ { n = split($2, v, ","); for (i = 1; i <= n; ++i) printf "%s%.2f", (i > 1 ? ", " : ""), v[i]; exit }' "$work/screens.json")"

# A time rounded for the table: three significant figures, at least one decimal below 10.
shown() {
  local name="$1"
  if [ -n "${result[$name]:-}" ]; then
    awk -v t="${result[$name]}" 'BEGIN { if (t < 10) printf "%.2f", t; else if (t < 100) printf "%.1f", t; else printf "%.0f", t }'
  elif [ -n "${error[$name]:-}" ]; then
    printf 'failed: %s' "${error[$name]}"
  else
    printf '—'
  fi
}
# "met" or "missed" for value <= limit; "—" without a value.
verdict() {
  [ -n "$1" ] || { printf '—'; return; }
  awk -v v="$1" -v l="$2" 'BEGIN { print (v + 0 <= l + 0) ? "met" : "**missed**" }'
}
probe() { awk -v key="$2" -v line="$3" 'NR == line { for (i = 1; i <= NF; ++i) { split($i, kv, "="); if (kv[1] == key) print kv[2] } }' "$1"; }

screens=(Main Frequency Regression Conjunction Overdue Patterns Skipping SkippingWhole Random ChartDate
         FrequencyChart EntryDate DataEntry GraphDate TrendGraph)
histories=(builtin 10k 1M)
declare -A history_title=([builtin]="the built-in history (1 017 draws)" [10k]="10 000 draws"
                          [1M]="1 000 000 draws")
declare -A paint_limit=([builtin]=1000 [1M]=16000)

table="$work/results.md"
{
  echo "Run of $(date -u '+%Y-%m-%d %H:%M UTC') on $(context host_name): $(context num_cpus) cores at" \
       "$(context mhz_per_cpu) MHz, load average $load_average when the benchmarks began (the" \
       "machine is shared with other builds, so the figures vary from run to run)." \
       "$(context library_build_type | sed 's/^/The benchmark library itself is a /; s/$/ build (the notice it prints is about the library, not about this code)./')" \
       "$([ "$repetitions" -le 1 ] && echo "One run of each benchmark" || echo "Medians of $repetitions repetitions");" \
       "a history's screens are opened by the commands a user gives."
  echo
  for history in "${histories[@]}"; do
    limit="${paint_limit[$history]:-}"
    echo "#### Screens on ${history_title[$history]} (µs)"
    echo
    echo "| Screen | Figures | Repaint into RecordingCanvas | Repaint into QtCanvas image | First paint (texts not yet shaped) | Goal for a repaint | |"
    echo "|---|---:|---:|---:|---:|---:|---|"
    for screen in "${screens[@]}"; do
      repaint="${result[Paint/QtImage/$screen/$history]:-}"
      goal='—'; met='—'
      if [ -n "$limit" ]; then goal="< $limit"; met="$(verdict "$repaint" "$limit")"; fi
      echo "| $screen | $(shown "Figures/$screen/$history") | $(shown "Paint/Recording/$screen/$history") |" \
           "$(shown "Paint/QtImage/$screen/$history") | $(shown "FirstPaint/QtImage/$screen/$history") | $goal | $met |"
    done
    echo
  done
  echo "#### Saved history (ms)"
  echo
  echo "Each file holds the history and the one draw its first save added; every save is one"
  echo "committed transaction with its full flush to the disk."
  echo
  echo "| History | Start-up load | Save a corrected draw | Save a new draw | Goals | |"
  echo "|---|---:|---:|---:|---|---|"
  for history in "${histories[@]}"; do
    load="${result[Store/Load/$history]:-}"
    corrected="${result[Store/SaveCorrectedDraw/$history]:-}"
    added="${result[Store/SaveNewDraw/$history]:-}"
    saves="$(verdict "$(awk -v a="${corrected:-1e9}" -v b="${added:-1e9}" 'BEGIN { print (a > b) ? a : b }')" 50)"
    if [ "$history" = 1M ]; then
      goals="load < 1000, save < 50"
      met="load $(verdict "$load" 1000), saves $saves"
    else
      goals="save < 50"
      met="saves $saves"
    fi
    echo "| ${history_title[$history]} | $(shown "Store/Load/$history") | $(shown "Store/SaveCorrectedDraw/$history") |" \
         "$(shown "Store/SaveNewDraw/$history") | $goals | $met |"
  done
  echo
  echo "#### Import (ms)"
  echo
  echo "import --new of a file of 10 000 draws in the export format, from the file to the committed"
  echo "new saved history; the reader alone on the text of a million draws held in memory."
  echo
  echo "| Measure | Time | Goal | |"
  echo "|---|---:|---|---|"
  echo "| import --new, 10 000 draws | $(shown Import/NewHistory/10k) | < 500 |" \
       "$(verdict "${result[Import/NewHistory/10k]:-}" 500) |"
  echo "| reading 1 000 000 draws | $(shown Import/Read/1M) | — | — |"
  echo
  echo "#### Analyses (ms)"
  echo
  echo "The backtest walks every hint over every draw from the 209th on."
  echo
  echo "| History | Backtest, every hint | Fairness tests, whole history | Ticket check | Goal for the backtest | |"
  echo "|---|---:|---:|---:|---|---|"
  declare -A backtest_limit=([builtin]=1000 [10k]=10000)
  for history in "${histories[@]}"; do
    limit="${backtest_limit[$history]:-}"
    goal='—'; met='—'
    if [ -n "$limit" ]; then goal="< $limit"; met="$(verdict "${result[Analysis/Backtest/AllHints/$history]:-}" "$limit")"; fi
    echo "| ${history_title[$history]} | $(shown "Analysis/Backtest/AllHints/$history") |" \
         "$(shown "Analysis/Randomness/$history") | $(shown "Analysis/Check/$history") | $goal | $met |"
  done
  echo
  analyser_ms="$(probe "$work/startup.txt" median_ms 1)"
  bare_ms="$(probe "$work/startup.txt" median_ms 2)"
  text_ms="$(probe "$work/startup.txt" median_ms 3)"
  widgets_ms="$(probe "$work/startup.txt" median_ms 4)"
  ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
  echo "#### Start-up to the end of the first paint (ms, $startup_runs runs each, taking turns)"
  echo
  echo "| Program | Median | Fastest | Slowest | Against the bare window |"
  echo "|---|---:|---:|---:|---:|"
  names=("lotto-analyzer (built-in history)" "bare window (empty 640 x 480)"
         "bare window with one line of text" "bare window with text, a menu bar and 11 buttons")
  for line in 1 2 3 4; do
    echo "| ${names[$((line - 1))]} | $(probe "$work/startup.txt" median_ms $line) |" \
         "$(probe "$work/startup.txt" min_ms $line) | $(probe "$work/startup.txt" max_ms $line) |" \
         "$(ratio "$(probe "$work/startup.txt" median_ms $line)" "$bare_ms") |"
  done
  echo
  startup_ratio="$(ratio "$analyser_ms" "$bare_ms")"
  echo "Goal: the analyser within 1.2 times the bare window: $(verdict "$startup_ratio" 1.2)" \
       "($startup_ratio; against the window with one line of text $(ratio "$analyser_ms" "$text_ms")," \
       "against the one with text, a menu bar and buttons $(ratio "$analyser_ms" "$widgets_ms"))."
  echo
  builtin_kib="$(probe "$work/memory.txt" median_peak_kib 1)"
  million_kib="$(probe "$work/memory.txt" median_peak_kib 2)"
  mib() { awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }'; }
  echo "#### Peak memory of lotto-analyzer to its first paint ($memory_runs runs each)"
  echo
  echo "| History | Peak resident memory (MiB) | Start-up (ms) |"
  echo "|---|---:|---:|"
  echo "| built-in, no saved file | $(mib "$builtin_kib") | $(probe "$work/memory.txt" median_ms 1) |"
  echo "| saved file of 1 000 000 draws | $(mib "$million_kib") | $(probe "$work/memory.txt" median_ms 2) |"
  echo
  memory_ratio="$(ratio "$million_kib" "$builtin_kib")"
  echo "Goal: the peak with a million draws under 1.5 times the peak with the built-in history:" \
       "$(verdict "$memory_ratio" 1.5) ($memory_ratio)."
} > "$table"

begin='<!-- results: written by bench/run-benchmarks.sh; do not edit by hand -->'
end='<!-- end of results -->'
if [ ! -f "$doc" ] || ! grep -qF "$begin" "$doc" || ! grep -qF "$end" "$doc"; then
  printf '# Performance\n\n## Results\n\n%s\n%s\n' "$begin" "$end" >> "$doc"
fi
awk -v begin="$begin" -v end="$end" -v table="$table" '
  $0 == begin { print; while ((getline line < table) > 0) print line; skipping = 1; next }
  $0 == end { skipping = 0 }
  !skipping { print }' "$doc" > "$work/performance.md"
cp "$work/performance.md" "$doc"
echo "== results written to $doc"
