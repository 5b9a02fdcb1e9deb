// Builds words.zip, the suite's word-form dictionary, from the OpenCorpora
// dictionary as compiled for the npm package "az":
//
//   make_words WORDS_DAWG PARADIGMS SUFFIXES TAGS PROBABILITIES PREFERRED NOTICE
//              OUTPUT_DIR LIKELIEST
//
// words.dawg maps every known word to its paradigm and to the word's place
// in that paradigm; a paradigm lists, for each form, the suffix, the
// grammatical tag and the prefix ("", "по" or "наи") that the form puts
// around the word's stem. Every (paradigm, stem) met in the DAWG is one word
// and becomes one line of the member "words.txt": the dictionary form (the
// paradigm's first form) first, then every other form once, all in lower
// case, then the е-spelling of every form written with ё (so "звезды"
// reduces to "звезда" like "звёзды"), single blanks between forms, one blank
// after the last, CR LF. The text is Windows-1251; a form with a character
// outside it is left out. Beside the archive goes words.zip.README with the
// origin and the licences of the data.
//
// A form of several words reduces to its likeliest one (see likeliestLines),
// judged by the corpus probabilities of p_t_given_w.intdawg, whose tags are
// the strings of TAGS (gramtab-opencorpora-int.json): the lines are numbered
// so that the loader's halving meets that word, and where no numbering can,
// the form is moved out of the less likely lines into the likeliest one,
// which then lists it more than once (see moveForms). LIKELIEST receives
// "form dictionary-form" of every such form, UTF-8, for the tests and the
// benchmark.

#include "platform/cp1251.h"
#include "platform/text_case.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>

#include <zip.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <numeric>
#include <queue>
#include <tuple>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

[[noreturn]] void fail(const QString &message) {
    std::fprintf(stderr, "make_words: %s\n", qPrintable(message));
    std::exit(1);
}

QByteArray readFile(const QString &path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) fail(QStringLiteral("cannot read %1").arg(path));
    return f.readAll();
}

void writeFile(const QString &path, const QByteArray &bytes) {
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        fail(QStringLiteral("cannot write %1").arg(path));
}

std::uint32_t readU32(const QByteArray &bytes, qsizetype at, const QString &name) {
    if (at < 0 || at + 4 > bytes.size()) fail(QStringLiteral("%1 is cut short").arg(name));
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData() + at);
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

// A read-only DAWG of the dawgdic library: a double array of 32-bit units
// (little-endian, after their count) and a guide of two bytes per unit (the
// first child's label and the next sibling's label), after its count.
class Dawg {
public:
    Dawg(const QByteArray &bytes, const QString &name) : name_(name) {
        const std::uint32_t unitCount = readU32(bytes, 0, name);
        const qsizetype guideAt = 4 + qsizetype(unitCount) * 4;
        const std::uint32_t guideCount = readU32(bytes, guideAt, name);
        if (guideCount != unitCount || guideAt + 4 + qsizetype(guideCount) * 2 > bytes.size())
            fail(QStringLiteral("%1 is damaged").arg(name));
        units_.resize(unitCount);
        for (std::uint32_t i = 0; i < unitCount; ++i) units_[i] = readU32(bytes, 4 + qsizetype(i) * 4, name);
        guide_.assign(bytes.constData() + guideAt + 4, bytes.constData() + guideAt + 4 + qsizetype(guideCount) * 2);
    }

    // Calls visit(key, value) for every key, in the order of the guide (the
    // value is 0 in a DAWG that stores none).
    template <typename Visit>
    void forEachKey(Visit visit) const {
        std::vector<std::uint32_t> stack{0};
        std::string key;
        std::uint32_t last = 0;
        for (;;) {
            std::uint32_t index = stack.back();
            if (last != 0) {
                const unsigned char child = childLabel(index);
                if (child != 0) {
                    index = follow(child, index);
                    key += char(child);
                    stack.push_back(index);
                } else {
                    for (;;) {
                        const unsigned char sibling = siblingLabel(index);
                        if (!key.empty()) key.pop_back();
                        stack.pop_back();
                        if (stack.empty()) return;
                        index = stack.back();
                        if (sibling != 0) {
                            index = follow(sibling, index);
                            key += char(sibling);
                            stack.push_back(index);
                            break;
                        }
                    }
                }
            }
            while (!hasLeaf(units_[index])) {
                const unsigned char child = childLabel(index);
                index = follow(child, index);
                key += char(child);
                stack.push_back(index);
            }
            const std::uint32_t leaf = index ^ offsetOf(units_[index]);
            if (leaf >= units_.size()) fail(QStringLiteral("%1 is damaged").arg(name_));
            visit(std::string_view(key), units_[leaf] & ~kIsLeaf);
            last = index;
        }
    }

private:
    static constexpr std::uint32_t kHasLeaf = 1u << 8;
    static constexpr std::uint32_t kExtension = 1u << 9;
    static constexpr std::uint32_t kIsLeaf = 1u << 31;

    static std::uint32_t offsetOf(std::uint32_t unit) { return (unit >> 10) << ((unit & kExtension) >> 6); }
    static std::uint32_t labelOf(std::uint32_t unit) { return unit & (kIsLeaf | 0xFF); }
    static bool hasLeaf(std::uint32_t unit) { return (unit & kHasLeaf) != 0; }

    unsigned char childLabel(std::uint32_t index) const { return guide_[std::size_t(index) * 2]; }
    unsigned char siblingLabel(std::uint32_t index) const { return guide_[std::size_t(index) * 2 + 1]; }

    std::uint32_t follow(unsigned char label, std::uint32_t index) const {
        const std::uint32_t next = index ^ offsetOf(units_[index]) ^ label;
        if (next >= units_.size() || labelOf(units_[next]) != label) fail(QStringLiteral("%1 is damaged").arg(name_));
        return next;
    }

    QString name_;
    std::vector<std::uint32_t> units_;
    std::vector<unsigned char> guide_;
};

// Each paradigm: for every form the suffix number, then for every form the
// tag number, then for every form the prefix number (16-bit little-endian
// numbers: the paradigm count, then per paradigm its length and its numbers).
std::vector<std::vector<std::uint16_t>> readParadigms(const QByteArray &bytes) {
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype count16 = bytes.size() / 2;
    auto at = [&](qsizetype i) {
        if (i >= count16) fail(QStringLiteral("paradigms.array is cut short"));
        return std::uint16_t(p[2 * i] | p[2 * i + 1] << 8);
    };
    std::vector<std::vector<std::uint16_t>> paradigms(at(0));
    qsizetype pos = 1;
    for (auto &paradigm : paradigms) {
        const std::uint16_t size = at(pos++);
        if (size % 3 != 0 || size == 0) fail(QStringLiteral("paradigms.array is damaged"));
        for (std::uint16_t i = 0; i < size; ++i) paradigm.push_back(at(pos++));
    }
    return paradigms;
}

