#!/usr/bin/env bash
# Writes a few small starting inputs for each fuzz target into the folder
# given (default: seeds), one subfolder per target:
#   tests/fuzz/make_seeds.sh /tmp/seeds
#   build-fuzz/fuzz_markup -max_total_time=300 /tmp/seeds/markup
set -euo pipefail
out=${1:-seeds}
mkdir -p "$out"/{text_file,rtf_text,markup,ini_file,list_files,group_file,plot_file,story_file,structure_db,collection_db}

# Text in the encodings the reader tells apart.
text='Он шёл по улице. Ёжик сидел у костра, а кот смотрел с крыши.'
printf '%s\r\nвторая строка\n' "$text" > "$out/text_file/utf8"
printf '\xEF\xBB\xBF%s\r\n' "$text" > "$out/text_file/utf8-mark"
printf '%s\n' "$text" | iconv -f UTF-8 -t CP1251 > "$out/text_file/cp1251"
printf '%s\n' "$text" | iconv -f UTF-8 -t KOI8-R > "$out/text_file/koi8r"
printf '%s\n' "$text" | iconv -f UTF-8 -t CP866 > "$out/text_file/cp866"
{ printf '\xFF\xFE'; printf '%s\r\n' "$text" | iconv -f UTF-8 -t UTF-16LE; } > "$out/text_file/utf16le"
{ printf '\xFE\xFF'; printf '%s\r\n' "$text" | iconv -f UTF-8 -t UTF-16BE; } > "$out/text_file/utf16be"
printf 'Hi Mom -+Jjo--!' > "$out/text_file/utf7"

