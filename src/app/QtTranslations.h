#pragma once

#include <QString>

namespace app {

// Gives Qt's own texts (the buttons of message boxes, the file and font dialogs, the
// context menus of text boxes) in the interface language: loads Qt's translation
// "qtbase_<code>" from Qt's translations folder ("ru", "en", ...; the code is the
// language file's "TNS_LANGUAGE_CODE") and installs it in the application, in place
// of one installed before. False, and Qt's English kept, when there is none.
bool installQtTranslations(const QString& code);

// Where Qt's translations are looked for.
QString qtTranslationsFolder();

}  // namespace app
