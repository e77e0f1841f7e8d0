/*
 * Exercises saveFile and loadFile against real files in a temporary folder. A saved document loads
 * back with the same text, and a missing file or folder fails with a non-empty error. A file
 * holding plain text instead of rich text is still loaded as text, whether it is UTF-8 with a byte
 * order mark or in code page 1251. Each test makes its own QTemporaryDir, so the tests share no
 * files.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextDocument>

#include "RtfTestUtil.h"
#include "output/rtf/RtfFile.h"

using namespace output::rtf;

namespace {

// An ASSERT here returns only from this helper, not from the calling test. The QFile closes when
// it leaves scope, so the bytes are on disk before the caller loads them.
void writeBytes(const QString& path, const QByteArray& data) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

TEST(RtfFile, SaveThenLoadKeepsTheNotes) {
    QTemporaryDir dir;
    const QString path = dir.filePath("notepad.rtf");
    QTextDocument doc;
    doc.setPlainText(QString::fromUtf8("Купить саморезы\nПозвонить электрику"));
    QString error;
    ASSERT_TRUE(saveFile(path, doc, &error)) << error.toStdString();

    QTextDocument back;
    ASSERT_TRUE(loadFile(path, &back, &error)) << error.toStdString();
    EXPECT_EQ(back.toPlainText(), doc.toPlainText());
    // Nothing else is left in the folder (the new file replaces the old in one step).
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"notepad.rtf"});
}

TEST(RtfFile, MissingFileFailsAndLeavesTheDocument) {
    QTemporaryDir dir;
    QTextDocument doc;
    doc.setPlainText("mine");
    QString error;
    EXPECT_FALSE(loadFile(dir.filePath("absent.rtf"), &doc, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(doc.toPlainText(), "mine");
}

TEST(RtfFile, PlainTextFilesAreShownAsText) {
    struct Case {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"utf-8", QByteArray("\xEF\xBB\xBF") + QString::fromUtf8("Заметка\nвторая").toUtf8()},
        {"code page 1251", "\xc7\xe0\xec\xe5\xf2\xea\xe0\n\xe2\xf2\xee\xf0\xe0\xff"},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        const QString path = dir.filePath("notepad.rtf");
        writeBytes(path, c.bytes);
        QTextDocument doc;
        // loadFile is called without an error argument here, so that parameter may be left out;
        // both cases must give the same two lines.
        ASSERT_TRUE(loadFile(path, &doc)) << c.name;
        EXPECT_EQ(doc.toPlainText(), QString::fromUtf8("Заметка\nвторая")) << c.name;
    }
}

TEST(RtfFile, SaveIntoMissingFolderFailsWithAReason) {
    QTemporaryDir dir;
    QTextDocument doc;
    doc.setPlainText("x");
    QString error;
    EXPECT_FALSE(saveFile(dir.filePath("no/such/folder/notepad.rtf"), doc, &error));
    EXPECT_FALSE(error.isEmpty());
}

}  // namespace
