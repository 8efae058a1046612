#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Finds the names that stand for no real place (example.com, example.net, example.org and any
# name under .example, .invalid, .test or .localhost, or an address at localhost) in the files
# given and in every file below the folders given, compressed (.gz) ones read unpacked. Each
# find is printed as "FILE:LINE: NAME"; the exit status is 1 when there is one, 2 for a file that
# cannot be read, else 0. Used on what the package ships: nothing in it may point to an
# invented address.
# Usage: scripts/find-placeholders.sh PATH...
set -euo pipefail

if [[ $# -eq 0 ]]; then
  echo "usage: $0 PATH..." >&2
  exit 2
fi

# A name ends where the characters that may stand in a host name end (a dot that ends a
# sentence is no part of it).
pattern='(^|[^a-z0-9.-])(([a-z0-9-]+\.)*example\.(com|net|org)|([a-z0-9-]+\.)+(example|invalid|test|localhost)|[a-z0-9._%+-]+@localhost)($|[^a-z0-9.-]|\.($|[^a-z0-9]))'

status=0
scan() {
  local file=$1 finds
  if [[ "$file" == *.gz ]]; then
    finds=$(zcat -- "$file" | grep -aoniE -- "$pattern") || true
  else
    finds=$(grep -aoniE -- "$pattern" "$file") || true
  fi
  [[ -z "$finds" ]] && return 0
  while IFS= read -r find; do
    local line=${find%%:*} name=${find#*:}
    name=$(sed -E 's/^[^a-zA-Z0-9]//; s/[^a-zA-Z0-9]$//' <<<"$name")
    echo "$file:$line: $name"
  done <<<"$finds"
  status=1
}

for path in "$@"; do
  if [[ ! -r "$path" ]]; then
    echo "find-placeholders: cannot read $path" >&2
    exit 2
  fi
  while IFS= read -r -d '' file; do
    scan "$file"
  done < <(find "$path" -type f -print0 | sort -z)
done
exit "$status"
