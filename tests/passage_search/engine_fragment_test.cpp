// The passage of a result row: the window widened to whole lines, the matches
// listed for the found-forms window, the coloured spans, and the mapping of
// string offsets to the positions of a control that counts CR LF as one.
#include "common/source_text.h"
#include "common/string_filter.h"
#include "common/word_forms.h"
#include "passage_search/engine/fragment.h"
#include "passage_search/engine/search_query.h"
#include "passage_dictionary_fixture.h"
#include "platform/text_case.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>

using namespace marlowick;

namespace {

// Joins count copies with single spaces; for example, ten copies of "аа" make 10×2 + 9 = 29
// characters.
QString repeatedLine(const QString &word, int count) {
    QStringList words;
    for (int i = 0; i < count; ++i) words.append(word);
    return words.join(u' ');
}

// The three filters are indexed as required, desired, undesired, matching the order of
// MatchFilters. The scratch SourceText is handed to every buildPassage call and reused between
// them.
class FragmentTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        passage_fixture::loadDictionary(forms, dir.path());
    }

    // Each list holds phrases separated by line breaks. They are prepared against the loaded
    // dictionary so that inflected text matches its initial form.
    void setLists(const QString &required, const QString &desired, const QString &undesired) {
        prepareFilter(filters[0], required, QString(), forms);
        prepareFilter(filters[1], desired, QString(), forms);
        prepareFilter(filters[2], undesired, QString(), forms);
    }

    // Pointers into the fixture's own array, valid for as long as the fixture lives.
    MatchFilters matchFilters() { return {&filters[0], &filters[1], &filters[2]}; }

    Passage build(const QString &text, qint32 offset, qint32 blockSize) {
        return buildPassage(text, offset, blockSize, &forms, matchFilters(), scratch);
    }

    QTemporaryDir dir;
    common::WordForms forms;
    common::StringFilter filters[3];
    common::SourceText scratch;
};

// ---- bounds -------------------------------------------------------------

TEST_F(FragmentTest, WidensTheWindowToWholeLines) {
    // Line A is 29 characters long, so line B starts at 31, after the CR LF at 29–30. B is 449
    // characters, so it ends at 480, and the whole text is 513 characters.
    const QString a = repeatedLine(QStringLiteral("аа"), 10);
    const QString b = repeatedLine(QStringLiteral("бб"), 150);
    const QString c = repeatedLine(QStringLiteral("вв"), 10);
    const QString text = a + "\r\n" + b + "\r\n" + c + "\r\n";
    const QString single = repeatedLine(QStringLiteral("гг"), 300);

    struct Case {
        QString text;
        qint32 offset;
        qint32 start, end;
    };
    // Offset 31 is word 0 of line B. A 100-word window stays inside B, so the start steps back two
    // to 29 and the end stops at 480. Offset 211 is word 60 of B, and 60 + 100 words run past B's
    // 150 into C. An offset past every word yields only the trailing CR LF.
    const Case cases[] = {
        {text, 31, 29, 480},                        // the first "бб": CR LF + line B
        {text, 0, 0, 480},                          // word 0: from the text's start
        {text, 30, 29, 480},                        // inside the break: the next word
        {text, 211, 29, qint32(text.size())},       // 100 words reach line C: to the end
        {single, 300, 0, qint32(single.size())},    // one long line: the whole text
        {text, 100000, qint32(text.size()) - 2, qint32(text.size())},  // past every word
    };
    for (const Case &c : cases) {
        // The filters are emptied so that only the bounds are under test.
        setLists(QString(), QString(), QString());
        const Passage p = build(c.text, c.offset, 100);
        EXPECT_EQ(p.bounds.start, c.start) << c.offset;
        EXPECT_EQ(p.bounds.end, c.end) << c.offset;
        EXPECT_EQ(p.fragment, c.text.mid(c.start, c.end - c.start));
    }
    // The fragment begins with the preceding line break and holds all of line B: 2 + 449 = 451
    // characters.
    const Passage p = build(text, 31, 100);
    EXPECT_EQ(p.fragment.size(), 451);
    EXPECT_EQ(p.fragment, "\r\n" + b);
}

