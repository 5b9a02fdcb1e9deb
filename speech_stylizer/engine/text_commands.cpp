/*
 * Implements the reading commands and the exclamation lists. Letter names come from a table built
 * once on first use; spellLetters and sayDigits work character by character, while
 * hyphenateSyllables and numbersToWords split the text into words and separators and rebuild it
 * with the separators unchanged. numbersToWords splits in the mode that keeps full stops and
 * commas inside words, joins thin-space groups inside a word, merges words grouped by threes into
 * one token and reads it with NumberWords. exclamations maps each mood to one of eight lists, and
 * randomExclamation draws an index into it.
 */
#include "speech_stylizer/engine/text_commands.h"

#include "common/strings.h"
#include "speech_stylizer/engine/number_words.h"
#include "speech_stylizer/engine/text_split.h"

#include <QHash>
#include <QRegularExpression>

#include <utility>

namespace tovarle {
namespace {

using namespace Qt::Literals::StringLiterals;

const QHash<QChar, QString> &letterNames() {
    // The static local is built on the first call only; C++ makes that first initialisation run
    // once even with concurrent callers, and later calls share the same table.
    static const QHash<QChar, QString> names = [] {
        static constexpr std::pair<char16_t, const char16_t *> kNames[] = {
            {u'а', u"а"},  {u'б', u"бэ"}, {u'в', u"вэ"}, {u'г', u"гэ"}, {u'д', u"дэ"}, {u'е', u"е"},
            {u'ё', u"ё"},  {u'ж', u"же"}, {u'з', u"зе"}, {u'и', u"и"},  {u'й', u"й"},  {u'к', u"кэ"},
            {u'л', u"лэ"}, {u'м', u"мэ"}, {u'н', u"нэ"}, {u'о', u"о"},  {u'п', u"пэ"}, {u'р', u"рэ"},
            {u'с', u"сэ"}, {u'т', u"тэ"}, {u'у', u"у"},  {u'ф', u"фэ"}, {u'х', u"хэ"}, {u'ц', u"цэ"},
            {u'ч', u"че"}, {u'ш', u"ше"}, {u'щ', u"ще"}, {u'ъ', u"твёрдый знак"},      {u'ы', u"ы"},
            {u'ь', u"мягкий знак"},       {u'э', u"э"},  {u'ю', u"ю"},  {u'я', u"я"},

            {u'А', u"А"},  {u'Б', u"Бэ"}, {u'В', u"Вэ"}, {u'Г', u"Гэ"}, {u'Д', u"Дэ"}, {u'Е', u"Е"},
            {u'Ё', u"Ё"},  {u'Ж', u"Же"}, {u'З', u"Зе"}, {u'И', u"И"},  {u'Й', u"Й"},  {u'К', u"Кэ"},
            {u'Л', u"Лэ"}, {u'М', u"Мэ"}, {u'Н', u"Нэ"}, {u'О', u"О"},  {u'П', u"Пэ"}, {u'Р', u"Рэ"},
            {u'С', u"Сэ"}, {u'Т', u"Тэ"}, {u'У', u"У"},  {u'Ф', u"Фэ"}, {u'Х', u"Хэ"}, {u'Ц', u"Цэ"},
            {u'Ч', u"Че"}, {u'Ш', u"Ше"}, {u'Щ', u"Ще"}, {u'Ъ', u"Твёрдый знак"},      {u'Ы', u"Ы"},
            {u'Ь', u"Мягкий знак"},       {u'Э', u"Э"},  {u'Ю', u"Ю"},  {u'Я', u"Я"},

            {u'a', u"эй"}, {u'b', u"би"}, {u'c', u"си"}, {u'd', u"ди"},  {u'e', u"и"},   {u'f', u"эф"},
            {u'g', u"джи"}, {u'h', u"эйч"}, {u'i', u"ай"}, {u'j', u"джей"}, {u'k', u"кей"}, {u'l', u"эль"},
            {u'm', u"эм"}, {u'n', u"эн"}, {u'o', u"оу"}, {u'p', u"пи"},  {u'q', u"кью"}, {u'r', u"ар"},
            {u's', u"эс"}, {u't', u"ти"}, {u'u', u"ю"},  {u'v', u"ви"},  {u'w', u"дабльви"}, {u'x', u"экс"},
            {u'y', u"вай"}, {u'z', u"зет"},

            {u'A', u"Эй"}, {u'B', u"Би"}, {u'C', u"Си"}, {u'D', u"Ди"},  {u'E', u"И"},   {u'F', u"Эф"},
            {u'G', u"Джи"}, {u'H', u"Эйч"}, {u'I', u"Ай"}, {u'J', u"Джей"}, {u'K', u"Кей"}, {u'L', u"Эль"},
            {u'M', u"Эм"}, {u'N', u"Эн"}, {u'O', u"Оу"}, {u'P', u"Пи"},  {u'Q', u"Кью"}, {u'R', u"Ар"},
            {u'S', u"Эс"}, {u'T', u"Ти"}, {u'U', u"Ю"},  {u'V', u"Ви"},  {u'W', u"Дабльви"}, {u'X', u"Экс"},
            {u'Y', u"Вай"}, {u'Z', u"Зет"},
        };
        QHash<QChar, QString> table;
        for (const auto &[letter, name] : kNames) table.insert(QChar(letter), QString::fromUtf16(name));
        return table;
    }();
    return names;
}

// A number token: optional minus, digits, optional decimal part, and the
// trailing run of full stops and commas that the split left on it.
const QRegularExpression &numberToken() {
    // Capture 1, the number, goes to NumberWords; capture 2 is the trailing run. "25." gives "25"
    // and ".", while "12.05.2020" fails because only one fraction is allowed and the tail holds no
    // digits.
    static const QRegularExpression re(QStringLiteral("^(-?[0-9]+(?:[.,][0-9]+)?)([.,]*)$"));
    return re;
}

// Every list holds eleven phrases, and its size is the bound randomExclamation passes to the
// random source.
const QStringList kCompliments = {
    u"Вы как всегда правы. "_s,
    u"Отлично выглядишь! "_s,
    u"Великолепно! "_s,
    u"Хорошая работа! "_s,
    u"Классно! "_s,
    u"Превосходное качество! "_s,
    u"Бесподобно! "_s,
    u"Замечательно выглядишь! "_s,
    u"Вам говорили, что Вы невероятно сексуальны? "_s,
    u"Вы как всегда на высоте! "_s,
    u"Молодец! "_s,
};
const QStringList kGratitude = {
    u"Спасибо большое! "_s,
    u"Я тебе по гроб жизни должен буду! "_s,
    u"Благодарю! "_s,
    u"От лица командования и от себя лично объявляю вам благодарность! "_s,
    u"Спасибочки! "_s,
    u"Я Вам так признателен! "_s,
    u"Вы и не представляете, что это для меня значит! "_s,
    u"Я этого никогда не забуду!  "_s,
    u"Скажи дяде спасибо! "_s,
    u"Дай бог вам здоровья! "_s,
    u"Огромное вам спасибо!"_s,
};
const QStringList kHope = {
    u"Может быть, ещё не всё потеряно? "_s,
    u"Возможно, всё ещё можно исправить?! "_s,
    u"Не всё так плохо. "_s,
    u"Будем надеяться на лучшее. "_s,
    u"Я всё еще надеюсь. "_s,
    u"Надежда умирает последней. "_s,
    u"Мы не умрём! По крайней мере не сегодня! "_s,
    u"Пусть это не случится.  "_s,
    u"Лишь бы это был не он! "_s,
    u"Думаю, всё образуется. "_s,
    u"Вероятность этого была небольшой, но всё же она была. "_s,
};
const QStringList kSurprise = {
    u"Вау! "_s,       u"Вот это да! "_s, u"Что это было?! "_s, u"Что это такое?! "_s,
    u"Кто это? "_s,   u"Как же так?! "_s, u"Ну почему? "_s,    u"Серьёзно? "_s,
    u"Что? Что? "_s,  u"Но зачем? "_s,   u"И вы здесь? "_s,
};
const QStringList kAnnoyance = {
    u"Упс! "_s,          u"Как же так?! "_s, u"Однако! "_s,      u"Я в полной заднице! "_s,
    u"Как я мог в это вляпаться?! "_s,      u"Ё-моё! "_s,       u"Эх, зараза! "_s,
    u"Чёрт подери! "_s,  u"Чтоб тебя! "_s,   u"Вот досада! "_s,  u"Обидно, однако! "_s,
};
const QStringList kFear = {
    u"О-о! "_s,
    u"Ужас! "_s,
    u"Мамочки! "_s,
    u"А-а-а! "_s,
    u"Так страшно! "_s,
    u"Господи, спаси и сохрани! "_s,
    u"За что? За что? "_s,
    u"Я не хочу умирать. "_s,
    u"Ради всего святого, пощадите! "_s,
    u"По спине поползли мурашки. "_s,
    u"Где-то внутри почувствовал холод. "_s,
};
const QStringList kDiscontent = {
    u"Опять двадцать пять! "_s,
    u"Хотелось как лучше, а получилось как всегда. "_s,
    u"Где же вы ходите? "_s,
    u"Чем же вы занимались всё это время?! "_s,
    u"Вот те раз! "_s,
    u"Ничего себе! "_s,
    u"Приехали... "_s,
    u"А мы что не люди что ли? "_s,
    u"Только собрались и на тебе! "_s,
    u"Им можно, а нам нельзя, так что ли? "_s,
    u"Вот тебе бабушка и Юрьев день! "_s,
};
const QStringList kCurses = {
    u"Тысяча чертей! "_s,
    u"Блин! "_s,
    u"Твою мать! "_s,
    u"Пошёл ты! "_s,
    u"Чтоб тебя! "_s,
    u"Засранец ушастый! "_s,
    u"Олень безрогий! "_s,
    u"Чё-чё? Через плечо! "_s,
    u"Пошёл на хрен! "_s,
    u"Трахнись об стену! "_s,
    u"Я тебя прибью! "_s,
};

}  // namespace

// QHash::value gives an empty string for a character not in the table, which spellLetters takes to
// mean that the character is not a letter.
QString letterName(QChar letter) { return letterNames().value(letter); }

QString spellLetters(const QString &text) {
    QString out;
    // True at the start and after every unnamed character, so a hyphen goes only between adjacent
    // named letters: "Да," gives "Дэ", then "-а", then "," unchanged.
    bool chainStart = true;
    for (QChar c : text) {
        const QString name = letterName(c);
        if (name.isEmpty()) {
            out += c;
            chainStart = true;
            continue;
        }
        if (!chainStart) out += u'-';
        out += name;
        chainStart = false;
    }
    return out;
}

QString sayDigits(const QString &text) {
    static constexpr const char16_t *kDigitWords[] = {u"ноль ", u"один ", u"два ",   u"три ",    u"четыре ",
                                                      u"пять ", u"шесть ", u"семь ", u"восемь ", u"девять "};
    QString out = text;
    // The digit words hold no digits, so a later pass never rewrites an earlier pass's output;
    // each digit gains a trailing blank, which doubles a blank that already follows it.
    for (int d = 0; d <= 9; ++d)
        out = common::replaceAll(QString(QChar(u'0' + d)), QString::fromUtf16(kDigitWords[d]), out);
    return out;
}

QString hyphenateSyllables(const QString &text) {
    QStringList words, separators;
    const int n = splitToWords(text, words, separators, 0);
    QString out;
    for (int i = 0; i < n; ++i) {
        out += separators[i];
        QStringList syllables;
        // The count is not needed: a word with fewer than two vowels comes back as one syllable
        // and is copied as it was.
        splitToSyllables(words[i], syllables);
        out += joinSyllables(syllables);
    }
    out += separators[n];
    return out;
}

namespace {

// Blanks that group the digits of a large number by threes: "1 000 000",
// with a plain blank, a no-break, narrow no-break or thin space.
bool isDigitGroupSeparator(QChar c) {
    const char16_t u = c.unicode();
    return u == u' ' || u == 0x00A0 || u == 0x202F || u == 0x2009;
}

// A thin space does not end a word, so "1 000" with thin spaces arrives as
// one word; the groups are joined when they follow the grouping rule.
QString withoutThinSpaceGroups(const QString &word) {
    static const QRegularExpression grouped(
        QStringLiteral("^-?[0-9]{1,3}(?:\\x{2009}[0-9]{3})+(?:[.,][0-9]+)?[.,]*$"));
    // Only a word fully in the grouped form loses its thin spaces: "1 000,5" with thin spaces
    // becomes "1000,5", while "10 0000" is returned unchanged and later matches no number token.
    if (!word.contains(QChar(0x2009)) || !grouped.match(word).hasMatch()) return word;
    QString joined = word;
    joined.remove(QChar(0x2009));
    return joined;
}

// The number of words, from words[first] on, that make one number grouped
// by threes ("1", "000", "000,5"), or 1 when words[first] starts none. The
// first group has one to three digits (and may carry a minus), every later
// group exactly three, each after a single grouping blank; the last group
// may carry a fraction and trailing punctuation.
int digitGroupCount(const QStringList &words, const QStringList &separators, int first) {
    static const QRegularExpression head(QStringLiteral("^-?[0-9]{1,3}$"));
    static const QRegularExpression middle(QStringLiteral("^[0-9]{3}$"));
    static const QRegularExpression last(QStringLiteral("^[0-9]{3}(?:[.,][0-9]+)?[.,]*$"));
    const int n = int(words.size());
    // The first word must be one to three digits with no fraction or punctuation, so a word such
    // as "25." or "1000" always counts alone.
    if (!head.match(words[first]).hasMatch()) return 1;
    int end = first + 1;
    // separators[i] is the text before words[i], so a group joins only when exactly one grouping
    // blank stands before it; "1  000" with two blanks stays two numbers.
    auto separated = [&](int i) { return separators[i].size() == 1 && isDigitGroupSeparator(separators[i][0]); };
    while (end < n && separated(end) && middle.match(words[end]).hasMatch()) ++end;
    // Only the last group may carry a fraction or trailing punctuation. "1", "000", "000,5" after
    // single blanks gives 3; "10", "0000" gives 1, since a last group needs exactly three digits
    // before any fraction.
    if (end < n && separated(end) && !middle.match(words[end]).hasMatch() && last.match(words[end]).hasMatch()) ++end;
    return end - first;
}

}  // namespace

QString numbersToWords(const QString &text) {
    // One reader serves all calls, built on first use.
    static const NumberWords numberWords;
    QStringList words, separators;
    // Mode 1 keeps full stops and commas inside words, so "3,5" and "25." arrive as single words.
    const int n = splitToWords(text, words, separators, 1);
    // Joined before grouping, so a thin-spaced number is already one plain word when
    // digitGroupCount looks at it.
    for (QString &word : words) word = withoutThinSpaceGroups(word);
    QString out;
    for (int i = 0; i < n; ++i) {
        out += separators[i];
        // "1 000 000" is one number, not three.
        const int groups = digitGroupCount(words, separators, i);
        QString token = words[i];
        // The groups are joined without their blanks: "1", "000", "000" give the token "1000000".
        for (int g = 1; g < groups; ++g) token += words[i + g];
        const QRegularExpressionMatch match = numberToken().match(token);
        QString spoken = match.hasMatch() ? numberWords.read(match.captured(1)) : QString();
        // A word that is no number token, or that reads as nothing, is copied exactly as typed.
        if (spoken.isEmpty()) {
            out += words[i];
            continue;
        }
        // A full stop or comma after the number follows its last word directly.
        const QString tail = match.captured(2);
        // Dropping the last blank puts the punctuation right after the last word: "25." reads as
        // "двадцать пять " and ends as "двадцать пять.".
        if (!tail.isEmpty() && spoken.endsWith(u' ')) spoken.chop(1);
        out += spoken + tail;
        // Skips the merged groups; their single-blank separators go with them, and the loop
        // resumes with the separator before the next word.
        i += groups - 1;
    }
    out += separators[n];
    return out;
}

const QStringList &exclamations(Mood mood) {
    switch (mood) {
    case Mood::Compliment: return kCompliments;
    case Mood::Gratitude: return kGratitude;
    case Mood::Hope: return kHope;
    case Mood::Surprise: return kSurprise;
    case Mood::Annoyance: return kAnnoyance;
    case Mood::Fear: return kFear;
    case Mood::Discontent: return kDiscontent;
    case Mood::Curse: break;
    }
    // Curse breaks out to this return, which also serves any value outside the listed enumerators.
    return kCurses;
}

QString randomExclamation(Mood mood, common::RandomSource &random) {
    const QStringList &phrases = exclamations(mood);
    // The list size is passed as the bound of the draw.
    return phrases[random.below(int(phrases.size()))];
}

}  // namespace tovarle
