#!/usr/bin/env bash
# Puts the licence's SPDX line at the top of every source file the repository tracks that has
# none: "SPDX-License-Identifier: GPL-3.0-or-later" in the file's own comment form, after a
# "#!" line or an XML declaration where there is one (the AppStream metainfo is metadata under
# CC0-1.0, as it declares). Running it again changes nothing.
# Left as they are: files made by a generator of the repository (the built-in history block,
# the icons; their generators write the line), test fixtures and kept pictures compared byte
# for byte, the licence and copyright files, the change log (its first line must be its entry),
# and what is no source (documentation, pictures, data).
# Usage: scripts/add-spdx-headers.sh [--check]   (--check changes nothing: it lists the files
# without the line and exits 1 when there is one; outside a git work tree, which names the
# files, it exits 77, the status CTest takes for a skipped test)
set -euo pipefail
cd "$(dirname "$0")/.."

check=0
case "${1:-}" in
  "") ;;
  --check) check=1 ;;
  *) echo "usage: $0 [--check]" >&2; exit 2 ;;
esac

licence=GPL-3.0-or-later
if ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  echo "add-spdx-headers: not in a git work tree, which names the source files" >&2
  exit 77
fi

# The comment line for a file, or nothing when the file is left as it is.
spdx_line() {
  local file=$1 id="SPDX-License-Identifier: $licence"
  case "$file" in
    tests/data/fixtures/* | tests/golden/* | src/data/builtin_history_block.inc) ;;
    packaging/icons/*) ;;
    LICENSE | packaging/copyright | packaging/changelog.in) ;;
    *.cpp | *.h) echo "// $id" ;;
    *.1) echo ".\\\" $id" ;;
    *.metainfo.xml) echo "<!-- SPDX-License-Identifier: CC0-1.0 -->" ;;
    CMakeLists.txt | */CMakeLists.txt | *.cmake | *.sh | .ci/run | .ci/*.supp | \
      .clang-format | .clang-tidy | *.bash-completion | *.desktop)
      echo "# $id"
      ;;
  esac
}

missing=0
while IFS= read -r file; do
  line=$(spdx_line "$file")
  [[ -n "$line" ]] || continue
  # Already there: within the first lines, where it is put.
  head -n 3 "$file" | grep -q "SPDX-License-Identifier:" && continue
  if ((check)); then
    echo "$file"
    missing=1
    continue
  fi
  first=$(head -n 1 "$file")
  if [[ "$first" == "#!"* || "$first" == "<?xml"* ]]; then
    { echo "$first"; echo "$line"; tail -n +2 "$file"; } >"$file.spdx"
  else
    { echo "$line"; cat "$file"; } >"$file.spdx"
  fi
  chmod --reference="$file" "$file.spdx"
  mv "$file.spdx" "$file"
  echo "$file"
done < <(git ls-files)
exit "$missing"