TEST_F(FragmentTest, IndentedLinesStepBackIntoTheRun) {
    // The two-character step back assumes a bare CR LF; an indented line
    // starts the fragment inside its run, and a short run reaches into a word.
    const WordOffsets indented(QStringLiteral("аа аа\r\n   бб бб\r\nвв"));
    // Word 2, the first "бб", starts at 10. Two back is 8, which falls inside the three-space
    // indent; the end, 15, is the CR before "вв".
    EXPECT_EQ(fragmentBounds(indented, 2, 2).start, 8);
    EXPECT_EQ(fragmentBounds(indented, 2, 2).end, 15);
    const WordOffsets bare(QStringLiteral("аа\nбб\nвв"));
    // Word 1 starts at 3, and two back is 1, the second letter of the first "аа".
    EXPECT_EQ(fragmentBounds(bare, 1, 1).start, 1);
    EXPECT_EQ(fragmentBounds(bare, 1, 1).end, 4);
}

TEST_F(FragmentTest, BlockSizeBelowOneCountsAsOne) {
    // The characters run "аа" at 0–1, CR LF at 2–3 and "бб" at 4–5. Word 1 therefore gives start 4
    // − 2 = 2 and end 6, the next CR, for sizes 0, −5 and 1 alike.
    const WordOffsets t(QStringLiteral("аа\r\nбб\r\nвв"));
    for (qint32 size : {0, -5, 1}) {
        const FragmentBounds b = fragmentBounds(t, 1, size);
        EXPECT_EQ(b.start, 2);
        EXPECT_EQ(b.end, 6);
    }
}

TEST_F(FragmentTest, FirstWordFromOffset) {
    // Words start at 2, 6 and 9. firstFrom returns the first word starting at or after the offset,
    // so offset 3 inside "аа" already gives word 1. Offsets past the last start give the word
    // count, 3, and negative offsets give 0.
    const WordOffsets t(QStringLiteral("  аа, бб вв "));
    const std::pair<qint32, qint32> cases[] = {{0, 0}, {2, 0}, {3, 1}, {6, 1}, {7, 2}, {9, 2}, {10, 3}, {-4, 0}};
    for (const auto &[offset, word] : cases) EXPECT_EQ(t.firstFrom(offset), word) << offset;
}

TEST_F(FragmentTest, OffsetCell) {
    // The cell is trimmed and read as a signed integer. An empty cell or anything unparsable,
    // including a decimal, gives 0.
    const std::pair<const char *, qint32> cases[] = {{"31", 31}, {" 7 ", 7}, {"", 0}, {"x", 0}, {"1.5", 0}, {"-3", -3}};
    for (const auto &[cell, value] : cases) EXPECT_EQ(offsetFromCell(QString::fromUtf8(cell)), value) << cell;
}

// The offsets index cuts a text exactly as SourceText does.
TEST_F(FragmentTest, WordOffsetsAgreeWithSourceText) {
    // The pieces mix words, a hyphenated word, digits and many separators: lone CR, lone LF, CR
    // LF, no-break space, tab, quotes and dashes.
    const QStringList pieces = {"кот", "Пёс", "серо-буро", "12", " ", "  ", ", ", "\r\n", "\n", "\r", "…",
                                "\u00A0", "«", "»", "\t", "—"};
    // A fixed seed makes every round reproducible.
    std::mt19937 random(3);
    for (int round = 0; round < 300; ++round) {
        QString text;
        // n may be 0, so an empty text is covered too.
        const int n = int(random() % 40);
        for (int i = 0; i < n; ++i) text += pieces[random() % pieces.size()];
        common::SourceText expected;
        expected.setText(text);
        const WordOffsets offsets(text);
        ASSERT_EQ(offsets.count(), expected.wordCount) << round;
        for (qint32 k = 0; k < expected.wordCount; ++k) {
            EXPECT_EQ(offsets.start(k), expected.wordStart[k]);
            EXPECT_EQ(offsets.end(k), expected.wordStart[k] + expected.words[k].size());
            // The separator with index k is the text before word k. A break inside it must set
            // lineBreakBefore, and the final separator holds whatever follows the last word.
            EXPECT_EQ(offsets.lineBreakBefore(k), expected.separators[k].contains(u'\n'));
        }
        EXPECT_EQ(offsets.trailingLineBreak(), expected.separators.last().contains(u'\n'));
        EXPECT_EQ(offsets.textLength(), text.size());
    }
}

// ---- matches and colours --------------------------------------------------