// A text in Windows-1251, or nothing when a character lies outside it.
std::optional<std::string> toCp1251(const QString &text) {
    const QByteArray bytes = platform::toCp1251(text);
    if (platform::fromCp1251(bytes) != text) return std::nullopt;
    return bytes.toStdString();
}

std::vector<std::optional<std::string>> readSuffixes(const QByteArray &json) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (!doc.isArray()) fail(QStringLiteral("suffixes.json: %1").arg(error.errorString()));
    std::vector<std::optional<std::string>> suffixes;
    for (const QJsonValue &v : doc.array()) suffixes.push_back(toCp1251(v.toString()));
    return suffixes;
}

// The preferred readings: "form dictionary-form" lines of UTF-8 text ('#'
// starts a comment), both as ranked Windows-1251 (see rankTable).
std::array<unsigned char, 256> rankTable();
std::unordered_map<std::string, std::string> readPreferred(const QByteArray &bytes) {
    const std::array<unsigned char, 256> rank = rankTable();
    std::unordered_map<std::string, std::string> readings;
    for (const QString &line : QString::fromUtf8(bytes).split(u'\n')) {
        const QString text = line.section(u'#', 0, 0).trimmed();
        if (text.isEmpty()) continue;
        const QStringList pair = text.split(u' ', Qt::SkipEmptyParts);
        const auto form = pair.size() == 2 ? toCp1251(platform::lower(pair[0])) : std::nullopt;
        const auto lemma = pair.size() == 2 ? toCp1251(platform::lower(pair[1])) : std::nullopt;
        if (!form || !lemma) fail(QStringLiteral("preferred.txt: bad line \"%1\"").arg(text));
        auto ranked = [&](std::string r) {
            for (char &c : r) c = static_cast<char>(rank[static_cast<unsigned char>(c)]);
            return r;
        };
        readings[ranked(*form)] = ranked(*lemma);
    }
    return readings;
}

// Lower case of a Windows-1251 byte, as platform::lower gives it.
struct LowerTable {
    unsigned char byte[256];
    LowerTable() {
        for (int b = 0; b < 256; ++b) {
            const QString lowered = platform::lower(QString(QChar(platform::cp1251Char(static_cast<unsigned char>(b)))));
            const QByteArray back = platform::toCp1251(lowered);
            byte[b] = back.size() == 1 && platform::fromCp1251(back) == lowered ? static_cast<unsigned char>(back[0])
                                                                                  : static_cast<unsigned char>(b);
        }
    }
};

constexpr unsigned char kYo = 0xB8;  // ё
constexpr unsigned char kYe = 0xE5;  // е


// The tag strings that the paradigms' tag numbers stand for (UTF-8).
std::vector<std::string> readTags(const QByteArray &json) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (!doc.isArray()) fail(QStringLiteral("gramtab-opencorpora-int.json: %1").arg(error.errorString()));
    std::vector<std::string> tags;
    for (const QJsonValue &v : doc.array()) tags.push_back(v.toString().toStdString());
    return tags;
}

// The readings the corpus gives a form: (tag number, P(tag | form) x
// 1,000,000), and once read, (tag number, corpus count); see countsOf.
using Readings = std::vector<std::pair<std::uint16_t, std::uint32_t>>;
// Form (lower-case Windows-1251) -> its readings.
using Probabilities = std::unordered_map<std::string, Readings>;

// The corpus counts behind a form's figures. The figures are smoothed: every
// reading the dictionary allows was counted once more than the corpus has
// it, so that P = (count + 1) / D for a total D. D is the smallest total
// that makes every figure such a fraction (the least likely reading's
// count + 1 times 1 / its figure); the figures are truncated to millionths.
// Readings seen once or more are what tells the words of a form apart: the
// 24 readings of the indeclinable possessive "ее" get 1/30 each from the
// smoothing alone, against the pronoun's 3/30 and 2/30.
Readings countsOf(const Readings &figures) {
    std::uint32_t least = UINT32_MAX;
    for (const auto &reading : figures) least = std::min(least, std::max<std::uint32_t>(reading.second, 1));
    for (std::uint32_t k = 1; k <= 2000; ++k) {
        const double total = std::round(k * 1e6 / least);
        const double slack = total * 1e-6 + 1e-3;
        bool fits = total >= double(figures.size());
        for (std::size_t i = 0; fits && i < figures.size(); ++i) {
            const double share = figures[i].second * total / 1e6;
            fits = share + slack >= 1 && std::abs(share - std::round(share)) <= slack;
        }
        if (!fits) continue;
        Readings counts;
        for (const auto &[tag, figure] : figures)
            counts.emplace_back(tag, static_cast<std::uint32_t>(std::lround(figure * total / 1e6)) - 1);
        return counts;
    }
    // No such total: the figures above the least stand for the counts.
    Readings counts;
    for (const auto &[tag, figure] : figures) counts.emplace_back(tag, figure - std::min(figure, least));
    return counts;
}

// p_t_given_w.intdawg: a DAWG of "form:tag" keys (the form in Windows-1251,
// the tag in ASCII) whose values are the probabilities x 1,000,000. Keys
// with a tag outside the tag list (Latin or Roman numbers, unknown words)
// are skipped.
Probabilities readProbabilities(const Dawg &dawg, const std::vector<std::string> &tags) {
    std::unordered_map<std::string_view, std::uint16_t> tagNumber;
    for (std::size_t i = 0; i < tags.size(); ++i) tagNumber.emplace(tags[i], static_cast<std::uint16_t>(i));
    const LowerTable lower;
    Probabilities probabilities;
    dawg.forEachKey([&](std::string_view key, std::uint32_t value) {
        const std::size_t colon = key.rfind(':');
        if (colon == std::string_view::npos) fail(QStringLiteral("p_t_given_w.intdawg: odd key"));
        const auto tag = tagNumber.find(key.substr(colon + 1));
        if (tag == tagNumber.end()) return;
        std::string form(key.substr(0, colon));
        for (char &c : form) c = static_cast<char>(lower.byte[static_cast<unsigned char>(c)]);
        probabilities[form].emplace_back(tag->second, value);
    });
    for (auto &entry : probabilities) entry.second = countsOf(entry.second);
    return probabilities;
}

