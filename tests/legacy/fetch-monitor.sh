#!/usr/bin/env bash
# Puts the Jet 4 sample file Monitor.mdb of Debian's mrtg-contrib package into
# FOLDER (in the build tree) and prints its path. Fetched once: later runs use
# the copy already there. The package list is refreshed only when the download
# fails. Exits non-zero, loudly, when the file cannot be had.
set -euo pipefail
dir=$1
mkdir -p "$dir"
exec 9>"$dir/.fetch.lock"
flock 9
target=$dir/Monitor.mdb
if [ -s "$target" ]; then
  echo "$target"
  exit 0
fi
work=$(mktemp -d "$dir/fetch.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
if ! apt-get download mrtg-contrib >/dev/null 2>&1; then
  apt-get update >/dev/null 2>&1 || true
  apt-get download mrtg-contrib >&2
fi
dpkg -x mrtg-contrib_*.deb x
found=$(find x -name Monitor.mdb | head -n 1)
if [ -z "$found" ]; then
  echo "mrtg-contrib has no Monitor.mdb" >&2
  exit 1
fi
cp "$found" "$target.part"
mv "$target.part" "$target"
echo "$target"