TEST_F(FragmentTest, ListsTheWindowsMatchesAndColoursTheWholeFragment) {
    // The required list holds a one-word and a two-word phrase. "пёс" must match "пса" and "псу"
    // through the dictionary.
    setLists(QStringLiteral("кот\r\nрыжий кот"), QStringLiteral("пёс"), QStringLiteral("кто"));
    const QString text = QStringLiteral(
        "аа аа\r\n"
        "Кота видели. А коту и кот\r\n"
        "пса, псу и кто\r\n"
        "рыжий\r\nкот бежит\r\n");
    // A block of 1000 words covers the whole text, so the lists take every match.
    const Passage p = build(text, 0, 1000);
    EXPECT_EQ(p.fragment, text);  // no break after the window: to the end
    // A phrase is listed with single spaces even though the text breaks the line inside it. The
    // "кот" inside that phrase is listed again on its own, since each word position is checked
    // separately.
    EXPECT_EQ(p.matches[RequiredMatch],
              QStringList({"Кота", "коту", "кот", "рыжий кот", "кот"}));
    EXPECT_EQ(p.matches[DesiredMatch], QStringList({"пса", "псу"}));
    EXPECT_EQ(p.matches[UndesiredMatch], QStringList({"кто"}));

    struct Expected {
        int kind;
        QString text;
    };
    // Spans come in text order, and the phrase span covers its CR LF. The final "кот" span lies
    // inside the phrase span, so spans may overlap.
    const Expected expected[] = {
        {RequiredMatch, "Кота"}, {RequiredMatch, "коту"}, {RequiredMatch, "кот"},
        {DesiredMatch, "пса"},   {DesiredMatch, "псу"},   {UndesiredMatch, "кто"},
        {RequiredMatch, "рыжий\r\nкот"},  // a phrase across a line break
        {RequiredMatch, "кот"},
    };
    ASSERT_EQ(p.spans.size(), std::size(expected));
    for (size_t i = 0; i < p.spans.size(); ++i) {
        EXPECT_EQ(p.spans[i].kind, expected[i].kind) << i;
        EXPECT_EQ(p.fragment.mid(p.spans[i].start, p.spans[i].length), expected[i].text) << i;
    }
}

TEST_F(FragmentTest, RequiredBeatsDesiredBeatsUndesired) {
    // Both "кот" and "пёс" appear under two kinds each; the colour takes the strongest kind.
    setLists(QStringLiteral("кот"), QStringLiteral("кот\r\nпёс"), QStringLiteral("пёс\r\nкто"));
    const Passage p = build(QStringLiteral("кот пёс кто"), 0, 10);
    ASSERT_EQ(p.spans.size(), 3u);
    EXPECT_EQ(p.spans[0].kind, RequiredMatch);
    EXPECT_EQ(p.spans[1].kind, DesiredMatch);
    EXPECT_EQ(p.spans[2].kind, UndesiredMatch);
    // The lists name a word under every kind that matches it.
    EXPECT_EQ(p.matches[DesiredMatch], QStringList({"кот", "пёс"}));
    EXPECT_EQ(p.matches[UndesiredMatch], QStringList({"пёс", "кто"}));
}

TEST_F(FragmentTest, ListsCoverTheWindowButColoursTheWholeFragment) {
    setLists(QStringLiteral("кот"), QString(), QString());
    // Window of 2 words from "а": the line holds five words, two of them "кот".
    const Passage p = build(QStringLiteral("кот а и кот кот"), 4, 2);
    EXPECT_EQ(p.matches[RequiredMatch], QStringList());
    EXPECT_EQ(p.spans.size(), 3u);
    // Widening the window to 3 words takes in the first "кот" after "и".
    const Passage q = build(QStringLiteral("кот а и кот кот"), 4, 3);
    EXPECT_EQ(q.matches[RequiredMatch], QStringList({"кот"}));
}

TEST_F(FragmentTest, NoFiltersNoDictionary) {
    common::SourceText words;
    // With no dictionary and no filters, nothing is coloured or listed. The one-word window stops
    // before the CR LF, so the fragment is the first line alone.
    const Passage p = buildPassage(QStringLiteral("кот\r\nпёс"), 0, 1, nullptr, {nullptr, nullptr, nullptr}, words);
    EXPECT_EQ(p.fragment, QStringLiteral("кот"));
    EXPECT_TRUE(p.spans.empty());
    for (const QStringList &list : p.matches) EXPECT_TRUE(list.isEmpty());
}

TEST_F(FragmentTest, EmptyText) {
    setLists(QStringLiteral("кот"), QString(), QString());
    // An empty text gives an empty fragment and no spans, whatever the offset.
    const Passage p = build(QString(), 5, 100);
    EXPECT_EQ(p.fragment, QString());
    EXPECT_TRUE(p.spans.empty());
}

