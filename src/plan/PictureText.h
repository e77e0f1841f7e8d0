#pragma once

#include <QString>

#include "db/Texts.h"

namespace plan {

// Breaks a text into lines of at most `maxColumns` characters joined by
// "\r\n". A line ends after a tab, a blank, "-", "." or a backslash: the last
// such character that keeps the line within the width; a run without one is
// left whole, however long.
QString wrapAtBreaks(const QString& text, int maxColumns);

// The label shown in the picture box when an element's picture file is
// missing: the text of "TNS_NOTFOUND", a blank and the path, wrapped at 16.
QString notFoundLabel(const db::Texts& texts, const QString& path);

}  // namespace plan