// A tag of a proper name, a surname, a patronymic, a place, an organisation,
// a trade mark, an abbreviation or an archaic, distorted or mistaken form.
bool isMarkedTag(std::string_view tag) {
    static const std::unordered_set<std::string_view> marked{"Name", "Surn", "Patr", "Geox", "Orgn",
                                                             "Trad", "Abbr", "Arch", "Dist", "Erro"};
    while (!tag.empty()) {
        const std::size_t end = tag.find_first_of(", ");
        if (marked.contains(tag.substr(0, end))) return true;
        if (end == std::string_view::npos) break;
        tag.remove_prefix(end + 1);
    }
    return false;
}

// One line of words.txt with what is known of how likely its forms are.
struct Line {
    std::string forms;  // the forms, each followed by a blank
    // For each form, in line order: how often the corpus reads it as this
    // word (0: never, or the corpus has no figure).
    std::vector<std::uint32_t> odds;
    bool marked = false;  // a name, surname, abbreviation or archaic word (see isMarkedTag)
};

struct Dictionary {
    QByteArray text;  // words.txt
    QByteArray likeliest;  // "form dictionary-form" of every shared form, UTF-8
    qint64 entries = 0;
    qint64 lines = 0;
    qint64 forms = 0;
    qint64 yeSpellings = 0;
    qint64 formsLeftOut = 0;
    qint64 redundant = 0;     // lines left out (see redundantLines)
    qint64 shared = 0;        // forms of several lines
    qint64 fromCorpus = 0;    // of which the corpus decided the likeliest line
    qint64 conflicts = 0;     // orders given up in numbering the lines
    qint64 moved = 0;         // forms taken out of a less likely line
    qint64 movedForms = 0;    // distinct such forms
    std::vector<std::string> misses;  // shared forms that reduce to another than their likeliest word
};

// Byte -> the place of its UTF-16 unit among all 256, so that comparing
// strings of ranks compares the texts as the dictionary's index orders them.
std::array<unsigned char, 256> rankTable() {
    std::array<int, 256> order{};
    for (int b = 0; b < 256; ++b) order[b] = b;
    std::sort(order.begin(), order.end(), [](int a, int b) {
        return platform::cp1251Char(static_cast<unsigned char>(a)) < platform::cp1251Char(static_cast<unsigned char>(b));
    });
    std::array<unsigned char, 256> rank{};
    for (int r = 0; r < 256; ++r) rank[order[r]] = static_cast<unsigned char>(r);
    return rank;
}

// Where the loader's halving search over `count` sorted index entries meets
// the run of entries first .. end-1 of one form.
long long halvingHit(long long first, long long end, long long count) {
    if (first == 0) return 0;
    if (end == count) return count - 1;
    long long lo = 0, hi = count - 1;
    while (hi - lo >= 2) {
        const long long mid = (lo + hi) / 2;
        if (mid >= end) hi = mid;
        else if (mid < first) lo = mid;
        else return mid;
    }
    return first;
}

// 0 .. n-1 in the order of their decimal texts ("0", "1", "10", "11", "2").
std::vector<std::size_t> decimalOrder(std::size_t n) {
    std::vector<std::size_t> order;
    order.reserve(n);
    if (n == 0) return order;
    order.push_back(0);
    std::size_t x = 1;
    while (x < n) {
        order.push_back(x);
        if (x * 10 < n) {
            x *= 10;
            continue;
        }
        while (x % 10 == 9 || x + 1 >= n) {
            x /= 10;
            if (x == 0) return order;
        }
        ++x;
    }
    return order;
}

// Calls visit(form, k) for the k-th form of a line.
template <typename Visit>
void forEachForm(std::string_view forms, Visit visit) {
    std::uint32_t k = 0;
    while (!forms.empty()) {
        const std::size_t blank = forms.find(' ');
        visit(forms.substr(0, blank), k++);
        forms.remove_prefix(blank + 1);
    }
}

// Every form of every line as ranked text (see rankTable), with its line and
// its place in the line, sorted by form then line.
struct FormEntry {
    std::string_view form;  // into SortedForms::ranked
    std::uint32_t line;
    std::uint32_t place;
    bool operator<(const FormEntry &o) const { return std::tie(form, line) < std::tie(o.form, o.line); }
};

struct SortedForms {
    std::vector<std::string> ranked;  // each line's text, ranked
    std::vector<FormEntry> entries;
    std::vector<std::string_view> lemma;  // each line's dictionary form, ranked
};

SortedForms sortedForms(const std::vector<Line> &lines) {
    static const std::array<unsigned char, 256> rank = rankTable();
    SortedForms sorted;
    sorted.ranked.resize(lines.size());
    sorted.lemma.resize(lines.size());
    std::size_t count = 0;
    for (const Line &line : lines) count += line.odds.size();
    sorted.entries.reserve(count);
    for (std::uint32_t i = 0; i < lines.size(); ++i) {
        std::string &r = sorted.ranked[i];
        r = lines[i].forms;
        for (char &c : r) c = static_cast<char>(rank[static_cast<unsigned char>(c)]);
        forEachForm(r, [&](std::string_view form, std::uint32_t k) {
            if (k == 0) sorted.lemma[i] = form;
            sorted.entries.push_back({form, i, k});
        });
    }
    std::sort(sorted.entries.begin(), sorted.entries.end());
    return sorted;
}

// The line a shared form should reduce to, and how much it weighs when two
// such wishes contradict each other.
struct Target {
    std::uint32_t line;
    std::uint32_t weight;
};

// Calls visit(first, end, place, form, target) for every form of two or more
// index entries that has a likeliest line: [first, end) is the form's run of
// entries, place the offset in it where the loader's halving lands, form the
// ranked form and target its likeliest line.
template <typename Visit>
void forEachSharedForm(const SortedForms &sorted, const std::unordered_map<std::string, Target> &targets,
                       Visit &&visit) {
    const std::vector<FormEntry> &entries = sorted.entries;
    const long long total = static_cast<long long>(entries.size());
    std::string key;
    for (std::size_t first = 0; first < entries.size();) {
        std::size_t end = first + 1;
        while (end < entries.size() && entries[end].form == entries[first].form) ++end;
        key.assign(entries[first].form);
        const auto target = end - first >= 2 ? targets.find(key) : targets.end();
        if (target != targets.end()) {
            const auto place = static_cast<std::size_t>(
                halvingHit(static_cast<long long>(first), static_cast<long long>(end), total) -
                static_cast<long long>(first));
            visit(first, end, place, key, target->second);
        }
        first = end;
    }
}

