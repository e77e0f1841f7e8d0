/*
 * Turns an amount into words using a word table, either built in or read from a language file;
 * tableChanged caches the table's items in words_. Every setter that changes the value, comma,
 * gender, separator or target calls recompute. recompute rounds to whole kopecks, writes up to
 * four triads and the kopeck part into a reused buffer, and stores the result in text_.
 * textChanged is emitted only when the text differs, while the target's "text" property is set on
 * every recompute. Propis parses an amount string and returns its words.
 */
#include "output/words/InWord.h"

#include <QFileInfo>
#include <QLocale>
#include <cmath>
#include <string>

#include "output/words/LngFile.h"

namespace words {

namespace {

const QString kClassName = QStringLiteral("TInWord");
constexpr qint64 kLargestKopecks = 99999999999999;  // kLargest in hundredths

// The form of a unit word after a number ending in t (0 to 19): 1, 2 or 3.
int formOf(int t) {
    // Examples: 1 → form 1, 3 → form 2, and 0, 5 or 11 → form 3.
    if (t == 1) {
        return 1;
    }
    return t >= 2 && t <= 4 ? 2 : 3;
}

// Item n (from 1) of a list; empty outside it.
const QString& itemOf(const QStringList& items, int n) {
    static const QString none;
    return n >= 1 && n <= items.size() ? items[n - 1] : none;
}

// Appends a word and a blank; an empty item (a zero, a missing form) adds
// nothing, not even the blank.
void appendWord(std::u16string& out, const QString& word) {
    if (!word.isEmpty()) {
        out.append(reinterpret_cast<const char16_t*>(word.utf16()), std::size_t(word.size()));
        out += u' ';
    }
}

bool isBlank(char16_t c) {
    return QChar::isSpace(c);
}

}  // namespace

TInWord::TInWord(QObject* parent) : QObject(parent) {
    restoreBuiltIn();
}

void TInWord::tableChanged() {
    // Items are trimmed once here, so the word builders never see blanks at their edges.
    const auto trimmedItems = [this](const char* key) {
        QStringList items = table_.items(QLatin1String(key));
        for (QString& item : items) {
            item = item.trimmed();
        }
        return items;
    };
    words_.one = trimmedItems("One");
    words_.ten = trimmedItems("Ten");
    words_.twen = trimmedItems("Twen");
    words_.hndr = trimmedItems("Hndr");
    words_.cop = trimmedItems("Cop");
    words_.units[0] = trimmedItems("Currency");
    words_.units[1] = trimmedItems("Thou");
    words_.units[2] = trimmedItems("Mill");
    words_.units[3] = trimmedItems("Bill");
    // Kopecks are written only when the table has a first Cop form.
    words_.hasFraction = !table_.item(QStringLiteral("Cop"), 1).isEmpty();
}

void TInWord::restoreBuiltIn() {
    table_.setLines(WordTable::builtInLines());
    tableChanged();
    // The comma is set directly so that a single recompute follows, instead of one per setter.
    male_ = maleFromTable();
    comma_ = table_.item(QStringLiteral("Comma"), 1).trimmed();
    recompute();
}

bool TInWord::maleFromTable() const {
    const QString word = table_.item(QStringLiteral("CurrencyMale"), 1).trimmed().toUpper();
    // True when the trimmed, upper-cased first item occurs within the list of yes words.
    return !word.isEmpty() && QStringLiteral("YES,Y,T,TRUE,ДА,Д,М,M,1").contains(word);
}

void TInWord::LoadFromFile(const QString& name) {
    try {
        table_.setLines(readLngLines(name));
        tableChanged();
        // A table without a ninth One item is refused, and the catch below then restores the
        // built-in table.
        if (table_.item(QStringLiteral("One"), 9).isEmpty()) {
            throw InWordError(QStringLiteral("Это не файл поддержки языка!"));
        }
        male_ = maleFromTable();
        setComma(table_.item(QStringLiteral("Comma"), 1));
        recompute();
    } catch (const InWordError& e) {
        // Any failure, whether in reading or in the check, leaves the built-in table in place and
        // rethrows with the class name on a second line.
        restoreBuiltIn();
        throw InWordError(QStringLiteral("%1\n%2").arg(e.message(), kClassName));
    }
}

void TInWord::SaveToFile(const QString& name) const {
    if (!writeLngLines(name, table_.lines())) {
        throw InWordError(QStringLiteral("%1\nОшибка записи файла %2").arg(kClassName, name));
    }
}

void TInWord::setFileName(const QString& name) {
    // Names are compared without regard to case, so the same file is not read again.
    if (name.compare(fileName_, Qt::CaseInsensitive) == 0) {
        return;
    }
    fileName_ = name;
    if (!QFileInfo(name).isFile()) {
        throw InWordError(QStringLiteral("Файл %1 не найден!").arg(name));
    }
    LoadFromFile(name);
}

QString TInWord::InWords(double x) {
    // Results are cached: an unchanged value returns text_ without recomputing. A negative x is
    // read as its absolute value.
    if (x != value_) {
        setValue(x);
    }
    return text_;
}

void TInWord::setComma(const QString& comma) {
    const QString c = comma.trimmed();
    if (c != comma_) {
        comma_ = c;
        recompute();
    }
}

QString TInWord::currencyName() const {
    return table_.item(QStringLiteral("Currency"), 1).trimmed() + u' ';
}

void TInWord::setMale(bool male) {
    if (male != male_) {
        male_ = male;
        table_.setValue(QStringLiteral("CurrencyMale"), male ? QStringLiteral("1") : "0");
        tableChanged();
        recompute();
    }
}

void TInWord::setSeparator(QChar separator) {
    if (separator != table_.separator()) {
        table_.setSeparator(separator);
        tableChanged();
        recompute();
    }
}

void TInWord::setTarget(QObject* target) {
    target_ = target;
    recompute();
}

void TInWord::setValue(double value) {
    const double v = std::fabs(value);
    if (v != value_) {
        value_ = v;
        recompute();
    }
}

// The words of one triad t (0 to 999); i is 0 for the units, 1 thousands,
// 2 millions, 3 billions.
void TInWord::appendTriad(std::u16string& out, int t, int i) const {
    // Thousands are always feminine; units follow the currency's gender.
    const bool feminine = i == 1 || (i == 0 && !male_);
    // An empty higher triad writes nothing, not even its unit word. The units triad always ends
    // with the currency word, so 1000 gives the thousands followed by the currency in form 3.
    if (t == 0 && i > 0) {
        return;
    }
    // Items count from 1, so a zero hundreds digit asks for item 0 and adds no word.
    appendWord(out, itemOf(words_.hndr, t / 100));
    t %= 100;
    if (t >= 20) {
        // Tens words start at twenty: 20 → item 1, 90 → item 8.
        appendWord(out, itemOf(words_.twen, t / 10 - 1));
        t %= 10;
    }
    if (t >= 10) {
        // 10 to 19 come from the Ten list: 10 → item 1, 12 → item 3, and formOf gives form 3 for
        // each of them.
        appendWord(out, itemOf(words_.ten, t - 9));
    } else if ((t == 1 || t == 2) && feminine) {
        // The feminine one and two are items 10 and 11 of the One list.
        appendWord(out, itemOf(words_.one, t + 9));
    } else {
        appendWord(out, itemOf(words_.one, t));
    }
    appendWord(out, itemOf(words_.units[i], formOf(t)));
}

void TInWord::recompute() {
    // Whole kopecks first (halves to even), so that 1.999 is two rubles and
    // never one ruble and a hundred kopecks.
    const double v = value_;
    const bool tooLarge = !(v <= kLargest);  // also what is not a number
    const double kopecks = tooLarge ? 0 : std::nearbyint(v * 100.0);
    QString out;
    if (tooLarge || kopecks > double(kLargestKopecks)) {
        // Amounts over the limit, and NaN, show as eighteen asterisks.
        out = QString(18, u'*');
    } else {
        const qint64 all = qint64(kopecks);
        const qint64 n = all / 100;
        const int k = int(all % 100);
        // Built in a buffer of our own: appending to a QString word by word
        // costs more than the rest of the work together.
        std::u16string& b = buffer_;
        b.clear();
        if (n == 0) {
            // Zero whole units use item 12 of the One list, and the units triad then adds the
            // currency in form 3.
            appendWord(b, itemOf(words_.one, 12));
        } else {
            appendTriad(b, int(n / 1000000000), 3);
            appendTriad(b, int(n % 1000000000 / 1000000), 2);
            appendTriad(b, int(n % 1000000 / 1000), 1);
        }
        appendTriad(b, int(n % 1000), 0);
        if (words_.hasFraction) {
            // The comma follows the last word directly, without the blank that appendWord left.
            while (!b.empty() && isBlank(b.back())) {
                b.pop_back();
            }
            b.append(reinterpret_cast<const char16_t*>(comma_.utf16()), std::size_t(comma_.size()));
            b += u' ';
            b += char16_t(u'0' + k / 10);  // "00 ": at least two digits
            b += char16_t(u'0' + k % 10);
            b += u' ';
            // Above 20, only the last digit chooses the form: 21 → form 1, 15 → form 3, 34 → form
            // 2.
            const int g = k <= 20 ? k : k % 10;
            appendWord(b, itemOf(words_.cop, formOf(g)));
        }
        if (!b.empty()) {
            // Upper-cases the first character, then cuts the text to 256 characters and trims
            // blanks at both ends.
            b[0] = QChar::toUpper(b[0]);
            if (b.size() > 256) {
                b.resize(256);
            }
            std::size_t from = 0, to = b.size();
            while (from < to && isBlank(b[from])) {
                ++from;
            }
            while (to > from && isBlank(b[to - 1])) {
                --to;
            }
            out = QString(reinterpret_cast<const QChar*>(b.data() + from), qsizetype(to - from));
        }
    }
    if (out != text_) {
        text_ = out;
        emit textChanged(text_);
    }
    if (target_) {
        // Set on every recompute, even when the text did not change.
        target_->setProperty("text", text_);
    }
}

std::optional<double> readPropisAmount(const QString& amount) {
    QString s = amount.trimmed();
    if (s.startsWith(u'-')) {
        s.remove(0, 1);  // the sign; the amount is written without it
    }
    // A dash inside the amount stands for the decimal point: "125-50" reads as 125.5.
    const qsizetype dash = s.indexOf(u'-');
    if (dash >= 0) {
        s[dash] = u'.';
    }
    QLocale c = QLocale::c();
    // Group separators are refused, so "1,000" is not read as a number.
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double v = c.toDouble(s, &ok);
    // Infinities are refused along with text that is not a number.
    if (!ok || !std::isfinite(v)) {
        return std::nullopt;
    }
    return v;
}

QString Propis(TInWord& words, const QString& amount) {
    const auto v = readPropisAmount(amount);
    if (!v) {
        throw InWordError(QStringLiteral("\"%1\" не число").arg(amount));
    }
    return words.InWords(*v);
}

}  // namespace words