TEST_F(FragmentTest, ReducesOnlyTheWordsAskedFor) {
    common::SourceText t;
    t.setText(QStringLiteral("Кота коту пса кто"));
    // Only words 1 and 2 are reduced, the end being exclusive. Word 0 is left blank, and nothing
    // is added for word 3.
    reduceWords(t, &forms, 1, 3);
    EXPECT_EQ(t.normWords, QStringList({"", "кот", "пёс"}));
    // The second call rebuilds the whole list. The end of 99 is limited to the word count, and
    // without a dictionary the words are only lowercased.
    reduceWords(t, nullptr, 0, 99);
    EXPECT_EQ(t.normWords, QStringList({"кота", "коту", "пса", "кто"}));
}

// Reducing only the window's reach gives exactly what reducing every word of
// the document gives: a literal model on random texts.
TEST_F(FragmentTest, PartialReductionMatchesFullReduction) {
    // The lists include phrases of several lengths and phrases that share a first word, so the
    // model must pick the longest match at each position.
    setLists(QStringLiteral("кот\r\nрыжий кот бежит\r\nкот и"), QStringLiteral("пёс\r\nпёс и кот"),
             QStringLiteral("кто\r\nа"));
    const QStringList vocabulary = {"кот", "Кота", "коту", "пса", "псу", "кто", "рыжий", "бежит",
                                    "и", "а", "дом", "лес"};
    const QStringList gaps = {" ", " ", " ", ", ", "\r\n", "\r\n\r\n", " — "};
    std::mt19937 random(7);
    for (int round = 0; round < 200; ++round) {
        QString text;
        const int n = 1 + int(random() % 120);
        for (int i = 0; i < n; ++i)
            text += vocabulary[random() % vocabulary.size()] + gaps[random() % gaps.size()];
        const qint32 blockSize = 1 + qint32(random() % 20);
        // The offset may run up to two past the text's end, which exercises the past-every-word
        // case.
        const qint32 offset = qint32(random() % (text.size() + 3));

        common::SourceText full;
        full.setText(text);
        // The model reduces every word of the text: lowercase first, then the initial form.
        for (const QString &w : std::as_const(full.words)) full.normWords.append(forms.initialForm(platform::lower(w)));
        const qint32 k = WordOffsets(text).firstFrom(offset);
        std::array<QStringList, kMatchKinds> expected;
        // For each word of the window and each kind, the longest phrase that matches there (check
        // returns 0) adds one entry: that many words joined by single spaces.
        for (qint32 j = k; j < k + blockSize && j < full.wordCount; ++j) {
            for (int kind = 0; kind < kMatchKinds; ++kind) {
                qint32 longest = 0;
                for (qint32 phrase = 0; phrase < filters[kind].phraseCount; ++phrase)
                    if (filters[kind].check(full, j, phrase) == 0)
                        longest = std::max(longest, filters[kind].wordCountOf[phrase]);
                if (longest > 0) expected[kind].append(full.words.mid(j, longest).join(u' '));
            }
        }
        const Passage p = build(text, offset, blockSize);
        for (int kind = 0; kind < kMatchKinds; ++kind)
            ASSERT_EQ(p.matches[kind], expected[kind]) << round << " kind " << kind;
    }
}

// ---- control positions --------------------------------------------------

TEST_F(FragmentTest, ControlPositionsCountEveryBreakAsOne) {
    // The text holds CR LF, a lone CR, a no-break space, a lone LF and two CR LF in a row.
    const QString text = QStringLiteral("ab\r\ncd\rx\u00A0y\n\r\n\r\nz");
    // The control's own text: every CR LF, lone CR and lone LF is one break.
    QString control = text;
    // CR LF must become one break before the lone CR is replaced; in the other order each CR LF
    // would become two breaks.
    control.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    const ControlPositions map(text);
    for (qint32 i = 0; i < text.size(); ++i) {
        // An LF that follows a CR has no position of its own and maps to the position of its CR.
        if (text[i] == u'\n' && i > 0 && text[i - 1] == u'\r') {
            EXPECT_EQ(map(i), map(i - 1)) << i;  // between CR and LF: the break itself
            continue;
        }
        const QChar expected = text[i] == u'\r' ? QChar(u'\n') : text[i];
        EXPECT_EQ(control.at(map(i)), expected) << i;
    }
    // The text's end maps to the control's end, so every CR LF has shortened the count by exactly
    // one.
    EXPECT_EQ(map(qint32(text.size())), qint32(control.size()));
}

// ---- saving -------------------------------------------------------------

