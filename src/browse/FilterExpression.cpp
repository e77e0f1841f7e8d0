#include "browse/FilterExpression.h"

#include "browse/DisplayFormat.h"

namespace browse {

namespace {

int compareText(const QString& a, const QString& b) {
    return QString::compare(a, b, Qt::CaseInsensitive);
}

QString valueText(const QVariant& v) {
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("+") : QStringLiteral("-");
    if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime)
        return displayText(v, QString());
    return v.toString();
}

bool valueDate(const QVariant& v, QDateTime& out) {
    if (v.typeId() == QMetaType::QDate) {
        out = QDateTime(v.toDate(), QTime(0, 0));
        return out.isValid();
    }
    if (v.typeId() == QMetaType::QDateTime) {
        out = v.toDateTime();
        return out.isValid();
    }
    if (v.typeId() == QMetaType::QString) {
        bool hasTime = false;
        return parseFilterDate(v.toString().trimmed(), out, hasTime);
    }
    return false;
}

bool valueNumber(const QVariant& v, double& out) {
    if (isNumeric(v)) {
        out = v.toDouble();
        return true;
    }
    if (v.typeId() == QMetaType::Bool) {
        out = v.toBool() ? -1 : 0;
        return true;
    }
    if (v.typeId() == QMetaType::QString) {
        bool ok = false;
        out = v.toString().trimmed().toDouble(&ok);
        return ok;
    }
    return false;
}

}  // namespace

bool parseFilterDate(const QString& textIn, QDateTime& out, bool& hasTime) {
    QString text = textIn.trimmed();
    hasTime = false;
    static const QRegularExpression dotted(
        R"(^(\d{1,2})\.(\d{1,2})\.(\d{2,4})(?:\s+(\d{1,2}):(\d{2})(?::(\d{2}))?)?$)");
    static const QRegularExpression iso(
        R"(^(\d{4})-(\d{1,2})-(\d{1,2})(?:[ T](\d{1,2}):(\d{2})(?::(\d{2}))?)?$)");
    static const QRegularExpression jet(
        R"(^#(\d{1,2})/(\d{1,2})/(\d{2,4})(?:\s+(\d{1,2}):(\d{2})(?::(\d{2}))?)?#$)");
    int y = 0, m = 0, d = 0;
    QRegularExpressionMatch match;
    if ((match = dotted.match(text)).hasMatch()) {
        d = match.captured(1).toInt();
        m = match.captured(2).toInt();
        y = match.captured(3).toInt();
    } else if ((match = iso.match(text)).hasMatch()) {
        y = match.captured(1).toInt();
        m = match.captured(2).toInt();
        d = match.captured(3).toInt();
    } else if ((match = jet.match(text)).hasMatch()) {
        m = match.captured(1).toInt();
        d = match.captured(2).toInt();
        y = match.captured(3).toInt();
    } else {
        return false;
    }
    if (y < 100)
        y += y < 30 ? 2000 : 1900;
    QDate date(y, m, d);
    if (!date.isValid())
        return false;
    QTime time(0, 0);
    if (!match.captured(4).isEmpty()) {
        time = QTime(match.captured(4).toInt(), match.captured(5).toInt(),
                     match.captured(6).isEmpty() ? 0 : match.captured(6).toInt());
        if (!time.isValid())
            return false;
        hasTime = true;
    }
    out = QDateTime(date, time);
    return true;
}

