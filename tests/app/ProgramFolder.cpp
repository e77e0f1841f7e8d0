/*
 * Builds a program folder for one test inside a temporary directory: the language file, the skin
 * stylesheets copied from the source tree and, for Database::Supplied, a newly created supplied
 * database. makeForm wires a main window to those files with a factory that opens the folder's
 * database. BoxRecorder::count tallies the recorded message boxes of one kind.
 */
#include "ProgramFolder.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>

#include "app/JetDatabase.h"
#include "app/Texts.h"
#include "db/Supplied.h"

ProgramFolder::ProgramFolder(Database db, const QByteArray& language) {
    // forFolder derives every program file path from the temporary directory and the base name.
    files_ = app::ProgramFiles::forFolder(dir_.path(), QStringLiteral("Marvolin3"));
    // write uses a fatal assertion inside a void helper, so a failure ends write only and the
    // constructor carries on.
    write(QStringLiteral("Lang.ini"), language);
    // QFile::copy does not create directories, so the skins folder is made first.
    QDir().mkpath(files_.skinsFolder());
    const QDir skins(QStringLiteral(MARVOLIN_TEST_SOURCE_DIR) + QStringLiteral("/data/Skins"));
    for (const QString& f : skins.entryList({QStringLiteral("*.qss")}, QDir::Files)) {
        // The folder is new, so no target exists and copy has nothing to refuse.
        QFile::copy(skins.filePath(f), files_.skinsFolder() + f);
    }
    if (db == Database::Supplied) {
        // encodeName gives the path in the file system's encoding for the std::string the builder
        // takes.
        db::createSuppliedDatabase(QFile::encodeName(files_.database()).toStdString());
    }
}

QByteArray ProgramFolder::defaultLanguage() {
    // An INI section whose header is the language name, holding the keys the tests read; the %s
    // placeholders are filled by the program.
    return QByteArray(
        "[Russian]\n"
        "TNS_PROGNAME=Марволин\n"
        "TNS_WORKS=Работы\nTNS_MATERIALS=Материалы\nTNS_PERSONAL=Персонал\n"
        "TNS_EXPLICATION=Экспликация\nTNS_DEVICE=Инструмент\nTNS_ACCOUNT=Финансы\n"
        "TNS_DEFECTS=Дефекты\nTNS_REPORTS=Отчёты\nTNS_SECURITY=Доступ\nTNS_MENU_HELP=Справка\n"
        "TNS_ANALYZE=Анализ\n"
        "TNS_ERROR=Ошибка\nTNS_WARNING=Внимание\nTNS_INFO=Сообщение\n"
        "TNS_UPDATEBASE=База данных версии \"%s\" будет обновлена до версии \"%s\".\n"
        "TNS_PREPAREBASE=Новая база данных готовится к работе с версией %s.\n"
        "TNS_UNABLE_TO_OPEN_DATABASE=Не удаётся открыть файл базы данных \"%s\".\n"
        "TNS_QUERY_COMPLETED=Готово.\n"
        "TNS_RESTORE_CONFIRM=Восстановить базу из копии \"%s\" от %s? Изменения пропадут.\n"
        "TNS_RESTORE_SAME_FILE=Это сама база, а не копия.\n"
        "TNS_LANGUAGE_CODE=ru\n"
        "TNS_BACKUP_REMAINIG=Резервная копия базы не делалась больше #3 дней. Сделать её сейчас?\n"
        "TNS_ADMIN=Администратор\nTNS_USER_LOW=пользователь\n"
        "TNS_NO_USER=Нет пользователя с таким именем и паролем.\n"
        "TNS_NO_ROLE=У пользователя нет роли.\n"
        "TNS_NO_ACCESS=Нет доступа\nTNS_TABNO=Щёлкните по закладке.\n"
        "TNS_DEL_ADMIN=Удалить администратора?\nTNS_CHANGE_ADMIN=Администратор сохранён.\n"
        "TNS_SUPPLY=Поставки\nTNS_RASMAT=Расход\n"
        "TNS_VERSION=Версия\nTNS_CORP=Марволин\nTNS_USER=Пользователь\nTNS_ABOUT_CAPTION=О "
        "программе\n");
}

void ProgramFolder::write(const QString& name, const QByteArray& content) const {
    QFile f(path(name));
    // Returns from write only, as in the constructor.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}

QByteArray ProgramFolder::read(const QString& name) const {
    QFile f(path(name));
    // A missing file reads as an empty array, so tests compare contents without a separate
    // existence check.
    if (!f.open(QIODevice::ReadOnly)) {
        return {};
    }
    return f.readAll();
}

QStringList ProgramFolder::entries() const {
    // Only plain files, sorted by name.
    return QDir(files_.folder).entryList(QDir::Files, QDir::Name);
}

std::unique_ptr<app::TMainForm> ProgramFolder::makeForm() const {
    auto language = std::make_unique<app::LanguageFile>();
    // The language is loaded first so its name is known to the database factory.
    language->load(files_.languageFile());
    const QString languageName = language->languageName();
    // A local copy, so the lambda holds the paths by value and does not depend on this folder
    // object.
    const app::ProgramFiles files = files_;
    return std::make_unique<app::TMainForm>(
        files_, std::move(language), [files, languageName](const app::Texts& texts) {
            return std::make_unique<app::JetDatabase>(files.database(), texts, languageName);
        });
}

int BoxRecorder::count(app::BoxKind kind) const {
    int n = 0;
    for (const auto& b : sink.boxes) {
        n += b.kind == kind ? 1 : 0;
    }
    return n;
}
