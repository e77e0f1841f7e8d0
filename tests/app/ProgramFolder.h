#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <memory>

#include "app/MainForm.h"
#include "app/Messages.h"
#include "app/ProgramFiles.h"

// A program folder of its own for one test: the language file, the skins and (unless
// asked otherwise) a fresh copy of the supplied database.
class ProgramFolder {
public:
    enum class Database { Supplied, None };
    explicit ProgramFolder(Database db = Database::Supplied,
                           const QByteArray& language = defaultLanguage());

    static QByteArray defaultLanguage();

    const app::ProgramFiles& files() const { return files_; }
    QString path(const QString& name) const { return files_.folder + name; }
    void write(const QString& name, const QByteArray& content) const;
    QByteArray read(const QString& name) const;
    QStringList entries() const;

    // The main window as the program entry makes it (not started yet).
    std::unique_ptr<app::TMainForm> makeForm() const;

private:
    QTemporaryDir dir_;
    app::ProgramFiles files_;
};

// Records every message box of its lifetime instead of showing it.
class BoxRecorder {
public:
    BoxRecorder() : old_(app::Messages::setSink(&sink)) {}
    ~BoxRecorder() { app::Messages::setSink(old_); }
    int count(app::BoxKind kind) const;
    app::RecordingSink sink;

private:
    app::MessageSink* old_;
};
