#pragma once

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

namespace output::rtf {

// The font and colour tables of a file being written. Fonts and colours are
// numbered in the order they are first asked for; colour 0 is "automatic".
class FormatTables {
public:
    int fontIndex(const QString& family);
    int colorIndex(const QColor& color);  // 1-based
    QByteArray header() const;            // "{\rtf1..." up to and including both tables

private:
    QStringList fonts_;
    QList<QRgb> colors_;
};

}  // namespace output::rtf