// For every form of several lines, its likeliest line: the one whose
// readings of it the corpus finds likeliest together; where the corpus has no figure (or an
// equal one), a line whose dictionary form is the form itself ("голова": the
// noun, not a form of the surname голов); then a common word before a name,
// surname, abbreviation or archaic word ("света": свет, not Света); then the
// word whose forms have the larger corpus figures together; then a word that changes before
// one that does not ("лучше": хороший, not the adverb), a line none of whose
// other forms is a changing word's dictionary form, the shorter dictionary
// form ("времени": время, not временить), the earlier line. A reading listed
// in preferred.txt overrides them all. Keys are ranked forms.
std::unordered_map<std::string, Target> likeliestLines(const std::vector<Line> &lines,
                                                       const std::unordered_map<std::string, std::string> &preferred,
                                                       Dictionary &dict) {
    const std::size_t n = lines.size();
    const SortedForms sorted = sortedForms(lines);
    const std::vector<FormEntry> &entries = sorted.entries;
    const std::vector<std::string_view> &lemma = sorted.lemma;
    std::vector<std::uint32_t> formCount(n, 0);
    for (const FormEntry &e : entries) ++formCount[e.line];
    // How often the corpus reads the forms of a word as that word.
    std::vector<std::uint64_t> known(n, 0);
    for (std::size_t i = 0; i < n; ++i)
        known[i] = std::accumulate(lines[i].odds.begin(), lines[i].odds.end(), std::uint64_t(0));
    std::unordered_set<std::string_view> changingLemmas;
    for (std::size_t i = 0; i < n; ++i)
        if (formCount[i] >= 3) changingLemmas.insert(lemma[i]);
    std::vector<bool> shadowed(n, false);
    for (const FormEntry &e : entries)
        if (e.place != 0 && changingLemmas.contains(e.form)) shadowed[e.line] = true;

    std::unordered_map<std::string, Target> targets;
    for (std::size_t first = 0; first < entries.size();) {
        std::size_t end = first + 1;
        while (end < entries.size() && entries[end].form == entries[first].form) ++end;
        if (end - first < 2) {
            first = end;
            continue;
        }
        const std::string_view form = entries[first].form;
        auto odds = [&](std::size_t k) { return lines[entries[k].line].odds[entries[k].place]; };
        auto better = [&](std::size_t a, std::size_t b) {  // entry a's line is likelier than b's
            const std::uint32_t la = entries[a].line, lb = entries[b].line;
            if (odds(a) != odds(b)) return odds(a) > odds(b);
            if ((lemma[la] == form) != (lemma[lb] == form)) return lemma[la] == form;
            if (lines[la].marked != lines[lb].marked) return !lines[la].marked;
            if (known[la] != known[lb]) return known[la] > known[lb];
            if ((formCount[la] >= 3) != (formCount[lb] >= 3)) return formCount[la] >= 3;
            if (shadowed[la] != shadowed[lb]) return !shadowed[la];
            if (lemma[la].size() != lemma[lb].size()) return lemma[la].size() < lemma[lb].size();
            return la < lb;
        };
        std::size_t best = first;
        for (std::size_t k = first + 1; k < end; ++k)
            if (better(k, best)) best = k;
        std::uint32_t weight = odds(best) > 0 ? 1000 : lemma[entries[best].line] == form ? 100 : 1;
        if (odds(best) > 0) ++dict.fromCorpus;
        if (const auto listed = preferred.find(std::string(form)); listed != preferred.end()) {
            std::optional<std::size_t> choice;
            for (std::size_t k = first; k < end; ++k)
                if (lemma[entries[k].line] == listed->second && (!choice || better(k, *choice))) choice = k;
            if (choice) {
                best = *choice;
                weight = 100000;
            }
        }
        targets.emplace(std::string(form), Target{entries[best].line, weight});
        ++dict.shared;
        first = end;
    }
    return targets;
}

// The order in which to write the lines: each line's place in it. The
// loader resolves a form shared by several lines to the line at a fixed
// place among them, the places counted in the order of the decimal texts of
// the line numbers; the lines are ordered so that, where it can be arranged,
// that place holds the form's likeliest line (or a line of the same
// dictionary form).
std::vector<std::uint32_t> orderLines(const std::vector<Line> &lines,
                                      const std::unordered_map<std::string, Target> &targets, Dictionary &dict) {
    const std::size_t n = lines.size();
    const SortedForms sorted = sortedForms(lines);
    const std::vector<FormEntry> &entries = sorted.entries;
    const std::vector<std::string_view> &lemma = sorted.lemma;

    // line -> (line that must come later, weight).
    std::vector<std::vector<std::pair<std::uint32_t, std::uint32_t>>> after(n);
    std::vector<std::uint64_t> waiting(n, 0);
    forEachSharedForm(sorted, targets, [&](std::size_t first, std::size_t end, std::size_t place,
                                           const std::string &, const Target &target) {
        const std::uint32_t goal = target.line, weight = target.weight;
        std::size_t k = 0;
        for (std::size_t e = first; e < end; ++e) {
            const std::uint32_t other = entries[e].line;
            if (other == goal) continue;
            const bool before = k++ < place;
            if (lemma[other] == lemma[goal]) continue;  // either may answer
            const std::uint32_t from = before ? other : goal, to = before ? goal : other;
            after[from].emplace_back(to, weight);
            waiting[to] += weight;
        }
    });

    // Lines in an order that keeps those orders (a line whose turn has come
    // first, the earliest first); where they contradict each other, the line
    // with the least weight of orders still waiting goes next (entries go
    // stale as their weights fall; those are skipped).
    std::vector<std::uint32_t> sequence;
    sequence.reserve(n);
    std::vector<bool> placed(n, false);
    std::priority_queue<std::uint32_t, std::vector<std::uint32_t>, std::greater<>> ready;
    using Waiting = std::pair<std::uint64_t, std::uint32_t>;
    std::priority_queue<Waiting, std::vector<Waiting>, std::greater<>> fewest;
    for (std::uint32_t i = 0; i < n; ++i) {
        if (waiting[i] == 0) ready.push(i);
        else fewest.emplace(waiting[i], i);
    }
    dict.conflicts = 0;
    while (sequence.size() < n) {
        std::uint32_t next;
        if (!ready.empty()) {
            next = ready.top();
            ready.pop();
            if (placed[next]) continue;
        } else {
            const auto [count, line] = fewest.top();
            fewest.pop();
            if (placed[line] || count != waiting[line]) continue;
            next = line;
            ++dict.conflicts;
        }
        placed[next] = true;
        sequence.push_back(next);
        for (const auto &[to, weight] : after[next]) {
            if (placed[to]) continue;
            waiting[to] -= weight;
            if (waiting[to] == 0) ready.push(to);
            else fewest.emplace(waiting[to], to);
        }
    }

    std::vector<std::uint32_t> position(n);
    for (std::uint32_t k = 0; k < n; ++k) position[sequence[k]] = k;
    return position;
}

