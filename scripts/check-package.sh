#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Inspects a built .deb without installing it: the runtime libraries it declares, its version
# against the change log, and that every file sits where Debian and the desktop look for it (the
# programs, stripped; the menu entry and the icon it names, at every size, of that size, and
# scalable; the manual pages, the completion, the AppStream metainfo, the copyright and change
# log); that no file in it names an invented address; and what lintian says of it, every tag a
# fault but those about the maintainer's address, which is the builder's choice.
# Usage: scripts/check-package.sh [PACKAGE.deb]   (default: the one cpack made in build-werror)
set -euo pipefail
cd "$(dirname "$0")/.."

deb=${1:-$(ls build-werror/lotto-analyzer_*_amd64.deb 2>/dev/null | head -n 1)}
if [[ -z "$deb" || ! -f "$deb" ]]; then
  echo "check-package: no package to check (run cpack -G DEB in the build folder first)" >&2
  exit 2
fi

faults=0
fault() {
  echo "check-package: $*" >&2
  faults=1
}

# The libraries the programs load, each by the Debian package that holds it.
depends=$(dpkg-deb --field "$deb" Depends)
depended=$(tr ',|' '\n\n' <<<"$depends" | sed 's/^ *//; s/[ :].*//')
for package in libqt6core6 libqt6gui6 libqt6widgets6 libsqlite3-0 libstdc++6 libc6; do
  grep -Fxq "$package" <<<"$depended" || fault "Depends does not name $package: $depends"
done
# The one-copy rule's socket is the system's own: Qt Network is for the tests only.
grep -Fxq libqt6network6 <<<"$depended" && fault "Depends names libqt6network6: $depends"

unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb --extract "$deb" "$unpacked"
dpkg-deb --control "$deb" "$unpacked/DEBIAN"
scripts/find-placeholders.sh "$unpacked" | sed "s|^$unpacked/||" >&2 ||
  fault "the package names an address that stands for no real place (above)"
listing=$(dpkg-deb --contents "$deb")

# Everything under /usr, nothing in the local administrator's /usr/local, all of it root's.
while read -r mode owner _ _ _ path _; do
  [[ "$path" == ./usr/* || "$path" == ./ ]] || fault "$path is outside /usr"
  [[ "$path" != ./usr/local/* ]] || fault "$path is in /usr/local"
  [[ "$owner" == root/root ]] || fault "$path belongs to $owner"
  [[ "$mode" == l* || ("$mode" != *w? && "$mode" != ?????w*) ]] || fault "$path is writable by others: $mode"
done <<<"$listing"

version=$(dpkg-deb --field "$deb" Version)
package=$(dpkg-deb --field "$deb" Package)
doc="$unpacked/usr/share/doc/$package"
for file in copyright changelog.gz font-licence; do
  [[ -s "$doc/$file" ]] || fault "/usr/share/doc/$package/$file is missing"
done
if [[ -s "$doc/changelog.gz" ]]; then
  top=$(zcat "$doc/changelog.gz" | head -n 1)
  [[ "$top" == "$package ($version) "* ]] ||
    fault "the change log's top entry is \"$top\", the package's version $version"
fi

for program in lotto-analyzer lotto-report; do
  binary="$unpacked/usr/bin/$program"
  if [[ ! -x "$binary" ]]; then
    fault "/usr/bin/$program is missing or not executable"
  elif file "$binary" | grep -q "not stripped"; then
    fault "/usr/bin/$program is not stripped"
  fi
  [[ -s "$unpacked/usr/share/man/man1/$program.1.gz" ]] || fault "the manual page of $program is missing"
done
[[ -s "$unpacked/usr/share/bash-completion/completions/lotto-report" ]] ||
  fault "the shell completion of lotto-report is missing"
ls "$unpacked"/usr/share/metainfo/*.metainfo.xml >/dev/null 2>&1 || fault "no AppStream metainfo"

# The menu entry: named after the AppStream id, valid, starting a program the package holds with
# the file it is given, naming an icon it holds.
app_id=org.lottoanalyzer.analyzer
desktop="$unpacked/usr/share/applications/$app_id.desktop"
if [[ ! -s "$desktop" ]]; then
  fault "/usr/share/applications/$app_id.desktop is missing"
else
  desktop-file-validate "$desktop" || fault "the installed menu entry does not validate"
  exec_line=$(sed -n 's/^Exec=//p' "$desktop")
  exec_program=${exec_line%% *}
  [[ -x "$unpacked/usr/bin/$exec_program" ]] ||
    fault "the menu entry starts \"$exec_program\", which is not in /usr/bin"
  [[ "$exec_line" == "$exec_program %f" ]] || fault "the menu entry's Exec is \"$exec_line\""
  grep -qx 'MimeType=text/csv;' "$desktop" || fault "the menu entry does not open text/csv files"
  launchable=$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' \
    "$unpacked/usr/share/metainfo/$app_id.metainfo.xml" 2>/dev/null)
  [[ "$launchable" == "$app_id.desktop" ]] ||
    fault "the AppStream metainfo launches \"$launchable\", not $app_id.desktop"
  icon=$(sed -n 's/^Icon=//p' "$desktop")
  svg="$unpacked/usr/share/icons/hicolor/scalable/apps/$icon.svg"
  if [[ ! -s "$svg" ]]; then
    fault "the icon \"$icon\" is missing as a scalable picture"
  elif ! file "$svg" | grep -q "SVG Scalable Vector Graphics image"; then
    fault "the scalable icon is $(file -b "$svg")"
  fi
  for size in 16 22 24 32 48 64 128 256 512; do
    png="$unpacked/usr/share/icons/hicolor/${size}x${size}/apps/$icon.png"
    if [[ ! -s "$png" ]]; then
      fault "the icon \"$icon\" is missing at ${size}x${size}"
    elif ! file "$png" | grep -q "PNG image data, $size x $size,"; then
      fault "the ${size}x${size} icon is $(file -b "$png")"
    fi
  done
fi

# Lintian with every tag shown: each is a fault, except those about the maintainer's address
# (the builder's own, which may be one of a machine without a domain), which are shown only.
address_tags=bogus-mail-host,bogus-mail-host-in-debian-changelog,root-in-contact
address_tags+=,mail-address-loops-or-bounces
lintian_flags=(--pedantic --display-info --display-experimental --tag-display-limit 0 --allow-root)
if ! command -v lintian >/dev/null; then
  fault "lintian is not installed (scripts/install-dependencies.sh --package)"
else
  address_notes=$(lintian "${lintian_flags[@]}" --tags "$address_tags" "$deb") || true
  [[ -z "$address_notes" ]] || echo "check-package: about the maintainer's address: $address_notes" >&2
  tags=$(lintian "${lintian_flags[@]}" --suppress-tags "$address_tags" "$deb") ||
    fault "lintian failed on the package"
  # The compiler builds long messages from pieces of a few bytes, so lintian's spelling check of
  # the programs may read a cut word ("befor" of "before"): a word is a fault only where the
  # sources themselves spell it so.
  while read -r _ _ tag word _; do
    [[ "$tag" == spelling-error-in-binary && -n "$word" ]] || continue
    grep -rqwF -- "$word" src || tags=$(grep -v " spelling-error-in-binary $word " <<<"$tags" || true)
  done <<<"$tags"
  [[ -z "$tags" ]] || fault "lintian: $tags"
fi

if ((faults)); then
  echo "check-package: $deb has faults" >&2
  exit 1
fi
echo "check-package: $deb: Depends: $depends"
