#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs every benchmark and the start-up and memory probes of a build and writes the results,
# with the goals they are held to, into docs/performance.md between its result markers.
#
# Usage: bench/run-benchmarks.sh <build folder> [repetitions]
#   The build folder must hold the bench target: cmake --build <build folder> --target bench
#   (a Release build gives the figures the goals are meant for). Repetitions default to 9.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
root="$(dirname "$here")"
[ $# -ge 1 ] || { echo "usage: $0 <build folder> [repetitions]" >&2; exit 2; }
build="$(cd "$1" && pwd)"
repetitions="${2:-9}"
startup_runs=41
memory_runs=11
file_runs=7
doc="$root/docs/performance.md"
bin="$build/bench"
analyser="$build/src/lotto-analyzer"

command -v sqlite3 >/dev/null || {
  echo "sqlite3 (SQLite's shell, the floor of the store's figures) is missing:" \
       "scripts/install-dependencies.sh --bench" >&2
  exit 1
}
report="$build/src/lotto-report"
[ -x "$report" ] || { echo "$report is missing: cmake --build $build --target bench" >&2; exit 1; }

for program in bench_screens bench_store bench_analysis bench_check bench_import bench_write_history bench_process_probe bench_bare_window; do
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
                   --benchmark_min_time=0.1 --benchmark_out_format=json)
echo "== screens on the built-in history and on a million draws"
# Repetitions in a random order, so that a change of the machine's load in the course of the run
# falls on the figures and the floors they are held against alike.
"$bin/bench_screens" "${benchmark_options[@]}" --benchmark_filter='-.*/10k$' \
  --benchmark_enable_random_interleaving=true --benchmark_out="$work/screens.json"
echo "== saved history"
"$bin/bench_store" "${benchmark_options[@]}" --benchmark_out="$work/store.json"
echo "== analyses"
"$bin/bench_analysis" "${benchmark_options[@]}" --benchmark_out="$work/analysis.json"
echo "== ticket check"
"$bin/bench_check" "${benchmark_options[@]}" --benchmark_enable_random_interleaving=true \
  --benchmark_out="$work/check.json"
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
unset LOTTO_QUIT_AFTER_FIRST_PAINT

# The store's floors: SQLite's own shell on the same file of a million draws, reading its rows
# and writing them as CSV, taking turns with lotto-report's export and dates of it, with the
# report holding that history and printing little (its peak memory with the history loaded),
# and with its change log read from that file and from a small one.
million="$work/million/lotto-analyzer/history.sqlite"
"$bin/bench_write_history" 1017 "$work/small.sqlite"
echo "== the saved million draws against SQLite's shell, $file_runs runs each, taking turns"
"$bin/bench_process_probe" "$file_runs" sqlite3 "$million" 'select * from draws' \
  --then sqlite3 -csv "$million" 'select * from draws' \
  --then "$report" export --history "$million" \
  --then "$report" dates --history "$million" \
  --then "$report" overdue --history "$million" \
  --then "$report" changes --history "$million" \
  --then "$report" changes --history "$work/small.sqlite" | tee "$work/files.txt"

# import --new of a file of a million draws as a lottery publishes one, against the shell's
# .import of the same file into a table of the same shape; each run starts without the file.
"$bin/bench_write_history" --csv 1000000 "$work/draws.csv"
cat > "$work/import.sql" <<SQL
CREATE TABLE draws (
  date TEXT NOT NULL,
  n1 INTEGER NOT NULL CHECK (n1 BETWEEN 1 AND 49), n2 INTEGER NOT NULL CHECK (n2 BETWEEN 1 AND 49),
  n3 INTEGER NOT NULL CHECK (n3 BETWEEN 1 AND 49), n4 INTEGER NOT NULL CHECK (n4 BETWEEN 1 AND 49),
  n5 INTEGER NOT NULL CHECK (n5 BETWEEN 1 AND 49), n6 INTEGER NOT NULL CHECK (n6 BETWEEN 1 AND 49)
);
.import --csv --skip 1 $work/draws.csv draws
SQL
mkdir -p "$work/imported"
# shellcheck disable=SC2016  # expanded by the inner shell
fresh_import='rm -rf "$1"/*; exec "$2" import --new "$3" --history "$1/history.sqlite"'
# shellcheck disable=SC2016
fresh_shell='rm -f "$1/shell.sqlite"; exec sqlite3 "$1/shell.sqlite" < "$2"'
import_problem=""
if ! sh -c "$fresh_import" sh "$work/imported" "$report" "$work/draws.csv" \
     > "$work/import-try.txt" 2>&1; then
  import_problem="$(tail -n 1 "$work/import-try.txt")"
  echo "== import --new failed: $import_problem"
