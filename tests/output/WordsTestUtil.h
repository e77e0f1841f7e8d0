#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <ostream>

// Writes bytes to a file of the folder; returns its path.
inline QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) {
        f.write(bytes);
    }
    return path;
}

// The number words of the built-in table, as a file would give them.
inline QByteArray numberLines() {
    return QStringLiteral(
               "One=один;два;три;четыре;пять;шесть;семь;восемь;девять;одна;две;ноль\n"
               "Ten=десять;одиннадцать;двенадцать;тринадцать;четырнадцать;пятнадцать;"
               "шестнадцать;семнадцать;восемнадцать;девятнадцать\n"
               "Twen=двадцать;тридцать;сорок;пятьдесят;шестьдесят;семьдесят;восемьдесят;"
               "девяносто\n"
               "Hndr=сто;двести;триста;четыреста;пятьсот;шестьсот;семьсот;восемьсот;девятьсот\n"
               "Thou=тысяча;тысячи;тысяч\n"
               "Mill=миллион;миллиона;миллионов\n"
               "Bill=миллиард;миллиарда;миллиардов\n")
        .toUtf8();
}

// A feminine currency: the hryvnia.
inline QByteArray hryvniaFile() {
    return numberLines() + QStringLiteral(
                               "Currency=гривна;гривны;гривен\nCurrencyMale=0\n"
                               "Cop=копейка;копейки;копеек\nComma=,\n")
                               .toUtf8();
}

// A masculine currency with its own fraction and comma: the dollar.
inline QByteArray dollarFile() {
    return numberLines() + QStringLiteral(
                               "Currency=доллар;доллара;долларов\nCurrencyMale=Да\n"
                               "Cop=цент;цента;центов\nComma= . \n")
                               .toUtf8();
}

// Test failures show texts as text.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
