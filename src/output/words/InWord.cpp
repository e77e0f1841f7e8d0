#include "output/words/InWord.h"

#include <QFileInfo>
#include <QLocale>
#include <cmath>

#include "output/words/LngFile.h"

namespace words {

namespace {

const QString kClassName = QStringLiteral("TInWord");
constexpr qint64 kLargestKopecks = 99999999999999;  // kLargest in hundredths

// The form of a unit word after a number ending in t (0 to 19): 1, 2 or 3.
int formOf(int t) {
    if (t == 1) {
        return 1;
    }
    return t >= 2 && t <= 4 ? 2 : 3;
}

}  // namespace

TInWord::TInWord(QObject* parent) : QObject(parent) {
    restoreBuiltIn();
}

void TInWord::restoreBuiltIn() {
    table_.setLines(WordTable::builtInLines());
    male_ = maleFromTable();
    comma_ = table_.item(QStringLiteral("Comma"), 1).trimmed();
    recompute();
}

bool TInWord::maleFromTable() const {
    const QString word = table_.item(QStringLiteral("CurrencyMale"), 1).trimmed().toUpper();
    return !word.isEmpty() && QStringLiteral("YES,Y,T,TRUE,ДА,Д,М,M,1").contains(word);
}

void TInWord::LoadFromFile(const QString& name) {
    try {
        table_.setLines(readLngLines(name));
        if (table_.item(QStringLiteral("One"), 9).isEmpty()) {
            throw InWordError(QStringLiteral("Это не файл поддержки языка!"));
        }
        male_ = maleFromTable();
        setComma(table_.item(QStringLiteral("Comma"), 1));
        recompute();
    } catch (const InWordError& e) {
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
        recompute();
    }
}

void TInWord::setSeparator(QChar separator) {
    if (separator != table_.separator()) {
        table_.setSeparator(separator);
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

void TInWord::appendWord(QString& out, const QString& key, int n) const {
    // An empty item (a zero, a missing form) adds nothing, not even a blank.
    const QString word = table_.item(key, n).trimmed();
    if (!word.isEmpty()) {
        out += word;
        out += u' ';
    }
}

// The words of one triad t (0 to 999); i is 0 for the units, 1 thousands,
// 2 millions, 3 billions.
void TInWord::appendTriad(QString& out, int t, int i) const {
    static const QString unitKeys[] = {QStringLiteral("Currency"), QStringLiteral("Thou"),
                                       QStringLiteral("Mill"), QStringLiteral("Bill")};
    static const QString one = QStringLiteral("One"), ten = QStringLiteral("Ten"),
                         twen = QStringLiteral("Twen"), hndr = QStringLiteral("Hndr");
    const bool feminine = i == 1 || (i == 0 && !male_);
    if (t == 0 && i > 0) {
        return;
    }
    appendWord(out, hndr, t / 100);
    t %= 100;
    if (t >= 20) {
        appendWord(out, twen, t / 10 - 1);
        t %= 10;
    }
    if (t >= 10) {
        appendWord(out, ten, t - 9);
    } else if ((t == 1 || t == 2) && feminine) {
        appendWord(out, one, t + 9);
    } else {
        appendWord(out, one, t);
    }
    appendWord(out, unitKeys[i], formOf(t));
}

void TInWord::recompute() {
    // Whole kopecks first (halves to even), so that 1.999 is two rubles and
    // never one ruble and a hundred kopecks.
    const double v = value_;
    const bool tooLarge = !(v <= kLargest);  // also what is not a number
    const double kopecks = tooLarge ? 0 : std::nearbyint(v * 100.0);
    QString out;
    if (tooLarge || kopecks > double(kLargestKopecks)) {
        out = QString(18, u'*');
    } else {
        const qint64 all = qint64(kopecks);
        const qint64 n = all / 100;
        const int k = int(all % 100);
        out.reserve(160);
        if (n == 0) {
            appendWord(out, QStringLiteral("One"), 12);
        } else {
            appendTriad(out, int(n / 1000000000), 3);
            appendTriad(out, int(n % 1000000000 / 1000000), 2);
            appendTriad(out, int(n % 1000000 / 1000), 1);
        }
        appendTriad(out, int(n % 1000), 0);
        const QString cop = QStringLiteral("Cop");
        if (!table_.item(cop, 1).isEmpty()) {
            out = out.trimmed();
            out += comma_;
            out += u' ';
            out += QStringLiteral("%1 ").arg(k, 2, 10, QLatin1Char('0'));
            const int g = k <= 20 ? k : k % 10;
            appendWord(out, cop, formOf(g));
        }
        if (!out.isEmpty()) {
            out = (out.left(1).toUpper() + out.mid(1, 255)).trimmed();
        }
    }
    if (out != text_) {
        text_ = out;
        emit textChanged(text_);
    }
    if (target_) {
        target_->setProperty("text", text_);
    }
}

std::optional<double> readPropisAmount(const QString& amount) {
    QString s = amount.trimmed();
    if (s.startsWith(u'-')) {
        s.remove(0, 1);  // the sign; the amount is written without it
    }
    const qsizetype dash = s.indexOf(u'-');
    if (dash >= 0) {
        s[dash] = u'.';
    }
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double v = c.toDouble(s, &ok);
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
