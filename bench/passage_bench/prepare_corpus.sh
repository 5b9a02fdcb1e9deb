#!/usr/bin/env bash
# Prepares real Russian UTF-8 text for passage_bench from Debian packages:
#   OUT/docs/...      plain-text documents (man pages, fortunes, the GIMP
#                     manual and the Debian guides, tags stripped), copied in
#                     several sets until they hold at least MIN_MB megabytes;
#   OUT/big.txt       one document of about BIG_MB megabytes (the same texts
#                     one after another, repeated);
#   OUT/query.find    a query of tens of phrases per list.
# usage: prepare_corpus.sh OUT [MIN_MB=200] [BIG_MB=1024]
set -euo pipefail
out=${1:?usage: prepare_corpus.sh OUT [MIN_MB] [BIG_MB]}
min_mb=${2:-200}
big_mb=${3:-1024}
here=$(cd "$(dirname "$0")" && pwd)

packages="manpages-ru fortunes-ru gimp-help-ru debian-faq-ru developers-reference-ru maint-guide-ru"
missing=""
for p in $packages; do dpkg -s "$p" >/dev/null 2>&1 || missing="$missing $p"; done
if [ -n "$missing" ]; then
  if [ "$(id -u)" = 0 ]; then apt-get install -y --no-install-recommends $missing
  else sudo apt-get install -y --no-install-recommends $missing; fi
fi

mkdir -p "$out/source"
src="$out/source"

# Man pages: troff source, requests and font changes dropped.
find /usr/share/man/ru -type f -name '*.gz' | sort | while read -r f; do
  name=$(basename "$f" .gz)
  zcat "$f" | sed -e '/^\.\\"/d' -e 's/^\.[A-Za-z]\+ *//' -e 's/\\f[BIRP]//g' -e 's/\\-/-/g' \
    > "$src/man-$name.txt"
done

# Fortunes: the UTF-8 copies.
for f in /usr/share/games/fortunes/ru/*.u8; do
  cp "$f" "$src/fortune-$(basename "$f" .u8).txt"
done

# HTML manuals: text without tags, entities decoded.
python3 "$here/html_to_text.py" "$src" \
  /usr/share/gimp/2.0/help/ru \
  /usr/share/doc/debian/FAQ/ru \
  /usr/share/doc/developers-reference-ru \
  /usr/share/doc/maint-guide-ru

source_kb=$(du -sk "$src" | cut -f1)
echo "real text: $(find "$src" -type f | wc -l) files, $((source_kb / 1024)) MB" >&2

# Sets of copies until MIN_MB is reached.
rm -rf "$out/docs"
mkdir -p "$out/docs"
set_no=0
while [ $(( $(du -sk "$out/docs" | cut -f1) / 1024 )) -lt "$min_mb" ]; do
  set_no=$((set_no + 1))
  cp -r "$src" "$out/docs/set$set_no"
done
echo "corpus: $(find "$out/docs" -type f | wc -l) files, $(( $(du -sk "$out/docs" | cut -f1) / 1024 )) MB" >&2

# One big document.
rm -f "$out/big.txt"
while [ $(( $(stat -c %s "$out/big.txt" 2>/dev/null || echo 0) / 1048576 )) -lt "$big_mb" ]; do
  find "$src" -type f | sort | xargs cat >> "$out/big.txt"
done
echo "big document: $(( $(stat -c %s "$out/big.txt") / 1048576 )) MB" >&2

cp "$here/query.find" "$out/query.find"
