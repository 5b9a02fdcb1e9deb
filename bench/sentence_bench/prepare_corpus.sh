#!/usr/bin/env bash
# Prepares real Russian UTF-8 plain text for sentence_bench from Debian's
# manpages-ru and fortunes-ru: the man pages unpacked with their troff
# requests dropped, and the fortunes' UTF-8 copies, copied in sets into
# OUT/docs until they hold at least MIN_MB megabytes.
# usage: prepare_corpus.sh OUT [MIN_MB=100]
set -euo pipefail
out=${1:?usage: prepare_corpus.sh OUT [MIN_MB]}
min_mb=${2:-100}

missing=""
for p in manpages-ru fortunes-ru; do dpkg -s "$p" >/dev/null 2>&1 || missing="$missing $p"; done
if [ -n "$missing" ]; then
  if [ "$(id -u)" = 0 ]; then apt-get install -y --no-install-recommends $missing
  else sudo apt-get install -y --no-install-recommends $missing; fi
fi

src="$out/source"
rm -rf "$src" "$out/docs"
mkdir -p "$src" "$out/docs"

find /usr/share/man/ru -type f -name '*.gz' | sort | while read -r f; do
  name=$(basename "$f" .gz)
  zcat "$f" | sed -e '/^\.\\"/d' -e 's/^\.[A-Za-z]\+ *//' -e 's/\\f[BIRP]//g' -e 's/\\-/-/g' \
    > "$src/man-$name.txt"
done
for f in /usr/share/games/fortunes/ru/*.u8; do
  cp "$f" "$src/fortune-$(basename "$f" .u8).txt"
done
echo "real text: $(find "$src" -type f | wc -l) files, $(( $(du -sb "$src" | cut -f1) / 1048576 )) MB" >&2

set_no=0
while [ $(( $(du -sb "$out/docs" | cut -f1) / 1048576 )) -lt "$min_mb" ]; do
  set_no=$((set_no + 1))
  cp -r "$src" "$out/docs/set$set_no"
done
echo "corpus: $(find "$out/docs" -type f | wc -l) files, $(( $(du -sb "$out/docs" | cut -f1) / 1048576 )) MB" >&2
