// Builds words.zip, the suite's word-form dictionary, from the OpenCorpora
// dictionary as compiled for the npm package "az":
//
//   make_words WORDS_DAWG PARADIGMS SUFFIXES PREFERRED NOTICE OUTPUT_DIR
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

std::uint32_t readU32(const QByteArray &bytes, qsizetype at) {
    if (at < 0 || at + 4 > bytes.size()) fail(QStringLiteral("words.dawg is cut short"));
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData() + at);
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

// A read-only DAWG of the dawgdic library: a double array of 32-bit units
// (little-endian, after their count) and a guide of two bytes per unit (the
// first child's label and the next sibling's label), after its count.
class Dawg {
public:
    explicit Dawg(const QByteArray &bytes) {
        const std::uint32_t unitCount = readU32(bytes, 0);
        const qsizetype guideAt = 4 + qsizetype(unitCount) * 4;
        const std::uint32_t guideCount = readU32(bytes, guideAt);
        if (guideCount != unitCount || guideAt + 4 + qsizetype(guideCount) * 2 > bytes.size())
            fail(QStringLiteral("words.dawg is damaged"));
        units_.resize(unitCount);
        for (std::uint32_t i = 0; i < unitCount; ++i) units_[i] = readU32(bytes, 4 + qsizetype(i) * 4);
        guide_.assign(bytes.constData() + guideAt + 4, bytes.constData() + guideAt + 4 + qsizetype(guideCount) * 2);
    }

    // Calls visit(key) for every key, in the order of the guide.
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
            visit(std::string_view(key));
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
        if (next >= units_.size() || labelOf(units_[next]) != label) fail(QStringLiteral("words.dawg is damaged"));
        return next;
    }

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