FilterExpression FilterExpression::parse(const QString& input) {
    FilterExpression f;
    f.text_ = input;
    const QString s = input;
    int i = 0;
    const int n = s.size();
    auto skipBlanks = [&] {
        while (i < n && s[i].isSpace())
            ++i;
    };
    auto wordAt = [&](int pos, const char* word) {
        QLatin1StringView w(word);
        if (pos + int(w.size()) > n)
            return false;
        if (QStringView(s).mid(pos, w.size()).compare(w, Qt::CaseInsensitive) != 0)
            return false;
        int end = pos + int(w.size());
        return end == n || s[end].isSpace() || s[end] == '\'' || s[end] == '#';
    };
    skipBlanks();
    if (i == n)
        return f;  // empty: no filter

    std::vector<Term> current;
    while (true) {
        skipBlanks();
        Term t;
        // Operator.
        if (wordAt(i, "like")) {
            t.op = Op::Like;
            i += 4;
        } else if (s.mid(i, 2) == "<>" || s.mid(i, 2) == "!=") {
            t.op = Op::NotEqual;
            i += 2;
        } else if (s.mid(i, 2) == "<=") {
            t.op = Op::LessEqual;
            i += 2;
        } else if (s.mid(i, 2) == ">=") {
            t.op = Op::GreaterEqual;
            i += 2;
        } else if (i < n && s[i] == '=') {
            t.op = Op::Equal;
            ++i;
        } else if (i < n && s[i] == '<') {
            t.op = Op::Less;
            ++i;
        } else if (i < n && s[i] == '>') {
            t.op = Op::Greater;
            ++i;
        }
        skipBlanks();
        // Operand.
        if (i < n && s[i] == '\'') {
            ++i;
            QString value;
            bool closed = false;
            while (i < n) {
                if (s[i] == '\'') {
                    if (i + 1 < n && s[i + 1] == '\'' && i + 2 < n && !s[i + 2].isSpace()) {
                        value += '\'';
                        i += 2;
                        continue;
                    }
                    // A quote closes the value when what follows ends the term.
                    int j = i + 1;
                    while (j < n && s[j].isSpace())
                        ++j;
                    if (j == n || wordAt(j, "and") || wordAt(j, "or")) {
                        closed = true;
                        ++i;
                        break;
                    }
                }
                value += s[i];
                ++i;
            }
            if (!closed) {
                f.error_ = QStringLiteral("Unclosed quote");
                f.groups_.clear();
                return f;
            }
            t.quoted = true;
            t.kind = Kind::Text;
            t.text = value;
        } else {
            int start = i;
            if (i < n && s[i] == '#') {
                int close = s.indexOf('#', i + 1);
                i = close < 0 ? n : close + 1;
            } else {
                // Up to " and " / " or " or the end; a date with a time keeps its blank.
                while (i < n) {
                    if (s[i].isSpace()) {
                        int j = i;
                        while (j < n && s[j].isSpace())
                            ++j;
                        if (j == n || wordAt(j, "and") || wordAt(j, "or"))
                            break;
                    }
                    ++i;
                }
            }
            QString word = s.mid(start, i - start).trimmed();
            if (word.isEmpty()) {
                f.error_ = QStringLiteral("Missing value");
                f.groups_.clear();
                return f;
            }
            bool ok = false;
            double number = word.toDouble(&ok);
            QDateTime date;
            bool hasTime = false;
            if (word.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0) {
                t.kind = Kind::Null;
            } else if (parseFilterDate(word, date, hasTime)) {
                t.kind = Kind::Date;
                t.date = date;
                t.dateHasTime = hasTime;
            } else if (ok) {
                t.kind = Kind::Number;
                t.number = number;
            } else {
                t.kind = Kind::Text;
            }
            t.text = word;
        }
        if (t.kind == Kind::Null && t.op != Op::Equal && t.op != Op::NotEqual &&
            t.op != Op::Default) {
            f.error_ = QStringLiteral("NULL compares only with = and <>");
            f.groups_.clear();
            return f;
        }
        if (t.op == Op::Like) {
            QString pattern;
            for (QChar c : t.text) {
                if (c == '*' || c == '%')
                    pattern += ".*";
                else if (c == '?' || c == '_')
                    pattern += '.';
                else
                    pattern += QRegularExpression::escape(QString(c));
            }
            t.like = QRegularExpression(QRegularExpression::anchoredPattern(pattern),
                                        QRegularExpression::CaseInsensitiveOption |
                                            QRegularExpression::DotMatchesEverythingOption);
        }
        current.push_back(std::move(t));
        skipBlanks();
        if (i >= n)
            break;
        if (wordAt(i, "and")) {
            i += 3;
        } else if (wordAt(i, "or")) {
            i += 2;
            f.groups_.push_back(std::move(current));
            current.clear();
        } else {
            f.error_ = QStringLiteral("Unexpected text: ") + s.mid(i);
            f.groups_.clear();
            return f;
        }
        skipBlanks();
        if (i >= n) {
            f.error_ = QStringLiteral("Missing term");
            f.groups_.clear();
            return f;
        }
    }
    f.groups_.push_back(std::move(current));
    return f;
}

bool FilterExpression::matchTerm(const Term& t, const QVariant& value) const {
    const bool isNull = !value.isValid() || value.isNull();
    if (t.kind == Kind::Null)
        return (t.op == Op::NotEqual) ? !isNull : isNull;
    if (isNull)
        return false;

    auto decide = [&](int cmp) {
        switch (t.op) {
            case Op::Default:
            case Op::Equal:
                return cmp == 0;
            case Op::NotEqual:
                return cmp != 0;
            case Op::Less:
                return cmp < 0;
            case Op::Greater:
                return cmp > 0;
            case Op::LessEqual:
                return cmp <= 0;
            case Op::GreaterEqual:
                return cmp >= 0;
            case Op::Like:
                return false;
        }
        return false;
    };

    if (t.op == Op::Like)
        return t.like.match(valueText(value)).hasMatch();

    switch (t.kind) {
        case Kind::Date: {
            QDateTime v;
            if (!valueDate(value, v))
                break;  // compare as text below
            if (!t.dateHasTime) {
                QDate a = v.date(), b = t.date.date();
                return decide(a < b ? -1 : (a > b ? 1 : 0));
            }
            return decide(v < t.date ? -1 : (v > t.date ? 1 : 0));
        }
        case Kind::Number: {
            double v = 0;
            if (!valueNumber(value, v))
                break;
            return decide(v < t.number ? -1 : (v > t.number ? 1 : 0));
        }
        default:
            break;
    }
    const QString v = valueText(value);
    if (t.op == Op::Default && !t.quoted)
        return v.contains(t.text, Qt::CaseInsensitive);
    if (t.kind == Kind::Text && isNumeric(value) && t.op != Op::Default && t.op != Op::Equal &&
        t.op != Op::NotEqual) {
        // A quoted number against a number column still orders as numbers.
        bool ok = false;
        double number = t.text.toDouble(&ok);
        if (ok) {
            double d = value.toDouble();
            return decide(d < number ? -1 : (d > number ? 1 : 0));
        }
    }
    return decide(compareText(v, t.text));
}

bool FilterExpression::matches(const QVariant& value) const {
    if (!error_.isEmpty())
        return false;
    if (groups_.empty())
        return true;
    for (const auto& group : groups_) {
        bool all = true;
        for (const auto& term : group) {
            if (!matchTerm(term, value)) {
                all = false;
                break;
            }
        }
        if (all)
            return true;
    }
    return false;
}

}  // namespace browse
