#pragma once

// The program's language files as the tests' texts: Russian (data/Lang.ini) and
// English (data/Lang.English.ini), read by the program's own reader.

#include <QString>
#include <functional>
#include <memory>

#include "db/IniTexts.h"

inline std::function<QString(const QString&)> languageFile(const char* name) {
    auto file = std::make_shared<db::IniTexts>();
    file->load(QStringLiteral(MARVOLIN_TEST_SOURCE_DIR "/data/") + QString::fromLatin1(name));
    return [file](const QString& key) { return file->text(key); };
}

inline const std::function<QString(const QString&)>& russianTexts() {
    static const auto texts = languageFile("Lang.ini");
    return texts;
}

inline const std::function<QString(const QString&)>& englishTexts() {
    static const auto texts = languageFile("Lang.English.ini");
    return texts;
}
