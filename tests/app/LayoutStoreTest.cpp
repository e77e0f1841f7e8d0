/*
 * Tests app::LayoutStore, which saves and loads text values for dotted paths in an INI file
 * through getter and setter callbacks bound to each path. The cases cover write order and
 * read-back, values kept for listed but unbound paths across a rewrite, escaping of line breaks
 * and backslashes, damaged or missing files that leave the bound values untouched, and sections
 * and comments outside [MainForm] being skipped.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "app/LayoutStore.h"

using app::LayoutStore;

namespace {

// Gives an empty array when the file cannot be opened.
QByteArray readAll(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// The ASSERT inside this void helper ends only the helper, not the test that calls it.
void writeAll(const QString& path, const QByteArray& data) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

}  // namespace

// The values change after bind and before save, so finding 312 and 28.15 in the file shows that
// save calls the getters at save time. A second store then loads them into reset variables through
// its setters.
TEST(LayoutStore, WritesListedPathsInOrderAndReadsThemBack) {
    QTemporaryDir dir;
    const QString file = dir.filePath("Marvolin3.ini");
    QString width = "250";
    QString caption = "27.4";
    {
        LayoutStore s;
        s.bind(
            "TreePanel.<P>.Width", [&] { return width; }, [&](const QString& v) { width = v; });
        s.bind(
            "labUSD.<P>.Caption", [&] { return caption; }, [&](const QString& v) { caption = v; });
        s.addPath(
            "FormPanel.TabSheetWork.PanelGridWork.<P>.Height");  // not bound: no value, not written
        width = "312";
        caption = "28.15";
        ASSERT_TRUE(s.save(file));
    }
    const QByteArray text = readAll(file);
    // Lines are written in the order the paths were bound, so the width line comes before the
    // caption line.
    EXPECT_LT(text.indexOf("TreePanel.<P>.Width=312"), text.indexOf("labUSD.<P>.Caption=28.15"));
    // A path that was only added, with no getter and no loaded value, leaves no line at all.
    EXPECT_EQ(text.indexOf("PanelGridWork"), -1);

    width = "0";
    caption = "";
    LayoutStore s2;
    s2.bind(
        "TreePanel.<P>.Width", [&] { return width; }, [&](const QString& v) { width = v; });
    s2.bind(
        "labUSD.<P>.Caption", [&] { return caption; }, [&](const QString& v) { caption = v; });
    ASSERT_TRUE(s2.load(file));
    EXPECT_EQ(width, "312");
    EXPECT_EQ(caption, "28.15");
}

// A path that is added but not bound keeps the value that load gave it, and save writes it back.
// Lines for paths that were never listed are dropped on the rewrite.
TEST(LayoutStore, ValuesOfPathsNotBoundYetSurviveARewrite) {
    QTemporaryDir dir;
    const QString file = dir.filePath("Marvolin3.ini");
    writeAll(file,
             "[MainForm]\n"
             "FormPanel.TabSheetPay.PanelGridPay.GridPay.<P>.FrozenCols=2\n"
             "Label1.Caption=Graphite\n");
    LayoutStore s;
    s.addPath("FormPanel.TabSheetPay.PanelGridPay.GridPay.<P>.FrozenCols");
    ASSERT_TRUE(s.load(file));
    EXPECT_EQ(s.value("FormPanel.TabSheetPay.PanelGridPay.GridPay.<P>.FrozenCols").value_or(""),
              "2");
    ASSERT_TRUE(s.save(file));
    EXPECT_NE(readAll(file).indexOf("GridPay.<P>.FrozenCols=2"), -1);
    // Not listed at all: not written again.
    EXPECT_EQ(readAll(file).indexOf("Label1.Caption"), -1);
}

TEST(LayoutStore, TextsWithLineBreaksAndBackslashesRoundTrip) {
    QTemporaryDir dir;
    const QString file = dir.filePath("x.ini");
    // The value holds backslashes, a newline and a trailing carriage return, each of which would
    // break a plain key=value line unless escaped. Load must give back exactly the same text.
    QString v = "C:\\backup\\copy.mdb\nsecond line\r";
    LayoutStore s;
    s.bind(
        "SaveDialogBackup.<P>.FileName", [&] { return v; }, [&](const QString& x) { v = x; });
    ASSERT_TRUE(s.save(file));
    const QString expected = v;
    v.clear();
    ASSERT_TRUE(s.load(file));
    EXPECT_EQ(v, expected);
}

// In every case load must return false and the bound width must stay at its default of 250.
TEST(LayoutStore, MissingOrDamagedFilesLeaveTheDefaults) {
    QTemporaryDir dir;
    struct Case {
        const char* name;
        QByteArray content;  // empty name below: no file at all
        bool exists;
    };
    const std::vector<Case> cases = {
        {"missing", {}, false},
        {"binary garbage", QByteArray("\x00\x01\xff\xfe[MainForm]\x00", 14), true},
        {"not utf-8", QByteArray("[MainForm]\nTreePanel.<P>.Width=\xe9\xff\n"), true},
        {"line without '='", QByteArray("[MainForm]\nTreePanel.<P>.Width 300\n"), true},
        {"unterminated section", QByteArray("[MainForm\nTreePanel.<P>.Width=300\n"), true},
        {"value before any section", QByteArray("TreePanel.<P>.Width=300\n"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = dir.filePath(QString::fromLatin1(c.name) + ".ini");
        if (c.exists) {
            writeAll(file, c.content);
        }
        QString width = "250";
        LayoutStore s;
        s.bind(
            "TreePanel.<P>.Width", [&] { return width; }, [&](const QString& v) { width = v; });
        EXPECT_FALSE(s.load(file));
        EXPECT_EQ(width, "250");
    }
}

// The 999 under [Other] is ignored and the [MainForm] section with CRLF line ends is still read,
// so only 321 is applied. The leading ';' line is a comment.
TEST(LayoutStore, OtherSectionsAndCommentsAreIgnored) {
    QTemporaryDir dir;
    const QString file = dir.filePath("x.ini");
    writeAll(file,
             "; written by "
             "hand\n[Other]\nTreePanel.<P>.Width=999\n\n[MainForm]\r\nTreePanel.<P>.Width=321\r\n");
    QString width = "250";
    LayoutStore s;
    s.bind(
        "TreePanel.<P>.Width", [&] { return width; }, [&](const QString& v) { width = v; });
    ASSERT_TRUE(s.load(file));
    EXPECT_EQ(width, "321");
}
