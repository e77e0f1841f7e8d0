/*
 * Writes an export's bytes through QSaveFile. The target is replaced only on commit, so a refused
 * path, a failed open or a short write leaves any existing file as it was.
 */
#include "output/report/export/ExportFile.h"

#include <QFileInfo>
#include <QSaveFile>

namespace report::exporting {

bool writeWholeFile(const QString& path, const QByteArray& bytes) {
    if (path.isEmpty() || QFileInfo(path).isDir())
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

}  // namespace report::exporting
