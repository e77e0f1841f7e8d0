/*
 * Keeps the lines of a word table together with a hash of their items. setLines, setSeparator and
 * setValue all end in index(), so item() and items() always read from the current lines and the
 * current separator.
 */
#include "output/words/WordTable.h"

namespace words {

const QStringList& WordTable::builtInLines() {
    static const QStringList lines = {
        QStringLiteral("One=один;два;три;четыре;пять;шесть;семь;восемь;девять;одна;две;ноль"),
        QStringLiteral("Ten=десять;одиннадцать;двенадцать;тринадцать;четырнадцать;пятнадцать;"
                       "шестнадцать;семнадцать;восемнадцать;девятнадцать"),
        QStringLiteral("Twen=двадцать;тридцать;сорок;пятьдесят;шестьдесят;семьдесят;"
                       "восемьдесят;девяносто"),
        QStringLiteral("Hndr=сто;двести;триста;четыреста;пятьсот;шестьсот;семьсот;восемьсот;"
                       "девятьсот"),
        QStringLiteral("Thou=тысяча;тысячи;тысяч"),
        QStringLiteral("Mill=миллион;миллиона;миллионов"),
        QStringLiteral("Bill=миллиард;миллиарда;миллиардов"),
        QStringLiteral("Currency=рубль;рубля;рублей"),
        QStringLiteral("CurrencyMale=1"),
        QStringLiteral("Cop=копейка;копейки;копеек"),
        QStringLiteral("Comma=,"),
        QStringLiteral("Month1=Января;Февраля;Марта;Апреля;Мая;Июня;Июля;Августа;Сентября;"
                       "Октября;Ноября;Декабря"),
        QStringLiteral("Month2=Январь;Февраль;Март;Апрель;Май;Июнь;Июль;Август;Сентябрь;"
                       "Октябрь;Ноябрь;Декабрь"),
        QStringLiteral("DayOfWeek=воскресенье;понедельник;вторник;среда;четверг;пятница;суббота"),
    };
    return lines;
}

// The lines are taken as they stand; order matters, because index() keeps the first line for each
// key.
void WordTable::setLines(const QStringList& lines) {
    lines_ = lines;
    index();
}

void WordTable::setSeparator(QChar separator) {
    // Re-indexing is needed only when the separator really changes, since that is the only way the
    // split items change.
    if (separator != separator_) {
        separator_ = separator;
        index();
    }
}

// Items are numbered from 1, so n = 0 or a negative n gives an empty string. The key is
// lower-cased here to match the lower-cased keys that index() stores.
QString WordTable::item(const QString& key, int n) const {
    if (n < 1) {
        return {};
    }
    const auto it = items_.constFind(key.toLower());
    if (it == items_.constEnd() || n > it->size()) {
        return {};
    }
    return it->at(n - 1);
}

void WordTable::setValue(const QString& key, const QString& value) {
    const QString line = key + u'=' + value;
    for (QString& l : lines_) {
        // Keys are compared without case on the text before the first '='. Only the first matching
        // line is replaced, which is the same line index() reads, and the new line takes the
        // caller's spelling of the key.
        if (l.section(u'=', 0, 0).compare(key, Qt::CaseInsensitive) == 0) {
            l = line;
            index();
            return;
        }
    }
    lines_.append(line);
    index();
}

void WordTable::index() {
    items_.clear();
    for (const QString& line : lines_) {
        const qsizetype eq = line.indexOf(u'=');
        // A line without '=' counts as a key whose value is empty; splitting an empty string gives
        // a single empty item.
        const QString key = (eq < 0 ? line : line.left(eq)).toLower();
        if (items_.contains(key)) {
            continue;  // the first line with a key wins
        }
        const QString value = eq < 0 ? QString() : line.mid(eq + 1);
        // Empty parts are kept, so positions stay fixed. For example, "Cop=a;b;c" gives key "cop"
        // with items a, b, c, and item("COP", 2) returns "b".
        items_.insert(key, value.split(separator_));
    }
}

}  // namespace words