else
  echo "== import --new of a million draws against the shell's .import, $file_runs runs each"
  "$bin/bench_process_probe" "$file_runs" sh -c "$fresh_shell" sh "$work/imported" \
    "$work/import.sql" --then sh -c "$fresh_import" sh "$work/imported" "$report" \
    "$work/draws.csv" | tee "$work/import.txt"
fi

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
  name="${name%/real_time}"  # a benchmark timed by the clock on the wall carries this suffix
  if [ -n "$problem" ]; then
    error[$name]="$problem"
    continue
  fi
  # Screens in microseconds, the store in milliseconds.
  case "$unit" in
    ns) factor=0.001 ;; us) factor=1 ;; ms) factor=1000 ;; s) factor=1000000 ;; *) factor=1 ;;
  esac
  [[ "$name" == Store/* || "$name" == Analysis/* || "$name" == Import/* || "$name" == Export/* || "$name" == Check/* ]] && factor="$(awk -v f="$factor" 'BEGIN { print f / 1000 }')"
  result[$name]="$(awk -v t="$time" -v f="$factor" 'BEGIN { print t * f }')"
done < <(medians "$work/screens.json"; medians "$work/store.json"; medians "$work/analysis.json"
         medians "$work/import.json"; medians "$work/check.json")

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
# The two screens whose work grows with the history by design, held against the plain scan.
declare -A grows=([FrequencyChart]=1 [SkippingWhole]=1)
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a == "" || b == "" || b + 0 == 0) printf "—"; else printf "%.2f", a / b }'; }
mib() { awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }'; }

table="$work/results.md"
{
  echo "Run of $(date -u '+%Y-%m-%d %H:%M UTC') on $(context host_name): $(context num_cpus) cores at" \
       "$(context mhz_per_cpu) MHz, load average $load_average when the benchmarks began (the" \
       "machine is shared with other builds, so the figures vary from run to run)." \
       "$(context library_build_type | sed 's/^/The benchmark library itself is a /; s/$/ build (the notice it prints is about the library, not about this code)./')" \
       "$([ "$repetitions" -le 1 ] && echo "One run of each benchmark" || echo "Medians of $repetitions repetitions");" \
       "a history's screens are opened by the commands a user gives."
  echo
  echo "#### Screens on the built-in history (1 017 draws) (µs)"
  echo
  echo "Goal: every repaint into the client-area image within 400 µs."
  echo
  echo "| Screen | Figures | Repaint into RecordingCanvas | Repaint into QtCanvas image | First paint (texts not yet shaped) | Goal for a repaint | |"
  echo "|---|---:|---:|---:|---:|---:|---|"
  for screen in "${screens[@]}"; do
    repaint="${result[Paint/QtImage/$screen/builtin]:-}"
    echo "| $screen | $(shown "Figures/$screen/builtin") | $(shown "Paint/Recording/$screen/builtin") |" \
         "$(shown "Paint/QtImage/$screen/builtin") | $(shown "FirstPaint/QtImage/$screen/builtin") |" \
         "≤ 400 | $(verdict "$repaint" 400) |"
  done
  echo
  echo "#### Screens on 1 000 000 draws (µs)"
  echo
  echo "Goal: every repaint within 1.5 times the same screen's repaint on the built-in history;"
  echo "the Frequency Chart and the Skipping Habit Table over the whole history, whose work grows"
  echo "with the history, within 1.2 times the plain scan of the same draws (one pass over the"
  echo "draws' bytes counting each value): $(shown Floor/PlainScan/1M) µs in this run"
  echo "($(shown Floor/PlainScan/builtin) µs on the built-in history)."
  echo
  echo "| Screen | Figures | Repaint into RecordingCanvas | Repaint into QtCanvas image | First paint (texts not yet shaped) | Floor | Against the floor | Goal | |"
  echo "|---|---:|---:|---:|---:|---:|---:|---:|---|"
  for screen in "${screens[@]}"; do
    repaint="${result[Paint/QtImage/$screen/1M]:-}"
    if [ -n "${grows[$screen]:-}" ]; then
      floor="${result[Floor/PlainScan/1M]:-}"; floor_name="plain scan"; limit=1.2
    else
      floor="${result[Paint/QtImage/$screen/builtin]:-}"; floor_name="built-in"; limit=1.5
    fi
    against="$(ratio "$repaint" "$floor")"
    echo "| $screen | $(shown "Figures/$screen/1M") | $(shown "Paint/Recording/$screen/1M") |" \
         "$(shown "Paint/QtImage/$screen/1M") | $(shown "FirstPaint/QtImage/$screen/1M") |" \
         "$(awk -v t="$floor" 'BEGIN { printf (t < 10 ? "%.2f" : "%.0f"), t }') ($floor_name) |" \
         "$against | ≤ $limit | $([ "$against" = — ] && echo — || verdict "$against" "$limit") |"
  done
  echo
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
  # The saved million draws against SQLite's shell on the same file, taking turns.
  line_of() { probe "$work/files.txt" "$1" "$2"; }
  shell_read_ms="$(line_of median_ms 1)"
  shell_csv_ms="$(line_of median_ms 2)"
  export_ms="$(line_of median_ms 3)"
  dates_ms="$(line_of median_ms 4)"
  loaded_ms="$(line_of median_ms 5)"
  changes_ms="$(line_of median_ms 6)"
  small_changes_ms="$(line_of median_ms 7)"
  loaded_kib="$(line_of median_peak_kib 5)"
  load_ms="${result[Store/Load/1M]:-}"
  echo "#### A million saved draws against SQLite's own shell (ms, $file_runs runs each, taking turns)"
  echo
  echo "The floors are the sqlite3 shell on the same file: \`sqlite3 FILE 'select * from draws'\`"
  echo "reading every row, and \`sqlite3 -csv FILE 'select * from draws'\` exporting them; each"
  echo "program's output goes to /dev/null. \"Loaded\" is lotto-report printing a short table"
  echo "(overdue) from the same history: its peak memory is the program's with that history loaded."
  echo "The start-up load is the store's, in the process (Store/Load above), held also against a"
  echo "bare read of the same rows through SQLite's C API (Store/Floor/BareRead: each row's eleven"
  echo "values taken with sqlite3_column_int64 and nothing checked); the rest are whole programs,"
  echo "from the process's start to its end."
  echo
  echo "| Measure | Time | Peak memory (MiB) | Floor | Against the floor | Goal | |"
  echo "|---|---:|---:|---|---:|---|---|"
  against="$(ratio "$load_ms" "$shell_read_ms")"
  echo "| start-up load | $(shown Store/Load/1M) | — | shell reading the rows, $shell_read_ms |" \
       "$against | time ≤ 1.25 | $(verdict "$against" 1.25) |"
  against="$(ratio "$load_ms" "${result[Store/Floor/BareRead/1M]:-}")"
  echo "| start-up load | $(shown Store/Load/1M) | — | bare read of the rows through the C API," \
       "$(shown Store/Floor/BareRead/1M) | $against | time ≤ 1.1 |" \
       "$([ "$against" = — ] && echo — || verdict "$against" 1.1) |"
  for kind in export dates; do
    if [ "$kind" = export ]; then ms="$export_ms"; row=3; else ms="$dates_ms"; row=4; fi
    kib="$(line_of median_peak_kib $row)"
    time_ratio="$(ratio "$ms" "$shell_csv_ms")"
    memory_ratio="$(ratio "$kib" "$loaded_kib")"
    both="$(awk -v t="$time_ratio" -v m="$memory_ratio" 'BEGIN { print (t + 0 <= 1.2 && m + 0 <= 1.2) ? "met" : "**missed**" }')"
    echo "| $kind | $ms | $(mib "$kib") | shell's CSV export, $shell_csv_ms; loaded, $(mib "$loaded_kib") MiB |" \
         "time $time_ratio, memory $memory_ratio | both ≤ 1.2 | $both |"
  done
  against="$(ratio "$changes_ms" "$small_changes_ms")"
  echo "| changes | $changes_ms | $(mib "$(line_of median_peak_kib 6)") | changes of a file of 1 017 draws, $small_changes_ms |" \
       "$against | ≤ 1.2 (the draws not read) | $(verdict "$against" 1.2) |"
  echo "| loaded (overdue) | $loaded_ms | $(mib "$loaded_kib") | — | — | — | — |"
  echo
  echo "#### import --new of a million draws against the shell's .import (ms, $file_runs runs each, taking turns)"
  echo
  echo "A file of a million draws as a lottery publishes one (\"Date,N1,...,N6\", ISO dates, a draw a"
  echo "day from 1901), made into a new saved history, against \`.import --csv\` of the same file into"
  echo "a table of the same shape (the date and six checked numbers) by the sqlite3 shell; each run"
  echo "starts without the file. The import's memory is held against the program's peak with a"
  echo "million draws loaded ($(mib "$loaded_kib") MiB, above) plus the reader's bound of one line"
  echo "(4 KiB)."
  echo
  if [ -n "$import_problem" ]; then
    echo "The import of the million draws failed: $import_problem"
  else
    shell_import_ms="$(probe "$work/import.txt" median_ms 1)"
    import_ms="$(probe "$work/import.txt" median_ms 2)"
    import_kib="$(probe "$work/import.txt" median_peak_kib 2)"
    time_ratio="$(ratio "$import_ms" "$shell_import_ms")"
    memory_ratio="$(ratio "$import_kib" "$((loaded_kib + 4))")"
    both="$(awk -v t="$time_ratio" -v m="$memory_ratio" 'BEGIN { print (t + 0 <= 1.5 && m + 0 <= 1.5) ? "met" : "**missed**" }')"
    echo "| Measure | Time | Peak memory (MiB) | Floor | Against the floor | Goal | |"
    echo "|---|---:|---:|---|---:|---|---|"
    echo "| import --new | $import_ms | $(mib "$import_kib") | shell's .import, $shell_import_ms |" \
         "time $time_ratio, memory $memory_ratio | both ≤ 1.5 | $both |"
  fi
  echo
  echo "#### Import (ms)"
  echo
  echo "import --new of a file of 10 000 draws in the export format, and of 5 000 whole draws (each"
  echo "with a bonus number, an extra digit, a draw number and nine prize classes' winners and"
  echo "payouts, every tenth date with a second draw), from the file to the committed new saved"
  echo "history; the reader alone on the text of a million draws held in memory."
  echo
  echo "| Measure | Time | Goal | |"
  echo "|---|---:|---|---|"
  echo "| import --new, 10 000 draws | $(shown Import/NewHistory/10k) | < 500 |" \
       "$(verdict "${result[Import/NewHistory/10k]:-}" 500) |"
  echo "| import --new, 5 000 whole draws | $(shown Import/NewHistory/5kWhole) | < 500 |" \
       "$(verdict "${result[Import/NewHistory/5kWhole]:-}" 500) |"
  echo "| reading 1 000 000 draws | $(shown Import/Read/1M) | — | — |"
  echo
  echo "#### Export (ms)"
  echo
  echo "The rows of export of a million draws, in the process, written to a stream that keeps none,"
  echo "against their floor: a plain std::to_chars loop writing the same bytes in the same blocks of"
  echo "64 KiB (checked to be the same bytes on 10 000 draws)."
  echo
  export_ratio="$(ratio "${result[Export/Rows/1M]:-}" "${result[Export/Floor/1M]:-}")"
  echo "| Measure | Time | Floor | Against the floor | Goal | |"
  echo "|---|---:|---|---:|---|---|"
  echo "| export's rows, 1 000 000 draws | $(shown Export/Rows/1M) |" \
       "to_chars loop, $(shown Export/Floor/1M) | $export_ratio | ≤ 1.5 |" \
       "$(verdict "$([ "$export_ratio" = — ] || echo "$export_ratio")" 1.5) |"
  echo
  echo "#### Analyses (ms)"
  echo
  echo "The backtest walks every hint at every period (13 walks) over every draw from the 209th on,"
  echo "with each total's exact p-value and Holm's adjustment over the 13; its floor is as many walks"
  echo "of the period's window counts updated draw by draw, the six highest found by one pass over"
  echo "the 49 counts and the draw scored against them. The fairness figures are those of the"
  echo "history itself, one pass over its draws without simulations."
  echo
  echo "| History | Backtest, every hint and period | Floor | Against the floor | Goal for the backtest | | Fairness figures, one pass | Ticket check |"
  echo "|---|---:|---:|---:|---|---|---:|---:|"
  for history in "${histories[@]}"; do
    backtest="${result[Analysis/Backtest/AllHints/$history]:-}"
    against="$(ratio "$backtest" "${result[Analysis/Backtest/Floor/$history]:-}")"
    case "$history" in
      builtin) goal='< 1000'; met="$(verdict "$backtest" 1000)" ;;
      10k) goal='≤ 1.5 × floor'; met="$([ "$against" = — ] && echo — || verdict "$against" 1.5)" ;;
      *) goal='—'; met='—' ;;
    esac
    echo "| ${history_title[$history]} | $(shown "Analysis/Backtest/AllHints/$history") |" \
         "$(shown "Analysis/Backtest/Floor/$history") | $against | $goal | $met |" \
         "$(shown "Analysis/Randomness/Observed/$history") | $(shown "Analysis/Check/$history") |"
  done
  echo
  echo "#### Ticket check at a million draws (ms)"
  echo
  echo "A ticket checked against every draw; the floor is one 64-bit mask made from each draw's six"
  echo "numbers, ANDed with the ticket's and its bits counted. In prize classes the same draws carry"
  echo "Canada's bonus numbers, and each draw's bonus number and the class of its outcome are read"
  echo "too, which the floor leaves out: the goal is the check of shared numbers'."
  echo
  echo "| Check | Time | Floor | Against the floor | Goal | |"
  echo "|---|---:|---:|---:|---|---|"
  against="$(ratio "${result[Check/Plain/1M]:-}" "${result[Check/Floor/1M]:-}")"
  echo "| shared numbers (plain game) | $(shown Check/Plain/1M) | $(shown Check/Floor/1M) |" \
       "$against | ≤ 2 × floor | $([ "$against" = — ] && echo — || verdict "$against" 2) |"
  echo "| in prize classes (Canada's game) | $(shown Check/Classes/1M) | $(shown Check/Floor/1M) |" \
       "$(ratio "${result[Check/Classes/1M]:-}" "${result[Check/Floor/1M]:-}") | — | — |"
  echo
  echo "#### Fairness tests with their simulations, 5 000 draws (ms, on the clock on the wall)"
  echo
  echo "randomness simulates fair histories of the same length and dates and works every test at"
  echo "every period in one pass over each; its floor generates the same fair draws and tallies"
  echo "each number's count once, on as many threads."
  echo
  simulations="${result[Analysis/Randomness/Simulations/5k]:-}"
  simulations_floor="${result[Analysis/Randomness/Floor/5k]:-}"
  against="$(ratio "$simulations" "$simulations_floor")"
  both="$(awk -v t="$simulations" -v r="$against" 'BEGIN { if (t == "" || r == "—") print "—"; else print (t + 0 < 2000 && r + 0 <= 4) ? "met" : "**missed**" }')"
  one="${result[Analysis/Randomness/SimulationsOneThread/5k]:-}"
  one_floor="${result[Analysis/Randomness/FloorOneThread/5k]:-}"
  per_draw() { awk -v t="$1" 'BEGIN { if (t == "") printf "—"; else printf "%.0f", t * 1e6 / (999 * 5000) }'; }
  echo "| Run | Time | Floor | Against the floor | Goal | |"
  echo "|---|---:|---:|---:|---|---|"
  echo "| 9 999 simulations on every core ($(context num_cpus) threads) | $(shown Analysis/Randomness/Simulations/5k) |" \
       "$(shown Analysis/Randomness/Floor/5k) | $against | < 2000 and ≤ 4 × floor | $both |"
  echo "| 999 simulations on one thread | $(shown Analysis/Randomness/SimulationsOneThread/5k) |" \
       "$(shown Analysis/Randomness/FloorOneThread/5k) | $(ratio "$one" "$one_floor") | — | — |"
  echo
  echo "On one thread a simulated draw takes $(per_draw "$one") ns with every test's work, against" \
       "$(per_draw "$one_floor") ns for generating it and tallying its numbers."
  echo
  analyser_ms="$(probe "$work/startup.txt" median_ms 1)"
  bare_ms="$(probe "$work/startup.txt" median_ms 2)"
  text_ms="$(probe "$work/startup.txt" median_ms 3)"
  widgets_ms="$(probe "$work/startup.txt" median_ms 4)"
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
  startup_ratio="$(ratio "$analyser_ms" "$widgets_ms")"
  echo "Goal: the analyser within 1.2 times the bare window with text, a menu bar and eleven buttons:" \
       "$(verdict "$startup_ratio" 1.2) ($startup_ratio; against the empty window" \
       "$(ratio "$analyser_ms" "$bare_ms"), against the one with one line of text $(ratio "$analyser_ms" "$text_ms"))."
  echo
  builtin_kib="$(probe "$work/memory.txt" median_peak_kib 1)"
  million_kib="$(probe "$work/memory.txt" median_peak_kib 2)"
  echo "#### Peak memory of lotto-analyzer to its first paint ($memory_runs runs each)"
  echo
  echo "| History | Peak resident memory (MiB) | Start-up (ms) |"
  echo "|---|---:|---:|"
  echo "| built-in, no saved file | $(mib "$builtin_kib") | $(probe "$work/memory.txt" median_ms 1) |"
  echo "| saved file of 1 000 000 draws | $(mib "$million_kib") | $(probe "$work/memory.txt" median_ms 2) |"
  echo
  memory_ratio="$(ratio "$million_kib" "$builtin_kib")"
  echo "Goal: the peak with a million draws within 1.3 times the peak with the built-in history:" \
       "$(verdict "$memory_ratio" 1.3) ($memory_ratio)."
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