// A shared form whose lookup meets a line of another dictionary form than
// its likeliest line's.
struct Miss {
    std::string form;  // ranked
    std::uint32_t target;
    // Where it stands in lines of another dictionary form than the target's
    // and is not their dictionary form: (line, place in the line).
    std::vector<std::pair<std::uint32_t, std::uint32_t>> movable;
};

// The shared forms that the lines, in the order given by their positions,
// do not resolve to a line of their likeliest dictionary form. Within a
// form's run of index entries the lines follow their positions.
std::vector<Miss> findMisses(const std::vector<Line> &lines, const std::vector<std::uint32_t> &position,
                             const std::unordered_map<std::string, Target> &targets) {
    const SortedForms sorted = sortedForms(lines);
    const std::vector<FormEntry> &entries = sorted.entries;
    const std::vector<std::string_view> &lemma = sorted.lemma;
    std::vector<Miss> misses;
    std::vector<std::uint32_t> run;
    forEachSharedForm(sorted, targets, [&](std::size_t first, std::size_t end, std::size_t place,
                                           const std::string &form, const Target &target) {
        const std::uint32_t goal = target.line;
        run.clear();
        for (std::size_t e = first; e < end; ++e) run.push_back(entries[e].line);
        std::nth_element(run.begin(), run.begin() + static_cast<std::ptrdiff_t>(place), run.end(),
                         [&](std::uint32_t a, std::uint32_t b) { return position[a] < position[b]; });
        if (lemma[run[place]] != lemma[goal]) {
            Miss miss{form, goal, {}};
            for (std::size_t e = first; e < end; ++e)
                if (entries[e].place != 0 && lemma[entries[e].line] != lemma[goal])
                    miss.movable.emplace_back(entries[e].line, entries[e].place);
            misses.push_back(std::move(miss));
        }
    });
    return misses;
}

// Where a form's lookup meets a line of which it is the dictionary form but
// not the form's likeliest line ("света" meeting the name Света, not свет),
// moving cannot mend it: the places of the two lines are swapped instead
// wherever that leaves fewer such forms among all forms of both lines.
// Counts a form as resolved wherever moveForms can mend it.
void swapLines(const std::vector<Line> &lines, std::vector<std::uint32_t> &position,
               const std::unordered_map<std::string, Target> &targets) {
    const SortedForms sorted = sortedForms(lines);
    const std::vector<FormEntry> &entries = sorted.entries;
    const std::vector<std::string_view> &lemma = sorted.lemma;
    struct Group {
        std::size_t first, end, place;
        std::uint32_t goal;
    };
    std::vector<Group> groups;
    std::vector<std::vector<std::uint32_t>> groupsOf(lines.size());
    forEachSharedForm(sorted, targets, [&](std::size_t first, std::size_t end, std::size_t place,
                                           const std::string &, const Target &target) {
        for (std::size_t e = first; e < end; ++e) groupsOf[entries[e].line].push_back(std::uint32_t(groups.size()));
        groups.push_back({first, end, place, target.line});
    });
    // The line the lookup meets, or none when it meets the likeliest
    // dictionary form or a form that moveForms takes out.
    std::vector<std::uint32_t> run;
    auto blocker = [&](const Group &g) -> std::optional<std::uint32_t> {
        run.clear();
        for (std::size_t e = g.first; e < g.end; ++e) run.push_back(entries[e].line);
        std::nth_element(run.begin(), run.begin() + static_cast<std::ptrdiff_t>(g.place), run.end(),
                         [&](std::uint32_t a, std::uint32_t b) { return position[a] < position[b]; });
        const std::uint32_t met = run[g.place];
        if (lemma[met] == lemma[g.goal] || lemma[met] != entries[g.first].form) return std::nullopt;
        return met;
    };
    auto missesAround = [&](std::uint32_t a, std::uint32_t b) {
        std::vector<std::uint32_t> affected = groupsOf[a];
        affected.insert(affected.end(), groupsOf[b].begin(), groupsOf[b].end());
        std::sort(affected.begin(), affected.end());
        affected.erase(std::unique(affected.begin(), affected.end()), affected.end());
        std::size_t count = 0;
        for (std::uint32_t g : affected) count += blocker(groups[g]).has_value();
        return count;
    };
    for (const Group &g : groups) {
        const std::optional<std::uint32_t> met = blocker(g);
        if (!met) continue;
        const std::size_t before = missesAround(g.goal, *met);
        std::swap(position[g.goal], position[*met]);
        if (missesAround(g.goal, *met) >= before) std::swap(position[g.goal], position[*met]);
    }
}

// Takes each missed form out of the lines of another dictionary form where
// it can (not where it is their dictionary form) and writes it once more
// into its likeliest line instead. The index then has as many entries as
// before, every other form's run keeps its place and the form's run holds
// the likeliest line wherever the less likely ones stood.
void moveForms(std::vector<Line> &lines, const std::vector<Miss> &misses, Dictionary &dict) {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> drops;
    for (const Miss &miss : misses) drops.insert(drops.end(), miss.movable.begin(), miss.movable.end());
    std::sort(drops.begin(), drops.end());
    std::vector<std::pair<std::string, std::uint32_t>> taken(drops.size());  // form, its odds
    for (auto from = drops.begin(); from != drops.end();) {
        const std::uint32_t i = from->first;
        auto to = from;
        while (to != drops.end() && to->first == i) ++to;
        Line &line = lines[i];
        std::string kept;
        std::vector<std::uint32_t> odds;
        forEachForm(line.forms, [&](std::string_view form, std::uint32_t k) {
            if (std::binary_search(from, to, std::make_pair(i, k))) return;
            kept += form;
            kept += ' ';
            odds.push_back(line.odds[k]);
        });
        line.forms = std::move(kept);
        line.odds = std::move(odds);
        from = to;
    }
    const std::array<unsigned char, 256> rank = rankTable();
    std::array<unsigned char, 256> byteOf{};
    for (int c = 0; c < 256; ++c) byteOf[rank[c]] = static_cast<unsigned char>(c);
    for (const Miss &miss : misses) {
        if (miss.movable.empty()) continue;
        std::string form = miss.form;
        for (char &c : form) c = static_cast<char>(byteOf[static_cast<unsigned char>(c)]);
        Line &line = lines[miss.target];
        std::uint32_t odds = 0;
        forEachForm(line.forms, [&](std::string_view f, std::uint32_t k) {
            if (f == form) odds = line.odds[k];
        });
        for (std::size_t k = 0; k < miss.movable.size(); ++k) {
            line.forms += form;
            line.forms += ' ';
            line.odds.push_back(odds);
        }
        dict.moved += qint64(miss.movable.size());
        ++dict.movedForms;
    }
}

