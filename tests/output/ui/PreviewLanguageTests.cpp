// The preview and the image viewer speak the language file's texts, and the preview's
// export asks before it replaces files, naming the files it really writes.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolButton>

#include "LangTexts.h"
#include "TestDocument.h"
#include "db/Format.h"
#include "output/ui/CustomPreview.h"
#include "output/ui/DocumentExport.h"
#include "output/ui/DocumentPreview.h"
#include "output/ui/ImageBoxForm.h"

using output::ui::TfCustomPreview;

namespace {

std::shared_ptr<TestDocument> threePages() {
    return std::make_shared<TestDocument>(
        std::vector<QString>{QStringLiteral("Яблоки"), QStringLiteral("Груши"),
                             QStringLiteral("Сливы")},
        QStringLiteral("Фрукты"));
}

// A text a Russian user would not read: a word of Latin letters with a small letter
// ("Print", "JPEG pages"), or a key the language file did not give. Names of formats
// written in capitals (PDF, JPEG), a file pattern ("(*.pdf)") and symbols ("|<", "+")
// are not.
bool looksEnglish(QString text) {
    static const QRegularExpression pattern(QStringLiteral("\\(\\*\\.[A-Za-z0-9]+\\)"));
    static const QRegularExpression word(QStringLiteral("[a-z]"));
    text.remove(pattern);
    return text.contains(QLatin1String("TNS_")) || word.match(text).hasMatch();
}

// Every caption, hint and placeholder the user sees in the window's buttons, boxes,
// labels, menus and group titles; the window's own caption is not among them.
QStringList shownTexts(QWidget* window) {
    QStringList texts;
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
        if (!b->isVisibleTo(window))
            continue;
        texts << b->text() << b->toolTip();
        if (auto* tool = qobject_cast<QToolButton*>(b); tool && tool->menu())
            for (QAction* a : tool->menu()->actions())
                texts << a->text() << a->toolTip();
    }
    for (QLineEdit* e : window->findChildren<QLineEdit*>())
        if (e->isVisibleTo(window))
            texts << e->placeholderText() << e->toolTip();
    for (QGroupBox* g : window->findChildren<QGroupBox*>())
        texts << g->title();
    for (QLabel* l : window->findChildren<QLabel*>())
        if (l->isVisibleTo(window))
            texts << l->text();
    return texts;
}

QStringList englishAmong(const QStringList& texts) {
    QStringList found;
    for (const QString& t : texts)
        if (looksEnglish(t))
            found << t;
    return found;
}

}  // namespace

TEST(PreviewLanguage, WithTheRussianTextsNoCaptionOfThePreviewIsEnglish) {
    // The same check finds the English captions with the English texts, so it can fail.
    struct Case {
        const char* language;
        const std::function<QString(const QString&)>& texts;
        bool english;
    } cases[] = {{"English", englishTexts(), true}, {"Russian", russianTexts(), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        output::ui::showPreview(
            nullptr, c.texts, threePages(),
            {{QStringLiteral("RTF (*.rtf)"), [](const QString&) { return true; }}});
        TfCustomPreview* w = TfCustomPreview::existingInstance();
        ASSERT_NE(w, nullptr);
        auto* find = w->findChild<QLineEdit*>(QStringLiteral("editFind"));
        find->setText(QStringLiteral("вишни"));
        w->findChild<QPushButton*>(QStringLiteral("bFind"))->click();
        const QStringList shown = shownTexts(w);
        EXPECT_GE(shown.size(), 20);
        const QStringList english = englishAmong(shown);
        if (c.english) {
            EXPECT_GE(english.size(), 10) << english.join(QLatin1Char('|')).toStdString();
        } else {
            EXPECT_TRUE(english.isEmpty()) << english.join(QLatin1Char('|')).toStdString();
        }
        // The window's caption is the same in every language.
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Custom preview form - Фрукты"));
    }
    // The page of pages and the find's answer as the Russian file words them.
    TfCustomPreview* w = TfCustomPreview::existingInstance();
    EXPECT_EQ(w->statusText(), QStringLiteral("Страница 1 из 3"));
    EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("StatusBar1"))->text(),
              QStringLiteral("Страница 1 из 3 - «вишни» не найдено"));
    EXPECT_EQ(w->findChild<QPushButton*>(QStringLiteral("bPrint"))->text(),
              QStringLiteral("Печать"));
    EXPECT_EQ(w->exportFilters().value(1), QStringLiteral("Страницы в JPEG (*.jpg)"));
}

