#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Compares the recovery from the pages with what SQLite's shell gets from the same damaged saved
# histories (scripts/write-damaged-fixtures.sh writes them), one line per damage: the draws
# outside the damaged pages, the draws the salvage recovers, the draws the shell reads with a
# plain SELECT before the first error, and the draws its .recover gets back (in the draws table
# and in lost_and_found), or why .recover did not run. Each file is copied first, as the shell
# rolls a hot journal back into the file it opens. Not part of CI.
#   scripts/compare-recovery.sh [FOLDER]      SQLITE3=/path/to/sqlite3 to use another shell
set -euo pipefail
cd "$(dirname "$0")/.."
folder=$(realpath -m "${1:-tests/data/fixtures/damaged}")
shell=${SQLITE3:-sqlite3}
scripts/write-damaged-fixtures.sh "$folder" >/dev/null
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# A valid draw: six different numbers 1 to 49 and a real date YYYYMMDD (the date functions
# take February 30 as it is, and turn it into March 2 only with a modifier).
valid() { # the six number columns and the date column
  local n="SELECT $1 AS v UNION ALL SELECT $2 UNION ALL SELECT $3 UNION ALL SELECT $4
     UNION ALL SELECT $5 UNION ALL SELECT $6"
  echo "(SELECT count(DISTINCT v) FROM ($n) WHERE v BETWEEN 1 AND 49) = 6
    AND strftime('%Y%m%d', printf('%04d-%02d-%02d', $7 / 10000, $7 / 100 % 100, $7 % 100),
                 '+0 days') = printf('%08d', $7)"
}
valid_draws="SELECT draw_index AS id FROM draws WHERE $(valid n1 n2 n3 n4 n5 n6 draw_date)"
# .recover puts the rows it cannot place into lost_and_found, with the record's values as c0,
# c1, ... (c0 the NULL that stands for the draw's index) and the row id as id.
valid_lost="SELECT id FROM lost_and_found WHERE nfield = 8 AND $(valid c1 c2 c3 c4 c5 c6 c7)"

# The valid draws a plain read gives before it stops at the first error.
plain_read() {
  "$shell" "$1" "$valid_draws" 2>/dev/null | grep -c . || true
}

# The valid draws .recover gets back, each draw once, or why it did not run.
recovered_by_shell() {
  local out=$scratch/recovered.sqlite errors=$scratch/errors
  rm -f "$out"
  if ! "$shell" "$1" .recover 2>"$errors" | "$shell" "$out" 2>>"$errors" || [ -s "$errors" ]; then
    echo "did not run: $(head -n 1 "$errors")"
    return
  fi
  local lost="$valid_lost"
  "$shell" "$out" "SELECT 1 FROM lost_and_found" >/dev/null 2>&1 || lost="SELECT NULL WHERE 0"
  "$shell" "$out" "SELECT count(*) FROM ($valid_draws UNION $lost)"
}

# A file and the journal beside it, if any, copied to a name of their own.
copy() {
  rm -f "$2" "$2-journal"
  cp "$1" "$2"
  if [ -f "$1-journal" ]; then cp "$1-journal" "$2-journal"; fi
}

echo "shell: $("$shell" --version | cut -d' ' -f1)"
printf '%-22s %8s %8s %8s  %s\n' damage outside ours read .recover
tail -n +2 "$folder/recovered.tsv" | while IFS=$'\t' read -r damage _ outside ours _; do
  copy "$folder/$damage.sqlite" "$scratch/read.sqlite"
  read=$(plain_read "$scratch/read.sqlite")
  copy "$folder/$damage.sqlite" "$scratch/recover.sqlite"
  printf '%-22s %8s %8s %8s  %s\n' "$damage" "$outside" "$ours" "$read" \
    "$(recovered_by_shell "$scratch/recover.sqlite")"
done
