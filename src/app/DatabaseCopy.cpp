#include "app/DatabaseCopy.h"

#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

#include "jet/Connection.h"

namespace app {

namespace {

void say(QString* error, const QString& text) {
    if (error) {
        *error = text;
    }
}

// What the engine keeps beside a database file. Beside a file that has just been
// replaced they belong to the old one and would be read into the new one.
void removeCompanions(const QString& database) {
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        QFile::remove(database + QLatin1String(suffix));
    }
}

}  // namespace

CopyResult copyDatabaseFile(const QString& source, const QString& destination, QString* error) {
    if (!QFileInfo(source).isFile()) {
        say(error, QStringLiteral("file not found"));
        return CopyResult::SourceUnreadable;
    }
    std::unique_ptr<jet::Connection> from;
    try {
        from = jet::Connection::open(QFile::encodeName(source).toStdString(),
                                     jet::Connection::OpenMode::ReadOnly);
    } catch (const jet::Error& e) {
        say(error, QString::fromUtf8(e.what()));
        return CopyResult::SourceUnreadable;
    }

    // Written beside the destination, renamed over it only when complete.
    const QString temp = destination + QStringLiteral(".part");
    const std::string tempName = QFile::encodeName(temp).toStdString();
    QFile::remove(temp);
    try {
        from->backupTo(tempName);
    } catch (const jet::Error& e) {
        say(error, QString::fromUtf8(e.what()));
        QFile::remove(temp);
        return CopyResult::DestinationFailed;
    }
    from.reset();

    std::error_code ec;
    std::filesystem::rename(tempName, QFile::encodeName(destination).toStdString(), ec);
    if (ec) {
        say(error, QStringLiteral("cannot replace %1: %2")
                       .arg(destination, QString::fromLocal8Bit(ec.message())));
        QFile::remove(temp);
        return CopyResult::DestinationFailed;
    }
    removeCompanions(destination);
    return CopyResult::Copied;
}

}  // namespace app