TEST(PreviewLanguage, TheImageViewerSpeaksRussian) {
    output::ui::TImageBoxForm form(russianTexts());
    QStringList errors;
    form.errorBox = [&](const QString& m) { errors << m; };
    const QStringList shown = shownTexts(&form) << form.windowTitle();
    EXPECT_GE(shown.size(), 10);
    EXPECT_TRUE(englishAmong(shown).isEmpty())
        << englishAmong(shown).join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(form.btnOk->text(), QStringLiteral("ОК"));
    EXPECT_FALSE(form.LoadImage(QStringLiteral("/nonexistent/plan.png")));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0],
              QStringLiteral("Не удалось загрузить изображение из «/nonexistent/plan.png»"));
}

TEST(PreviewLanguage, ExportAsksBeforeReplacingTheFilesItWrites) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto& en = englishTexts();
    auto path = [&](const char* name) { return dir.filePath(QString::fromLatin1(name)); };
    auto put = [](const QString& file) {
        QFile f(file);
        return f.open(QIODevice::WriteOnly) && f.write("old") == 3;
    };
    auto isOld = [](const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) && f.readAll() == "old";
    };
    struct Case {
        const char* what;
        int entry;             // 0 PDF, 1 JPEG pages
        const char* chosen;    // the file named in the save dialog
        const char* existing;  // a file there before, or nullptr
        bool answer;           // the answer to the question, if asked
        QString question;      // the question's text; empty when none is asked
        const char* replaced;  // a file that must be new afterwards, or nullptr
    } cases[] = {
        {"new PDF", 0, "a.pdf", nullptr, false, {}, "a.pdf"},
        {"PDF kept", 0, "b.pdf", "b.pdf", false,
         db::formatText(en(QStringLiteral("TNS_PREVIEW_OVERWRITE")), {path("b.pdf")}), nullptr},
        {"PDF replaced", 0, "c.pdf", "c.pdf", true,
         db::formatText(en(QStringLiteral("TNS_PREVIEW_OVERWRITE")), {path("c.pdf")}), "c.pdf"},
        // Three pages go to d-1.jpg ... d-3.jpg: a d.jpg there is not touched, not asked about.
        {"JPEG beside the name", 1, "d.jpg", "d.jpg", false, {}, "d-1.jpg"},
        {"JPEG page kept", 1, "e.jpg", "e-2.jpg", false,
         db::formatText(en(QStringLiteral("TNS_PREVIEW_OVERWRITE_PAGES")),
                        {"1", "3", path("e-2.jpg")}),
         nullptr},
    };
    output::ui::showPreview(nullptr, en, threePages());
    TfCustomPreview* w = TfCustomPreview::existingInstance();
    ASSERT_NE(w, nullptr);
    const QList<QAction*> entries =
        w->findChild<QToolButton*>(QStringLiteral("bExport"))->menu()->actions();
    ASSERT_EQ(entries.size(), 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.existing) {
            ASSERT_TRUE(put(path(c.existing)));
        }
        QString asked, proposedFilter;
        w->chooseExportFile = [&](const QString&, const QString& filter) {
            proposedFilter = filter;
            return path(c.chosen);
        };
        w->askOverwrite = [&](const QString& question) {
            asked = question;
            return c.answer;
        };
        w->errorBox = [](const QString& m) { ADD_FAILURE() << m.toStdString(); };
        entries[c.entry]->trigger();
        EXPECT_EQ(proposedFilter, w->exportFilters()[c.entry]);
        EXPECT_EQ(asked, c.question);
        if (c.existing && !c.answer) {
            EXPECT_TRUE(isOld(path(c.existing)));
        }
        if (c.replaced) {
            EXPECT_TRUE(QFile::exists(path(c.replaced)));
            EXPECT_FALSE(isOld(path(c.replaced)));
        }
        if (c.entry == 1 && !c.replaced) {
            EXPECT_FALSE(QFile::exists(output::ui::jpegPagePath(path(c.chosen), 0, 3)));
        }
    }
    EXPECT_TRUE(isOld(path("d.jpg")));

    // A file that cannot be written is told in the language's words.
    QString error;
    w->chooseExportFile = [&](const QString&, const QString&) { return path("none/x.pdf"); };
    w->errorBox = [&](const QString& m) { error = m; };
    entries[0]->trigger();
    EXPECT_EQ(error,
              db::formatText(en(QStringLiteral("TNS_PREVIEW_WRITE_FAILED")), {path("none/x.pdf")}));
    EXPECT_EQ(error, QStringLiteral("Could not write “%1”").arg(path("none/x.pdf")));
}