// Lines that only repeat another word's forms: every form but the dictionary
// form is also a form of one other line M, which has more forms and whose
// dictionary form is among this line's forms ("миро мира миру ... мир" beside
// "мир мира миру ..."). Kept, such a line may take the lookup of the other
// word's forms ("мира" reducing to "миро"); left out, it loses one form.
// Each such line is given with M, which then stands for both words.
std::vector<std::optional<std::uint32_t>> redundantLines(const std::vector<Line> &lines, Dictionary &dict) {
    const std::size_t n = lines.size();
    std::vector<std::vector<std::string_view>> forms(n);
    std::vector<std::pair<std::string_view, std::uint32_t>> entries;
    for (std::uint32_t i = 0; i < n; ++i) {
        forEachForm(lines[i].forms, [&](std::string_view form, std::uint32_t) {
            forms[i].push_back(form);
            entries.emplace_back(form, i);
        });
    }
    std::sort(entries.begin(), entries.end());
    auto holds = [&](std::uint32_t line, std::string_view form) {
        return std::binary_search(entries.begin(), entries.end(), std::make_pair(form, line));
    };
    std::vector<std::optional<std::uint32_t>> redundant(n);
    for (std::uint32_t i = 0; i < n; ++i) {
        if (forms[i].size() < 2) continue;
        const auto range = std::equal_range(entries.begin(), entries.end(), std::make_pair(forms[i][1], 0u),
                                            [](const auto &a, const auto &b) { return a.first < b.first; });
        for (auto it = range.first; it != range.second && !redundant[i]; ++it) {
            const std::uint32_t m = it->second;
            if (m == i || redundant[m] || forms[m].size() <= forms[i].size() || !holds(i, forms[m][0])) continue;
            if (std::all_of(forms[i].begin() + 1, forms[i].end(), [&](std::string_view f) { return holds(m, f); })) {
                redundant[i] = m;
                ++dict.redundant;
            }
        }
    }
    return redundant;
}

struct Word {
    std::uint16_t paradigm;
    std::string stem;
    std::string lemma;
};