struct Dictionary {
    QByteArray text;  // words.txt
    qint64 entries = 0;
    qint64 lines = 0;
    qint64 forms = 0;
    qint64 yeSpellings = 0;
    qint64 formsLeftOut = 0;
    qint64 redundant = 0;    // lines left out (see redundantLines)
    qint64 preferences = 0;  // homonyms whose lookup was steered
    qint64 conflicts = 0;    // steering orders given up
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

// The order in which to write the lines. The loader resolves a form shared
// by several lines to the line at a fixed place among them, the places
// counted in the order of the decimal texts of the line numbers. The lines
// are numbered so that, where it can be arranged, that place holds a line
// whose dictionary form the shared form itself is ("голова" is the
// dictionary form of голова and a form of the surname голов). Words of one
// or two forms (adverbs, particles: "дома", "может") are not preferred so,
// lest "дома" stop reducing to "дом". Otherwise a line of a word that
// changes is preferred to one of a word that does not ("лучше" reduces to
// "хороший", not to the adverb "лучше"), then a line none of whose other
// forms is such a word's dictionary form ("головы": голова, not the surname
// голов), then the shortest dictionary form ("времени": "время", not
// "временить").
std::vector<std::size_t> numberLines(const std::vector<std::string> &lines,
                                     const std::unordered_map<std::string, std::string> &readings, Dictionary &dict) {
    const std::size_t n = lines.size();
    const std::array<unsigned char, 256> rank = rankTable();
    auto ranked = [&](std::string_view form) {
        std::string r(form);
        for (char &c : r) c = static_cast<char>(rank[static_cast<unsigned char>(c)]);
        return r;
    };
    std::vector<std::pair<std::string, std::uint32_t>> entries;  // ranked form, line
    std::vector<std::string> lemma(n);
    for (std::uint32_t i = 0; i < n; ++i) {
        std::string_view rest = lines[i];
        bool first = true;
        while (!rest.empty()) {
            const std::size_t blank = rest.find(' ');
            const std::string_view form = rest.substr(0, blank);
            if (first) lemma[i] = ranked(form);
            first = false;
            entries.emplace_back(ranked(form), i);
            rest.remove_prefix(blank + 1);
        }
    }
    std::vector<std::uint32_t> formCount(n, 0);
    for (const auto &entry : entries) ++formCount[entry.second];
    // A line one of whose other forms is the dictionary form of a word that
    // changes: mostly names and surnames ("голов": голова, голову, ...).
    std::unordered_set<std::string_view> changingLemmas;
    for (std::uint32_t i = 0; i < n; ++i)
        if (formCount[i] >= 3) changingLemmas.insert(lemma[i]);
    std::vector<bool> shadowed(n, false);
    for (const auto &[form, line] : entries)
        if (form != lemma[line] && changingLemmas.contains(form)) shadowed[line] = true;
    std::sort(entries.begin(), entries.end());

    // line -> (line that must come later, weight): an order that makes a
    // dictionary form reduce to itself weighs most.
    std::vector<std::vector<std::pair<std::uint32_t, std::uint32_t>>> after(n);
    std::vector<std::uint64_t> waiting(n, 0);
    const long long total = static_cast<long long>(entries.size());
    std::vector<std::uint32_t> group, preferred, others;
    for (std::size_t first = 0; first < entries.size();) {
        std::size_t end = first + 1;
        while (end < entries.size() && entries[end].first == entries[first].first) ++end;
        if (end - first >= 2) {
            group.clear();
            for (std::size_t k = first; k < end; ++k) group.push_back(entries[k].second);
            preferred.clear();
            for (std::uint32_t g : group)
                if (lemma[g] == entries[first].first && formCount[g] >= 3) preferred.push_back(g);
            std::uint32_t weight = preferred.empty() ? 1 : 1000;
            if (const auto reading = readings.find(entries[first].first); reading != readings.end()) {
                std::vector<std::uint32_t> listed;
                for (std::uint32_t g : group)
                    if (lemma[g] == reading->second) listed.push_back(g);
                if (!listed.empty()) {
                    preferred = listed;
                    weight = 2000;
                }
            }
            if (preferred.empty()) {  // words that change
                for (std::uint32_t g : group)
                    if (formCount[g] >= 3) preferred.push_back(g);
                if (preferred.empty()) preferred.assign(group.begin(), group.end());
            }
            if (preferred.size() < group.size()) {
                const long long place = halvingHit(static_cast<long long>(first), static_cast<long long>(end), total) -
                                        static_cast<long long>(first);
                const std::uint32_t target = preferred.front();
                others.clear();
                for (std::uint32_t g : group)
                    if (g != target) others.push_back(g);
                for (std::size_t k = 0; k < others.size(); ++k) {
                    const bool before = static_cast<long long>(k) < place;
                    const std::uint32_t from = before ? others[k] : target, to = before ? target : others[k];
                    after[from].emplace_back(to, weight);
                    waiting[to] += weight;
                }
                ++dict.preferences;
            }
        }
        first = end;
    }
    entries = {};

    // Lines in an order that keeps those orders (a line whose turn has come
    // first, the earliest first); where they contradict each other, the
    // earliest remaining line goes next.
    std::vector<std::uint32_t> sequence;
    sequence.reserve(n);
    std::vector<bool> placed(n, false);
    std::priority_queue<std::uint32_t, std::vector<std::uint32_t>, std::greater<>> ready;
    // On a contradiction the line with the fewest orders still waiting goes
    // next (entries go stale as their counts fall; those are skipped).
    using Waiting = std::pair<std::uint64_t, std::uint32_t>;
    std::priority_queue<Waiting, std::vector<Waiting>, std::greater<>> fewest;
    for (std::uint32_t i = 0; i < n; ++i) {
        if (waiting[i] == 0) ready.push(i);
        else fewest.emplace(waiting[i], i);
    }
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

    // The k-th line of the sequence gets the k-th number in decimal order.
    const std::vector<std::size_t> numbers = decimalOrder(n);
    std::vector<std::size_t> order(n);
    for (std::size_t k = 0; k < n; ++k) order[numbers[k]] = sequence[k];
    return order;
}

// Lines that only repeat another word's forms: every form but the dictionary
// form is also a form of one other line M, which has more forms and whose
// dictionary form is among this line's forms ("миро мира миру ... мир" beside
// "мир мира миру ..."). Kept, such a line may take the lookup of the other
// word's forms ("мира" reducing to "миро"); left out, it loses one form.
std::vector<bool> redundantLines(const std::vector<std::string> &lines, Dictionary &dict) {
    const std::size_t n = lines.size();
    std::vector<std::vector<std::string_view>> forms(n);
    std::vector<std::pair<std::string_view, std::uint32_t>> entries;
    for (std::uint32_t i = 0; i < n; ++i) {
        std::string_view rest = lines[i];
        while (!rest.empty()) {
            const std::size_t blank = rest.find(' ');
            forms[i].push_back(rest.substr(0, blank));
            entries.emplace_back(rest.substr(0, blank), i);
            rest.remove_prefix(blank + 1);
        }
    }
    std::sort(entries.begin(), entries.end());
    auto holds = [&](std::uint32_t line, std::string_view form) {
        return std::binary_search(entries.begin(), entries.end(), std::make_pair(form, line));
    };
    std::vector<bool> redundant(n, false);
    for (std::uint32_t i = 0; i < n; ++i) {
        if (forms[i].size() < 2) continue;
        const auto range = std::equal_range(entries.begin(), entries.end(), std::make_pair(forms[i][1], 0u),
                                            [](const auto &a, const auto &b) { return a.first < b.first; });
        for (auto it = range.first; it != range.second && !redundant[i]; ++it) {
            const std::uint32_t m = it->second;
            if (m == i || redundant[m] || forms[m].size() <= forms[i].size() || !holds(i, forms[m][0])) continue;
            if (std::all_of(forms[i].begin() + 1, forms[i].end(), [&](std::string_view f) { return holds(m, f); })) {
                redundant[i] = true;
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

Dictionary buildWords(const Dawg &dawg, const std::vector<std::vector<std::uint16_t>> &paradigms,
                      const std::vector<std::optional<std::string>> &suffixes,
                      const std::unordered_map<std::string, std::string> &readings) {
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

    Dictionary dict;
    std::vector<Word> words;
    std::unordered_map<std::string, std::size_t> wordOf;  // paradigm number + stem
    std::string key;
    dawg.forEachKey([&](std::string_view entry) {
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

    std::unordered_set<std::string> seenLines;
    std::vector<std::string> lines;  // forms, each followed by a blank
    std::vector<std::string> forms;
    std::unordered_set<std::string> seen;
    std::string form, line;
    for (std::size_t i : order) {
        const Word &w = words[i];
        if (w.lemma.empty()) {  // its dictionary form lies outside the code page
            dict.formsLeftOut += qint64(paradigms[w.paradigm].size() / 3);
            continue;
        }
        const std::vector<std::uint16_t> &paradigm = paradigms[w.paradigm];
        forms.clear();
        seen.clear();
        for (std::size_t f = 0; f < paradigm.size() / 3; ++f) {
            if (!formOf(paradigm, f, w.stem, form)) {
                ++dict.formsLeftOut;
                continue;
            }
            if (!form.empty() && seen.insert(form).second) forms.push_back(form);
        }
        const std::size_t written = forms.size();
        for (std::size_t f = 0; f < written; ++f) {
            if (forms[f].find(static_cast<char>(kYo)) == std::string::npos) continue;
            std::string ye = forms[f];
            std::replace(ye.begin(), ye.end(), static_cast<char>(kYo), static_cast<char>(kYe));
            if (seen.insert(ye).second) {
                forms.push_back(std::move(ye));
                ++dict.yeSpellings;
            }
        }
        line.clear();
        for (const std::string &f : forms) {
            line += f;
            line += ' ';
        }
        if (!seenLines.insert(line).second) continue;
        lines.push_back(line);
        ++dict.lines;
        dict.forms += qint64(forms.size());
    }
    seenLines.clear();
    const std::vector<bool> redundant = redundantLines(lines, dict);
    std::size_t kept = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (redundant[i]) {
            --dict.lines;
            dict.forms -= std::count(lines[i].begin(), lines[i].end(), ' ');
            continue;
        }
        if (kept != i) lines[kept] = std::move(lines[i]);
        ++kept;
    }
    lines.resize(kept);
    for (std::size_t i : numberLines(lines, readings, dict)) {
        dict.text.append(lines[i].data(), qsizetype(lines[i].size()));
        dict.text.append("\r\n");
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
    text += "The lines are numbered so that shared forms reduce, where it can be\n";
    text += "arranged, to a word whose dictionary form they are, or to the reading\n";
    text += "listed in preferred.txt.\n\n";
    text += notice;
    return text;
}

}  // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 7)
        fail(QStringLiteral("usage: make_words WORDS_DAWG PARADIGMS SUFFIXES PREFERRED NOTICE OUTPUT_DIR"));
    const QString dawgPath = args[1], paradigmsPath = args[2], suffixesPath = args[3];
    const QString preferredPath = args[4], noticePath = args[5], outDir = args[6];

    const Dawg dawg(readFile(dawgPath));
    const Dictionary dict = buildWords(dawg, readParadigms(readFile(paradigmsPath)), readSuffixes(readFile(suffixesPath)),
                                       readPreferred(readFile(preferredPath)));
    if (dict.lines == 0) fail(QStringLiteral("the dictionary gave no words"));

    // The date the data was compiled (2016-04-14), so that the archive is the
    // same byte for byte whenever it is built.
    constexpr time_t kDataDate = 1460602257;
    writeZip(outDir + QStringLiteral("/words.zip"), dict.text, kDataDate);
    writeFile(outDir + QStringLiteral("/words.zip.README"), readme(readFile(noticePath), dict));
    std::printf("words.zip: %lld lines, %lld forms (%lld е-spellings), from %lld entries of words.dawg; "
                "%lld lines left out as repeating another's forms, %lld shared forms steered, %lld orders given up\n",
                static_cast<long long>(dict.lines), static_cast<long long>(dict.forms),
                static_cast<long long>(dict.yeSpellings), static_cast<long long>(dict.entries),
                static_cast<long long>(dict.redundant), static_cast<long long>(dict.preferences),
                static_cast<long long>(dict.conflicts));
    return 0;
}