# RTF as an office suite writes it.
cat > "$out/rtf_text/letter" <<'RTF'
{\rtf1\ansi\ansicpg1251\deff0{\fonttbl{\f0\fswiss Arial;}}{\colortbl;\red0\green0\blue0;}{\*\generator x;}{\info{\title t}}
\pard\f0\fs24 \'cf\'f0\'e8\'e2\'e5\'f2, \u1084?\u1080?\u1088?!\par\trowd\cellx1000\cellx2000 \'c0\cell \'c1\cell\row
{\field{\*\fldinst HYPERLINK "x"}{\fldrslt \'f1\'f1\'fb\'eb\'ea\'e0}}\line\tab{\pict\pngblip 89504e47}\uc2\u1071??\par}
RTF

# Markup: the first byte picks the way (0 HTML, 1 FB2, 2 DOCX, 3 ODT, 4 PPTX).
printf '\x00%s' '<html><head><title>З</title><style>p{}</style><script>if(a<b){}</script></head><body><!-- c --><p>Один&nbsp;&laquo;два&raquo;</p><table><tr><td>Анна</td><td>Москва</td></tr></table>a<br>b</body></html>' > "$out/markup/html"
printf '\x01%s' '<?xml version="1.0"?><FictionBook><description><title-info><book-title>Книга</book-title></title-info></description><body><section><title><p>Глава 1</p></title><epigraph><p>Эпиграф</p></epigraph><poem><stanza><v>Строка</v></stanza></poem><empty-line/><p>Два &amp; три&#160;</p></section></body></FictionBook>' > "$out/markup/fb2"
printf '\x02%s' '<?xml version="1.0"?><w:document><w:body><w:p><w:pPr><w:tabs><w:tab w:pos="720"/></w:tabs></w:pPr><w:r><w:t>слово</w:t><w:tab/><w:t>серо</w:t><w:noBreakHyphen/><w:t>буро</w:t><w:br/></w:r></w:p><w:tbl><w:tr><w:tc><w:p><w:r><w:t>a</w:t></w:r></w:p></w:tc></w:tr></w:tbl></w:body></w:document>' > "$out/markup/docx"
printf '\x03%s' '<office:document-content><office:body><office:text><text:h>З</text:h><text:p>слово<text:tab/>два<text:s text:c="2"/>три<text:line-break/>x</text:p><table:table><table:table-row><table:table-cell><text:p>1</text:p></table:table-cell></table:table-row></table:table></office:text></office:body></office:document-content>' > "$out/markup/odt"
printf '\x04%s' '<p:sld><p:cSld><p:spTree><p:sp><p:txBody><a:p><a:r><a:t>Слайд</a:t></a:r><a:br/><a:r><a:t>два</a:t></a:r></a:p></p:txBody></p:sp></p:spTree></p:cSld></p:sld>' > "$out/markup/pptx"

# Settings files.
printf '[Search]\r\nBlockSize=1000\r\n\r\n[Options]\r\nDeleteUnnecessaryLineBreaks=1\r\n; comment\r\nkey without section\r\n' > "$out/ini_file/utf8"
{ printf '\xFF\xFE'; printf '[Окно]\r\nЗаголовок=Привет\r\n' | iconv -f UTF-8 -t UTF-16LE; } > "$out/ini_file/utf16"

# List files: document list, query file, result file, word list.
printf '\xEF\xBB\xBF/книги/a.txt\tTXT\t1 024\r\n/книги/b.docx\tDOCX\t2 048\r\n' > "$out/list_files/filelist"
printf '\xEF\xBB\xBF[require]\r\nкот\r\n[desire]\r\nпёс\r\n[undesire]\r\n\r\n' > "$out/list_files/find"
printf '\xEF\xBB\xBF1\t/книги/a.txt\t12\t100\t5\r\n2\t/книги/b.txt\t3\t40\t2\r\n' > "$out/list_files/result"
printf '\xEF\xBB\xBF\xD0\xBA\xD0\xBE\xD1\x82\r\n' > "$out/list_files/wordslist"
printf '\xEF\xBB\xBF/a.txt\t.TXT\t12\t9\t1\t0\t0\t1\t0\t0\twordslist-sha256:%s\r/b.txt\t.DOC\r' \
  "$(sha256sum < "$out/list_files/wordslist" | cut -d' ' -f1)" > "$out/list_files/result-stamped"

# Event groups: marked, UTF-8 without a mark, Windows-1251 (also a short one
# that is valid UTF-8 by chance), UTF-16.
printf '\xEF\xBB\xBFГерой находит карту\r\nСтарый мельник теряет ключ\r\n' > "$out/group_file/utf8-mark"
printf 'Герой находит карту\nёж прячет письмо «без подписи» — №2\n\nконец' > "$out/group_file/utf8"
printf 'Герой находит карту\r\nёж прячет письмо\r\n' | iconv -f UTF-8 -t CP1251 > "$out/group_file/cp1251"
printf '\xD6\xA8\r\n\xDF\xBB\r\n' > "$out/group_file/cp1251-short"
{ printf '\xFF\xFE'; printf 'Герой\r\nлиса\r' | iconv -f UTF-8 -t UTF-16LE; } > "$out/group_file/utf16le"

# Plots: the first byte picks the encoding (0 ANSI .. 5 UTF-7) and the line.
{ printf '\x04'; printf '\xEF\xBB\xBFГерой находит карту\r\nМельник теряет ключ\r\nКапитан ищет билет'; } > "$out/plot_file/utf8"
{ printf '\x0C'; printf 'а\rб\nв\r\n\r\n' | iconv -f UTF-8 -t CP1251; } > "$out/plot_file/ansi"
{ printf '\x02'; printf '\xFF\xFE'; printf 'Герой\r\nлиса\r\n' | iconv -f UTF-8 -t UTF-16LE; } > "$out/plot_file/utf16le"
{ printf '\x05'; printf 'Hi Mom -+Jjo--!\r\nx'; } > "$out/plot_file/utf7"

# Stories with picture tag lines, wrapped paragraphs and dialogue.
tag="<ACTOR src='actors/Ann/ann1.jpg' title='Ann' alt='Ann'>"
printf '%s\r\nОн вошёл в комнату\r\nи сел.\r\n' "$tag" > "$out/story_file/tag-then-text"
printf 'Он шёл\r\n%s\r\nпо улице.\r\n\r\n— Здравствуй.\r\n\t<actor src=x>  \r\n' "$tag" > "$out/story_file/wrapped"
printf 'Он %s сел.\nДождь\r<Actor src=y\r\n<html><body>a</body></html>' "$tag" | iconv -f UTF-8 -t CP1251 > "$out/story_file/cp1251"
{ printf '\xFF\xFE'; printf '%s\r\n- Да.\r\n' "$tag" | iconv -f UTF-8 -t UTF-16LE; } > "$out/story_file/utf16le"

# SQLite files, made by the sqlite3 shell with small pages so that they stay
# a few kilobytes: Wyndlass's headings and Dalvenne's collections.
db() { rm -f "$1"; sqlite3 "$1" "PRAGMA page_size=512; $2"; }
if command -v sqlite3 > /dev/null; then
  db "$out/structure_db/table" "CREATE TABLE structure (id INTEGER PRIMARY KEY, section TEXT, subsection TEXT);
    INSERT INTO structure (section, subsection) VALUES ('Тело', 'Рост'), ('Тело', 'Вес'), ('Дух', 'Вера'),
      ('тело', 'x'), ('О''Нил', 'a'), (NULL, 'ничей'), ('Дух', NULL), ('A&B', 'один');"
  db "$out/structure_db/empty" "CREATE TABLE structure (section TEXT, subsection TEXT);"
  db "$out/structure_db/breaking-view" "CREATE TABLE raw (s TEXT, t TEXT); CREATE INDEX raw_st ON raw (s, t);
    INSERT INTO raw VALUES ('Тело', 'Вес'), ('Тело', 'Сила'), ('Дух', 'Вера');
    CREATE VIEW structure AS SELECT s AS section, t AS subsection FROM raw
      WHERE CASE WHEN t = 'Сила' THEN abs(-9223372036854775807 - 1) ELSE 1 END;"
  db "$out/structure_db/circular" "CREATE VIEW a AS SELECT * FROM structure; CREATE VIEW structure AS SELECT * FROM a;"
  db "$out/structure_db/wide-view" "CREATE TABLE raw (n INTEGER); INSERT INTO raw VALUES (1), (2), (3);
    CREATE VIEW structure AS SELECT hex(zeroblob(1000 * n)) || n AS section, n AS subsection FROM raw;"

  scenes="CREATE TABLE scenes (id INTEGER PRIMARY KEY AUTOINCREMENT, dt TEXT, team TEXT, section TEXT,
    subsection TEXT, text_type TEXT, quality TEXT, authors TEXT, bookname TEXT, data TEXT,
    symbols INTEGER, words INTEGER, lines INTEGER);"
  rows="INSERT INTO scenes (dt, team, section, subsection, text_type, quality, authors, bookname, data, symbols, words, lines)
    VALUES ('2024-05-01 12:00:00', 'Бой', 'Засада', '', 'Описание', '5 - образцовый', 'Толстой Л. Н.', 'Война и мир',
            'Он шёл по улице.' || char(13, 10) || 'Кот смотрел с крыши.', 1, 2, 3),
           ('2024-05-02 08:30:00', 'Бой', '', '', 'Диалог', '3', 'О''Генри', 'Дары', 'Текст с ''кавычками'';', NULL, 0, 1),
           ('', '', NULL, NULL, '', '', '', '', '', 0, 0, 0);"
  db "$out/collection_db/indexed" "$scenes CREATE INDEX scenes_team_section ON scenes (team, section, subsection);
    CREATE INDEX scenes_authors ON scenes (authors, quality); $rows"
  db "$out/collection_db/plain" "$scenes $rows"
  db "$out/collection_db/empty" "$scenes"
  db "$out/collection_db/missing-column" "CREATE TABLE scenes (id INTEGER PRIMARY KEY, team TEXT, data TEXT);
    INSERT INTO scenes (team, data) VALUES ('Бой', 'текст');"
else
  echo "no sqlite3 shell: the seeds of structure_db and collection_db are left out" >&2
fi