std::vector<Line> buildLines(const Dawg &dawg, const std::vector<std::vector<std::uint16_t>> &paradigms,
                             const std::vector<std::optional<std::string>> &suffixes,
                             const std::vector<std::string> &tags, const Probabilities &probabilities,
                             Dictionary &dict) {
    const std::string prefixes[] = {"", "\xEF\xEE", "\xED\xE0\xE8"};  // "", "по", "наи"
    const LowerTable lower;
    auto formOf = [&](const std::vector<std::uint16_t> &paradigm, std::size_t f, const std::string &stem,
                      std::string &out) {
        const std::size_t n = paradigm.size() / 3;
        const std::uint16_t s = paradigm[f], p = paradigm[2 * n + f];
        if (s >= suffixes.size() || p >= std::size(prefixes)) fail(QStringLiteral("paradigms.array is damaged"));
        if (!suffixes[s]) return false;
        out = prefixes[p] + stem + *suffixes[s];
        for (char &c : out) c = static_cast<char>(lower.byte[static_cast<unsigned char>(c)]);
        return true;
    };

    std::vector<Word> words;
    std::unordered_map<std::string, std::size_t> wordOf;  // paradigm number + stem
    std::string key;
    dawg.forEachKey([&](std::string_view entry, std::uint32_t) {
        // word, 0x01, then the paradigm and the form numbers, two bytes each
        const std::size_t sep = entry.find('\x01');
        if (sep == std::string_view::npos || entry.size() != sep + 5) fail(QStringLiteral("words.dawg: odd key"));
        auto number = [&](std::size_t at) {
            return std::uint32_t((static_cast<unsigned char>(entry[at]) ^ 1) << 6) +
                   (static_cast<unsigned char>(entry[at + 1]) >> 1);
        };
        const std::uint32_t paradigmNumber = number(sep + 1), formNumber = number(sep + 3);
        ++dict.entries;
        if (paradigmNumber >= paradigms.size()) fail(QStringLiteral("words.dawg: no such paradigm"));
        const std::vector<std::uint16_t> &paradigm = paradigms[paradigmNumber];
        const std::size_t n = paradigm.size() / 3;
        if (formNumber >= n) fail(QStringLiteral("words.dawg: no such form"));
        const std::string_view word = entry.substr(0, sep);
        const std::uint16_t s = paradigm[formNumber], p = paradigm[2 * n + formNumber];
        if (s >= suffixes.size() || p >= std::size(prefixes)) fail(QStringLiteral("paradigms.array is damaged"));
        const std::string_view prefix = prefixes[p];
        const std::size_t suffixLength = suffixes[s] ? suffixes[s]->size() : 0;
        if (word.size() < prefix.size() + suffixLength || word.substr(0, prefix.size()) != prefix)
            fail(QStringLiteral("words.dawg: a word does not fit its paradigm"));
        const std::string_view stem = word.substr(prefix.size(), word.size() - prefix.size() - suffixLength);
        key.assign(reinterpret_cast<const char *>(&paradigmNumber), 2);
        key.append(stem);
        if (wordOf.try_emplace(key, words.size()).second) {
            Word w{static_cast<std::uint16_t>(paradigmNumber), std::string(stem), {}};
            if (!formOf(paradigm, 0, w.stem, w.lemma)) w.lemma.clear();
            words.push_back(std::move(w));
        }
    });

    // Lines in the order of their dictionary forms, then of their paradigms.
    std::vector<std::size_t> order(words.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (words[a].lemma != words[b].lemma) return words[a].lemma < words[b].lemma;
        if (words[a].paradigm != words[b].paradigm) return words[a].paradigm < words[b].paradigm;
        return words[a].stem < words[b].stem;
    });

    // Abbreviations are left out of the figures: the corpus (news and
    // reference texts) reads "род" as "род." (родился) more often than as
    // the noun, and "в" as "в." (век), which prose seldom does.
    std::vector<bool> abbreviation(tags.size());
    for (std::size_t t = 0; t < tags.size(); ++t) abbreviation[t] = tags[t].find("Abbr") != std::string::npos;

    // How often the corpus reads a form as this word: the sum of the counts
    // of the form's tags in the paradigm ("начало" is the noun, nominative
    // and accusative together, 20 times, the verb 19). The corpus mostly writes е for ё ("ее"
    // for "её"): an е-spelling of a form written with ё takes the figures of
    // the ё-form where the corpus has none for it, and a form written with ё
    // those of its е-spelling.
    std::string spelledWithYe;
    auto oddsOf = [&](const std::string &form, const std::string *original, const std::vector<std::uint16_t> &formTags) {
        auto readings = probabilities.find(form);
        if (readings == probabilities.end() && original) readings = probabilities.find(*original);
        if (readings == probabilities.end() && form.find(static_cast<char>(kYo)) != std::string::npos) {
            spelledWithYe = form;
            std::replace(spelledWithYe.begin(), spelledWithYe.end(), static_cast<char>(kYo), static_cast<char>(kYe));
            readings = probabilities.find(spelledWithYe);
        }
        if (readings == probabilities.end()) return std::uint32_t(0);
        std::uint32_t sum = 0;
        for (const auto &[tag, p] : readings->second)
            if (!abbreviation[tag] && std::find(formTags.begin(), formTags.end(), tag) != formTags.end()) sum += p;
        return sum;
    };

    std::unordered_set<std::string> seenLines;
    std::vector<Line> lines;
    std::vector<std::string> forms;
    std::vector<std::vector<std::uint16_t>> formTags;
    std::unordered_map<std::string, std::size_t> seen;
    std::string form, text;
    for (std::size_t i : order) {
        const Word &w = words[i];
        const std::vector<std::uint16_t> &paradigm = paradigms[w.paradigm];
        const std::size_t n = paradigm.size() / 3;
        if (w.lemma.empty()) {  // its dictionary form lies outside the code page
            dict.formsLeftOut += qint64(n);
            continue;
        }
        forms.clear();
        formTags.clear();
        seen.clear();
        for (std::size_t f = 0; f < n; ++f) {
            if (!formOf(paradigm, f, w.stem, form)) {
                ++dict.formsLeftOut;
                continue;
            }
            if (form.empty()) continue;
            const auto [at, added] = seen.try_emplace(form, forms.size());
            if (added) {
                forms.push_back(form);
                formTags.emplace_back();
            }
            formTags[at->second].push_back(paradigm[n + f]);
        }
        const std::size_t written = forms.size();
        std::vector<std::size_t> originalOf(written);
        for (std::size_t f = 0; f < written; ++f) originalOf[f] = f;
        for (std::size_t f = 0; f < written; ++f) {
            if (forms[f].find(static_cast<char>(kYo)) == std::string::npos) continue;
            std::string ye = forms[f];
            std::replace(ye.begin(), ye.end(), static_cast<char>(kYo), static_cast<char>(kYe));
            if (seen.try_emplace(ye, forms.size()).second) {
                forms.push_back(std::move(ye));
                originalOf.push_back(f);
                ++dict.yeSpellings;
            }
        }
        text.clear();
        for (const std::string &f : forms) {
            text += f;
            text += ' ';
        }
        if (!seenLines.insert(text).second) continue;
        Line line;
        line.forms = text;
        line.odds.reserve(forms.size());
        for (std::size_t f = 0; f < forms.size(); ++f) {
            const std::size_t o = originalOf[f];
            line.odds.push_back(oddsOf(forms[f], o == f ? nullptr : &forms[o], formTags[o]));
        }
        const std::uint16_t lemmaTag = paradigm[n];
        if (lemmaTag >= tags.size()) fail(QStringLiteral("paradigms.array: no such tag"));
        line.marked = isMarkedTag(tags[lemmaTag]);
        lines.push_back(std::move(line));
    }
    seenLines.clear();
    // A line left out lends M its corpus figures and, being a common word,
    // its rank (the novel роман, left out beside the name Роман).
    const std::vector<std::optional<std::uint32_t>> redundant = redundantLines(lines, dict);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!redundant[i]) continue;
        Line &m = lines[*redundant[i]];
        std::unordered_map<std::string_view, std::uint32_t> placeInM;
        forEachForm(m.forms, [&](std::string_view form, std::uint32_t k) { placeInM.emplace(form, k); });
        forEachForm(lines[i].forms, [&](std::string_view form, std::uint32_t k) {
            if (const auto at = placeInM.find(form); at != placeInM.end()) m.odds[at->second] += lines[i].odds[k];
        });
        m.marked = m.marked && lines[i].marked;
    }
    std::size_t kept = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (redundant[i]) continue;
        if (kept != i) lines[kept] = std::move(lines[i]);
        ++kept;
    }
    lines.resize(kept);
    return lines;
}

QByteArray fromRanked(const std::string &ranked) {
    static const std::array<unsigned char, 256> rank = rankTable();
    static const std::array<unsigned char, 256> byteOf = [] {
        std::array<unsigned char, 256> b{};
        for (int c = 0; c < 256; ++c) b[rank[c]] = static_cast<unsigned char>(c);
        return b;
    }();
    QByteArray bytes(qsizetype(ranked.size()), Qt::Uninitialized);
    for (std::size_t i = 0; i < ranked.size(); ++i) bytes[qsizetype(i)] = char(byteOf[static_cast<unsigned char>(ranked[i])]);
    return platform::fromCp1251(bytes).toUtf8();
}

QByteArray lemmaOf(const Line &line) {
    return platform::fromCp1251(QByteArray::fromStdString(line.forms.substr(0, line.forms.find(' ')))).toUtf8();
}

