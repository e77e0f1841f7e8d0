#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>
#include <string>

#include "output/words/WordTable.h"

namespace words {

// Raised by the loading, saving and file name of TInWord; the message is shown
// to the user as it stands.
class InWordError : public std::runtime_error {
public:
    explicit InWordError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

// An amount of money written out in words, «Сто двадцать три рубля, 05 копеек»,
// from a table of number and currency words (built in, or read from a language
// support file, *.lng). The text is kept and rebuilt when the value, the table
// or an option changes.
class TInWord : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString FileName READ fileName WRITE setFileName)
    Q_PROPERTY(QString Comma READ comma WRITE setComma)
    Q_PROPERTY(QString CurrencyName READ currencyName)
    Q_PROPERTY(bool Male READ male WRITE setMale)
    Q_PROPERTY(QString Text READ text NOTIFY textChanged)
    Q_PROPERTY(QChar Separator READ separator WRITE setSeparator)
    Q_PROPERTY(QObject* Target READ target WRITE setTarget)
    Q_PROPERTY(double Value READ value WRITE setValue)

public:
    // Above this the text is a row of asterisks.
    static constexpr double kLargest = 999999999999.99;

    explicit TInWord(QObject* parent = nullptr);

    // Reads a language support file (UTF-8, or the Windows Cyrillic code page
    // when it is not valid UTF-8). On failure the built-in table comes back and
    // InWordError is raised.
    virtual void LoadFromFile(const QString& name);
    // Writes the table, UTF-8, one line per entry.
    virtual void SaveToFile(const QString& name) const;

    // The text of X (its absolute value).
    QString InWords(double x);

    QString fileName() const { return fileName_; }
    // Loads the file unless the name is the same but for case; a missing file
    // raises InWordError before anything is loaded.
    void setFileName(const QString& name);
    QString comma() const { return comma_; }
    void setComma(const QString& comma);
    QString currencyName() const;
    bool male() const { return male_; }
    void setMale(bool male);
    QString text() const { return text_; }
    QChar separator() const { return table_.separator(); }
    void setSeparator(QChar separator);
    QObject* target() const { return target_; }
    // Any object with a "text" property; it gets Text at every change.
    void setTarget(QObject* target);
    double value() const { return value_; }
    void setValue(double value);

    const QStringList& table() const { return table_.lines(); }

signals:
    void textChanged(const QString& text);

private:
    // The entries the text is made of, their items trimmed, taken from the
    // table whenever it changes (the text is rebuilt often, the table seldom).
    struct Words {
        QStringList one, ten, twen, hndr, cop;
        QStringList units[4];      // Currency, Thou, Mill, Bill
        bool hasFraction = false;  // item 1 of Cop is not empty
    };

    void restoreBuiltIn();
    void tableChanged();
    bool maleFromTable() const;
    void recompute();
    void appendTriad(std::u16string& out, int t, int i) const;

    WordTable table_;
    Words words_;
    QString fileName_;
    QString comma_ = QStringLiteral(",");
    bool male_ = false;
    QString text_;
    QPointer<QObject> target_;
    double value_ = 0;
    std::u16string buffer_;  // where the text is built
};

// The report function: the amount in words of a number given as text. A leading
// "-" is the sign (the absolute value is written); the next "-" stands for the
// decimal point ("1234-5" is 1234.5); "." is read too. Text that is not a number
// raises InWordError.
QString Propis(TInWord& words, const QString& amount);
// The number Propis reads from the text, or nothing.
std::optional<double> readPropisAmount(const QString& amount);

}  // namespace words