TEST_F(FragmentTest, SavedFragmentNames) {
    struct Case {
        const char *chosen;
        int filter;
        const char *saved;
    };
    // With filter 0, ".txt" is appended unless the name already ends with it in any letter case,
    // and ".text" does not count as that ending. With filter 1, the chosen name is kept as it is.
    const Case cases[] = {
        {"/d/frag", 0, "/d/frag.txt"},       {"/d/FRAG.TXT", 0, "/d/FRAG.TXT"},
        {"/d/frag.Txt", 0, "/d/frag.Txt"},   {"/d/frag.text", 0, "/d/frag.text.txt"},
        {"/d/frag", 1, "/d/frag"},           {"/d/frag.doc", 1, "/d/frag.doc"},
    };
    for (const Case &c : cases) EXPECT_EQ(fragmentFileName(c.chosen, c.filter), c.saved) << c.chosen;
}

TEST_F(FragmentTest, SavedFragmentBytes) {
    const QString fragment = QStringLiteral("\r\nбб бб");
    const QByteArray bb = QStringLiteral("бб бб").toUtf8();
    struct Case {
        int encoding;
        QByteArray bytes;
    };
    // Each case pairs an encoding index with its expected bytes, and every one ends with a CR LF
    // added after the last line. The explicit size of 20 keeps the embedded zero bytes.
    const Case cases[] = {
        {4, QByteArray("\xEF\xBB\xBF\r\n") + bb + "\r\n"},
        {0, QByteArray("\r\n\xE1\xE1 \xE1\xE1\r\n")},
        {1, QByteArray("\r\n?? ??\r\n")},
        {2, QByteArray("\xFF\xFE\r\0\n\0\x31\x04\x31\x04 \0\x31\x04\x31\x04\r\0\n\0", 20)},
        {3, QByteArray("\xFE\xFF\0\r\0\n\x04\x31\x04\x31\0 \x04\x31\x04\x31\0\r\0\n", 20)},
        {5, QByteArray("\r\n+BDEEMQ +BDEEMQ\r\n")},
    };
    for (const Case &c : cases) EXPECT_EQ(fragmentFileBytes(fragment, c.encoding), c.bytes) << c.encoding;
    // Lines end with CR LF whatever breaks the text had.
    EXPECT_EQ(fragmentFileBytes(QStringLiteral("a\nb\rc"), 4), QByteArray("\xEF\xBB\xBF" "a\r\nb\r\nc\r\n"));
    // An empty fragment gets no added break, so only the leading bytes of that encoding remain.
    EXPECT_EQ(fragmentFileBytes(QString(), 4), QByteArray("\xEF\xBB\xBF"));
}

// ---- the last converted document ------------------------------------------

TEST_F(FragmentTest, KeepsTheLastConvertedDocument) {
    // Each write replaces the document's bytes at the same path.
    const QString path = dir.filePath(QStringLiteral("a.txt"));
    const auto write = [&](const QByteArray &bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    write("one");
    int conversions = 0;
    QString error;
    // The converter counts its calls and returns the file's text along with whatever error is
    // current at that moment.
    const DocumentCache::Converter convert = [&](const QString &p) {
        ++conversions;
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return DocumentCache::Conversion{QString::fromUtf8(f.readAll()), error};
    };
    // Repair appends "!", so the output shows whether the option was on.
    const DocumentCache::Repair repair = [](const QString &t) { return t + "!"; };

    DocumentCache cache;
    bool converted = false;
    // The first call converts the document; a repeat for the same unchanged path and option reuses
    // the kept text and reports converted as false.
    EXPECT_EQ(cache.text(path, false, convert, repair, &converted).text, "one");
    EXPECT_TRUE(converted);
    EXPECT_EQ(cache.text(path, false, convert, repair, &converted).text, "one");
    EXPECT_FALSE(converted);
    EXPECT_EQ(conversions, 1);

    // The same path with a different repair option counts as a different request and converts
    // again.
    EXPECT_EQ(cache.text(path, true, convert, repair).text, "one!");  // the option changed
    EXPECT_EQ(conversions, 2);

    write("three");  // the document changed
    EXPECT_EQ(cache.text(path, true, convert, repair).text, "three!");
    EXPECT_EQ(conversions, 3);

    // A failed conversion passes its error through. The next call converts again, so the count
    // reaches 5: the failure was not kept.
    error = "Ошибка преобразования!";
    write("four");
    const DocumentCache::Conversion failed = cache.text(path, true, convert, repair);
    EXPECT_EQ(failed.error, error);
    error.clear();
    EXPECT_EQ(cache.text(path, true, convert, repair).text, "four!");  // a failure is not kept
    EXPECT_EQ(conversions, 5);

    // Clearing drops the kept text, so even an unchanged request converts again.
    cache.clear();
    cache.text(path, true, convert, repair);
    EXPECT_EQ(conversions, 6);
}

}  // namespace