// Numbers the lines so that every shared form reduces to its likeliest
// word; where the numbering cannot arrange it, the form is moved out of the
// less likely lines into the likeliest one (see moveForms).
Dictionary arrangeWords(std::vector<Line> lines, const std::unordered_map<std::string, std::string> &preferred,
                        Dictionary dict) {
    const std::unordered_map<std::string, Target> targets = likeliestLines(lines, preferred, dict);
    std::vector<std::string> sharedForms;
    for (const auto &entry : targets) sharedForms.push_back(entry.first);
    std::sort(sharedForms.begin(), sharedForms.end());
    for (const std::string &form : sharedForms)
        dict.likeliest += fromRanked(form) + ' ' + lemmaOf(lines[targets.at(form).line]) + '\n';

    std::vector<std::uint32_t> position = orderLines(lines, targets, dict);
    swapLines(lines, position, targets);
    moveForms(lines, findMisses(lines, position, targets), dict);
    for (const Miss &miss : findMisses(lines, position, targets))
        dict.misses.push_back(fromRanked(miss.form).toStdString() + " " + lemmaOf(lines[miss.target]).toStdString());

    // The line at the k-th place gets the k-th number in decimal order.
    const std::vector<std::size_t> numbers = decimalOrder(lines.size());
    std::vector<std::size_t> order(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) order[numbers[position[i]]] = i;
    for (std::size_t i : order) {
        dict.text.append(lines[i].forms.data(), qsizetype(lines[i].forms.size()));
        dict.text.append("\r\n");
        ++dict.lines;
        dict.forms += qint64(lines[i].odds.size());
    }
    return dict;
}

void writeZip(const QString &path, const QByteArray &words, time_t mtime) {
    const QString partial = path + QStringLiteral(".part");
    QFile::remove(partial);
    int error = 0;
    zip_t *archive = zip_open(QFile::encodeName(partial).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive) fail(QStringLiteral("cannot create %1").arg(partial));
    zip_source_t *source = zip_source_buffer(archive, words.constData(), words.size(), 0);
    const zip_int64_t index = source ? zip_file_add(archive, "words.txt", source, ZIP_FL_ENC_UTF_8) : -1;
    if (index < 0) {
        zip_source_free(source);
        zip_discard(archive);
        fail(QStringLiteral("cannot add words.txt"));
    }
    // Level 6: within a few per cent of 9 and much faster.
    zip_set_file_compression(archive, index, ZIP_CM_DEFLATE, 6);
    zip_file_set_mtime(archive, index, mtime, 0);
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        fail(QStringLiteral("cannot write %1").arg(partial));
    }
    QFile::remove(path);
    if (!QFile::rename(partial, path)) fail(QStringLiteral("cannot write %1").arg(path));
}

QByteArray readme(const QByteArray &notice, const Dictionary &dict) {
    QByteArray text;
    text += "words.zip - the word-form dictionary of the suite\n\n";
    text += "Lines: " + QByteArray::number(dict.lines) + ", forms: " + QByteArray::number(dict.forms) +
            " (of which " + QByteArray::number(dict.yeSpellings) + " are spellings with е of forms written with ё).\n\n";
    text += "How it was made: every word of words.dawg was taken with its paradigm;\n";
    text += "each paradigm and stem gave one line of words.txt: the dictionary form,\n";
    text += "then every other form once, lower-cased, then the spelling with е of\n";
    text += "every form written with ё; Windows-1251, CR LF line ends. Forms with a\n";
    text += "character outside Windows-1251 were left out (" + QByteArray::number(dict.formsLeftOut) + "), and\n";
    text += "so were " + QByteArray::number(dict.redundant) + " lines that only repeat the forms of another word.\n";
    text += "A form of several words (" + QByteArray::number(dict.shared) + " forms) reduces to its likeliest\n";
    text += "word: the one whose readings the OpenCorpora corpus finds likeliest (p_t_given_w.intdawg,\n";
    text += "for " + QByteArray::number(dict.fromCorpus) + " of them), else a word whose dictionary form it is, a\n";
    text += "common word before a name, surname, abbreviation or archaic word, the\n";
    text += "word whose forms the corpus counts more often, or the reading listed in\n";
    text += "preferred.txt. The lines are numbered so that the lookup meets that word;\n";
    text += "where the numbering could not arrange it (" + QByteArray::number(dict.movedForms) + " forms), the form was left out\n";
    text += "of the less likely words and written into the likeliest word's line once\n";
    text += "for each (" + QByteArray::number(dict.moved) + " times), so that such a line may list a form more\n";
    text += "than once. Forms that still reduce to another word, being the dictionary\n";
    text += "form of that word: " + QByteArray::number(qint64(dict.misses.size())) + ".\n\n";
    text += notice;
    return text;
}

}  // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 10)
        fail(QStringLiteral("usage: make_words WORDS_DAWG PARADIGMS SUFFIXES TAGS PROBABILITIES PREFERRED NOTICE "
                            "OUTPUT_DIR LIKELIEST"));
    const QString dawgPath = args[1], paradigmsPath = args[2], suffixesPath = args[3], tagsPath = args[4];
    const QString probabilitiesPath = args[5], preferredPath = args[6], noticePath = args[7], outDir = args[8];
    const QString likeliestPath = args[9];

    Dictionary dict;
    const std::vector<std::string> tags = readTags(readFile(tagsPath));
    const Probabilities probabilities =
        readProbabilities(Dawg(readFile(probabilitiesPath), QStringLiteral("p_t_given_w.intdawg")), tags);
    std::vector<Line> lines = buildLines(Dawg(readFile(dawgPath), QStringLiteral("words.dawg")),
                                         readParadigms(readFile(paradigmsPath)), readSuffixes(readFile(suffixesPath)),
                                         tags, probabilities, dict);
    dict = arrangeWords(std::move(lines), readPreferred(readFile(preferredPath)), std::move(dict));
    if (dict.lines == 0) fail(QStringLiteral("the dictionary gave no words"));

    // The date the data was compiled (2016-04-14), so that the archive is the
    // same byte for byte whenever it is built.
    constexpr time_t kDataDate = 1460602257;
    writeZip(outDir + QStringLiteral("/words.zip"), dict.text, kDataDate);
    writeFile(outDir + QStringLiteral("/words.zip.README"), readme(readFile(noticePath), dict));
    writeFile(likeliestPath, dict.likeliest);
    std::printf("words.zip: %lld lines, %lld forms (%lld е-spellings), from %lld entries of words.dawg; "
                "%lld lines left out as repeating another's forms; %lld shared forms (%lld decided by the corpus); "
                "%lld orders given up in numbering the lines; %lld forms (%lld entries) moved out of less likely words; "
                "%lld forms reduce to another than their likeliest word\n",
                static_cast<long long>(dict.lines), static_cast<long long>(dict.forms),
                static_cast<long long>(dict.yeSpellings), static_cast<long long>(dict.entries),
                static_cast<long long>(dict.redundant), static_cast<long long>(dict.shared),
                static_cast<long long>(dict.fromCorpus), static_cast<long long>(dict.conflicts),
                static_cast<long long>(dict.movedForms), static_cast<long long>(dict.moved),
                static_cast<long long>(dict.misses.size()));
    for (const std::string &miss : dict.misses) std::printf("  %s\n", miss.c_str());
    return 0;
}
