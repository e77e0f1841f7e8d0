#pragma once

#include <QChar>
#include <QHash>
#include <QString>
#include <QStringList>

namespace words {

// The number and currency words of an amount in words: lines "Key=item;item;...",
// kept in their order. Keys are matched without case and the first line with a
// key wins; item 0, an item past the end and any item of a missing key are empty.
class WordTable {
public:
    // The Russian words with the ruble, used when no file is loaded.
    static const QStringList& builtInLines();

    void setLines(const QStringList& lines);
    const QStringList& lines() const { return lines_; }
    void setSeparator(QChar separator);
    QChar separator() const { return separator_; }

    // Item n (from 1) of the entry `key`, as it stands in the file.
    QString item(const QString& key, int n) const;
    // Every item of the entry `key`, as they stand; empty for a missing key.
    QStringList items(const QString& key) const { return items_.value(key.toLower()); }
    // Sets the value of the first line with `key`, or adds a line for it.
    void setValue(const QString& key, const QString& value);

private:
    void index();

    QStringList lines_;
    QChar separator_ = u';';
    // Lower-case key -> items of its first line.
    QHash<QString, QStringList> items_;
};

}  // namespace words
