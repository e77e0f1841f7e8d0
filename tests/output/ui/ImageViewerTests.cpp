/*
 * Tests the picture viewer dialog and its scrollable picture box offscreen. The fixture writes a
 * small PNG, a large PNG and a file of plain text into a temporary folder. It builds the dialog
 * with a text function that returns each key in angle brackets, and collects error messages
 * through errorBox instead of a modal box. The tests follow the checkboxes and slider into the
 * box, fitting against the window, centring, and holding the viewed point while zooming. They also
 * cover the shared dialog behind viewPicture, which returns a name only when OK confirms a change,
 * and drive each modal showing with steps queued before exec.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QTemporaryDir>
#include <QTimer>

#include "LangTexts.h"
#include "output/ui/ImageBox.h"
#include "output/ui/ImageBoxForm.h"

using output::ui::ImageBox;
using output::ui::TImageBoxForm;

namespace {

// The texts are their keys, so a test sees which key a caption came from.
QString keyText(const QString& key) {
    // The angle brackets make a caption built from a key easy to tell apart from any other text.
    return QLatin1Char('<') + key + QLatin1Char('>');
}

class ImageViewer : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // The large picture is bigger than the window in both directions, so fitting has to shrink
        // it; the small one fits as it is.
        small = picture("small.png", 200, 100);
        big = picture("big.png", 2000, 1000);
        bad = dir.filePath(QStringLiteral("bad.png"));
        QFile f(bad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Plain text is saved under a .png name, so reading fails on the content and not on a
        // missing file.
        f.write("this is not a picture");
        f.close();
        form = std::make_unique<TImageBoxForm>(keyText);
        form->errorBox = [this](const QString& message) { errors << message; };
    }
    QString picture(const char* name, int w, int h) {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        const QString path = dir.filePath(QString::fromLatin1(name));
        EXPECT_TRUE(image.save(path));
        return path;
    }
    // Runs `step` once the modal loop of the form runs, and returns exec()'s result.
    int execWith(TImageBoxForm& f, const std::function<void()>& step) {
        // The zero-delay timer fires only once exec has started its event loop, so the step sees
        // the dialog shown. The step must close the dialog, or exec never returns.
        QTimer::singleShot(0, &f, step);
        return f.exec();
    }

    QTemporaryDir dir;
    QString small, big, bad;
    std::unique_ptr<TImageBoxForm> form;
    QStringList errors;
};

}  // namespace

TEST_F(ImageViewer, StartsWithTheCaptionsAndSettingsOfTheWindow) {
    EXPECT_EQ(form->windowTitle(), QStringLiteral("<TNS_IMAGE_VIEW>"));
    struct Caption {
        QString shown;
        const char* key;
    } captions[] = {
        {form->btnLoad->text(), "TNS_LOAD"},
        {form->GroupBox1->title(), "TNS_MENU_OPTIONS"},
        {form->chkFit->text(), "TNS_FIT_IMAGE_TO_WINDOW"},
        {form->chkFitOnlyBig->text(), "TNS_FIT_ONLY_BIG"},
        {form->chkCenter->text(), "TNS_CENTER"},
        {form->GroupBox2->title(), "TNS_IMAGE_SIZE"},
        {form->Label1->text(), "TNS_SCALE"},
        {form->chkKeepPos->text(), "TNS_KEEP_IMAGE_POSITION"},
        {form->btnClear->text(), "TNS_CLEAR"},
        {form->btnClose->text(), "TNS_CLOSE"},
        {form->btnOk->text(), "TNS_IMAGE_OK"},
    };
    for (const Caption& c : captions)
        EXPECT_EQ(c.shown, keyText(QString::fromLatin1(c.key)));
    // These are the defaults at construction: fit off, fit-only-big and centring on, and the
    // slider running from 1 to 500, set at 100.
    EXPECT_EQ(form->Panel1->height(), 113);
    EXPECT_FALSE(form->chkFit->isChecked());
    EXPECT_TRUE(form->chkFitOnlyBig->isChecked());
    EXPECT_TRUE(form->chkCenter->isChecked());
    EXPECT_FALSE(form->chkKeepPos->isChecked());
    EXPECT_EQ(form->TrackBar1->minimum(), 1);
    EXPECT_EQ(form->TrackBar1->maximum(), 500);
    EXPECT_EQ(form->TrackBar1->value(), 100);
    EXPECT_EQ(form->TrackBar1->pageStep(), 10);
    EXPECT_EQ(form->TrackBar1->tickInterval(), 50);
    EXPECT_EQ(form->LabelScale->text(), QStringLiteral("100%"));
    EXPECT_FALSE(form->Updating);
    // The options were given to the box.
    EXPECT_FALSE(form->Box->fitToWindow());
    EXPECT_TRUE(form->Box->fitOnlyBig());
    EXPECT_TRUE(form->Box->centerImage());
    EXPECT_FALSE(form->Box->keepPosition());
}

TEST_F(ImageViewer, LoadsAPictureAndLabelsItsSizeAndScale) {
    ASSERT_TRUE(form->LoadImage(small));
    EXPECT_EQ(form->FileName, small);
    EXPECT_EQ(form->Box->imageWidth(), 200);
    EXPECT_EQ(form->Box->imageHeight(), 100);
    // Size and scale are joined by a carriage return; at 100% the 200 x 100 picture shows its own
    // size.
    EXPECT_EQ(form->Box->labelText(),
              QStringLiteral("<TNS_IMAGE_SIZE>: 200 x 100\r<TNS_SCALE>: 100%"));
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(ImageViewer, AFileThatCannotBeReadKeepsThePictureAndTheName) {
    // In English the message is the one the user has always read.
    form = std::make_unique<TImageBoxForm>(englishTexts());
    form->errorBox = [this](const QString& message) { errors << message; };
    EXPECT_EQ(form->btnOk->text(), QStringLiteral("ok"));
    ASSERT_TRUE(form->LoadImage(small));
    const QString missing = dir.filePath(QStringLiteral("missing.jpg"));
    // A file of the wrong content and a file that does not exist each give exactly one message,
    // and both leave the previous picture and name in place.
    for (const QString& file : {bad, missing}) {
        errors.clear();
        EXPECT_FALSE(form->LoadImage(file));
        ASSERT_EQ(errors.size(), 1) << file.toStdString();
        EXPECT_EQ(errors[0], QStringLiteral("Could not load image from “%1”").arg(file));
        EXPECT_EQ(form->FileName, small);
        EXPECT_EQ(form->Box->imageWidth(), 200);
        EXPECT_EQ(form->Box->imageHeight(), 100);
    }
}

TEST_F(ImageViewer, ClearEmptiesTheBoxAndTheName) {
    ASSERT_TRUE(form->LoadImage(small));
    form->btnClear->click();
    EXPECT_TRUE(form->FileName.isEmpty());
    EXPECT_TRUE(form->Box->picture().isNull());
    // After clearing, the size reads 0 x 0 while the scale stays at 100%.
    EXPECT_EQ(form->Box->labelText(), QStringLiteral("<TNS_IMAGE_SIZE>: 0 x 0\r<TNS_SCALE>: 100%"));
}

TEST_F(ImageViewer, OptionsReachTheBoxUnlessUpdating) {
    form->chkCenter->setChecked(false);
    form->chkKeepPos->setChecked(true);
    // While Updating is set, ApplyOptions passes nothing to the box, so the unticked centring and
    // ticked keep-position reach it only after Updating is cleared.
    form->Updating = true;
    form->ApplyOptions();
    EXPECT_TRUE(form->Box->centerImage());
    EXPECT_FALSE(form->Box->keepPosition());
    form->Updating = false;
    form->ApplyOptions();
    EXPECT_FALSE(form->Box->centerImage());
    EXPECT_TRUE(form->Box->keepPosition());
    // Clicks apply at once.
    form->chkCenter->click();
    EXPECT_TRUE(form->Box->centerImage());
    form->chkFitOnlyBig->click();
    EXPECT_FALSE(form->Box->fitOnlyBig());
}

TEST_F(ImageViewer, FittingShowsTheFittedScaleAndTheSliderTurnsItOff) {
    // The form is shown so that the viewport has a real size to fit into.
    form->show();
    ASSERT_TRUE(form->LoadImage(big));
    form->chkFit->click();
    ASSERT_TRUE(form->Box->fitToWindow());
    const int fitted = form->Box->scale();
    // 2000 pixels into a box narrower than 800: well under 100%.
    EXPECT_LT(fitted, 50);
    EXPECT_GE(fitted, 1);
    EXPECT_EQ(form->TrackBar1->value(), fitted);
    EXPECT_EQ(form->LabelScale->text(), QStringLiteral("%1%").arg(fitted));
    EXPECT_TRUE(form->Box->labelText().endsWith(QStringLiteral(": %1%").arg(fitted)));
    // The whole picture is in the window.
    EXPECT_LE(form->Box->imageRect().width(), form->Box->viewport()->width());
    EXPECT_LE(form->Box->imageRect().height(), form->Box->viewport()->height());

    // Moving the slider ends fitting and unticks its box. At 150% the 2000-pixel picture is 3000
    // pixels wide.
    form->TrackBar1->setValue(150);
    EXPECT_FALSE(form->Box->fitToWindow());
    EXPECT_FALSE(form->chkFit->isChecked());
    EXPECT_EQ(form->Box->scale(), 150);
    EXPECT_EQ(form->LabelScale->text(), QStringLiteral("150%"));
    EXPECT_EQ(form->Box->imageRect().width(), 3000);
    form->hide();
}

TEST_F(ImageViewer, ResizingWhileFittingMovesTheSlider) {
    form->resize(700, 500);
    form->show();
    ASSERT_TRUE(form->LoadImage(big));
    form->chkFit->click();
    const int before = form->TrackBar1->value();
    // A larger window gives a larger fitted scale, and the slider and label follow it once the
    // resize event is processed.
    form->resize(1300, 900);
    QCoreApplication::processEvents();
    EXPECT_GT(form->Box->scale(), before);
    EXPECT_EQ(form->TrackBar1->value(), form->Box->scale());
    EXPECT_EQ(form->LabelScale->text(), QStringLiteral("%1%").arg(form->Box->scale()));
    form->hide();
}

TEST_F(ImageViewer, FitOnlyBigLeavesASmallPictureAtFullSize) {
    form->show();
    ASSERT_TRUE(form->LoadImage(small));
    form->chkFit->click();
    // While fit-only-big is on, fitting leaves the small picture at 100% because it already fits.
    EXPECT_EQ(form->Box->scale(), 100);
    form->chkFitOnlyBig->click();  // now every picture fits the window: 200 px grows
    EXPECT_GT(form->Box->scale(), 100);
    EXPECT_EQ(form->TrackBar1->value(), form->Box->scale());
    form->hide();
}

TEST_F(ImageViewer, ACentredSmallPictureStandsInTheMiddle) {
    form->show();
    ASSERT_TRUE(form->LoadImage(small));
    const QRect r = form->Box->imageRect();
    const QSize room = form->Box->viewport()->size();
    // For a viewport 600 pixels wide, the picture's left edge would be at (600 - 200) / 2 = 200.
    EXPECT_EQ(r.left(), (room.width() - 200) / 2);
    EXPECT_EQ(r.top(), (room.height() - 100) / 2);
    form->chkCenter->click();
    // With centring off, the picture sits at the top left corner.
    EXPECT_EQ(form->Box->imageRect().topLeft(), QPoint(0, 0));
    form->hide();
}

TEST(ImageBoxWidget, KeepPositionHoldsThePointInTheMiddle) {
    ImageBox box;
    box.resize(400, 300);
    box.show();
    QImage image(1000, 1000, QImage::Format_RGB32);
    image.fill(Qt::white);
    box.setPicture(image);
    box.updateImageInfo();
    box.setKeepPosition(true);
    const QSize room = box.viewport()->size();
    // Scrolled so that the picture's point (500, 500) is in the middle.
    box.horizontalScrollBar()->setValue(500 - room.width() / 2);
    box.verticalScrollBar()->setValue(500 - room.height() / 2);
    // At 200% the same point lies at 1000, so holding it in the middle moves that bar to 1000 -
    // 190 = 810. The tolerance of 1 allows for rounding.
    box.setScale(200);
    EXPECT_NEAR(box.horizontalScrollBar()->value(), 1000 - room.width() / 2, 1);
    EXPECT_NEAR(box.verticalScrollBar()->value(), 1000 - room.height() / 2, 1);
    // Without it the view goes back to the corner.
    box.setKeepPosition(false);
    box.setScale(150);
    EXPECT_EQ(box.horizontalScrollBar()->value(), 0);
    EXPECT_EQ(box.verticalScrollBar()->value(), 0);
}

TEST_F(ImageViewer, TheCallerGetsTheNameOnOkOnlyWhenItChanged) {
    // English texts, whose message names the file.
    TImageBoxForm& shared = TImageBoxForm::shared(nullptr, englishTexts());
    EXPECT_EQ(&TImageBoxForm::shared(nullptr, keyText), &shared);
    QStringList sharedErrors;
    shared.errorBox = [&](const QString& m) { sharedErrors << m; };
    struct Case {
        const char* what;
        QString given;
        std::function<void(TImageBoxForm&)> user;
        // nullopt means viewPicture returned no name, while an empty QString means the picture was
        // cleared and OK confirmed it.
        std::optional<QString> expected;
    } cases[] = {
        {"ok unchanged", small, [](TImageBoxForm& f) { f.btnOk->click(); }, std::nullopt},
        {"clear then ok", small,
         [](TImageBoxForm& f) {
             f.btnClear->click();
             f.btnOk->click();
         },
         QString()},
        {"load then ok", small,
         [&](TImageBoxForm& f) {
             f.choosePicture = [&] { return big; };
             f.btnLoad->click();
             f.btnOk->click();
         },
         big},
        {"load then cancel", small,
         [&](TImageBoxForm& f) {
             f.choosePicture = [&] { return big; };
             f.btnLoad->click();
             f.btnClose->click();
         },
         std::nullopt},
        {"close box", small,
         [](TImageBoxForm& f) {
             // Closing through the window itself returns nothing, even after a clear.
             f.btnClear->click();
             f.close();
         },
         std::nullopt},
        {"empty shows nothing", QString(),
         [](TImageBoxForm& f) {
             EXPECT_TRUE(f.Box->picture().isNull());
             f.btnOk->click();
         },
         std::nullopt},
        {"unreadable file, ok", bad, [](TImageBoxForm& f) { f.btnOk->click(); }, std::nullopt},
    };
    // Each case runs one full showing of the shared dialog. The unreadable file is given once,
    // with OK pressed and nothing changed, so it returns nothing but reports the failed read.
    for (Case& c : cases) {
        // The step is queued before viewPicture runs the modal loop, so it acts on the dialog
        // while the dialog is shown.
        QTimer::singleShot(0, &shared, [&] { c.user(shared); });
        EXPECT_EQ(output::ui::viewPicture(nullptr, keyText, c.given), c.expected) << c.what;
    }
    // Only the unreadable file was refused, on showing.
    ASSERT_EQ(sharedErrors.size(), 1);
    EXPECT_TRUE(sharedErrors[0].contains(bad));
}

TEST_F(ImageViewer, SettingsStayFromOneShowingToTheNext) {
    // FileName is set before exec, and the picture is read from it when the dialog is shown.
    form->FileName = big;
    execWith(*form, [this] {
        form->chkCenter->click();
        form->chkKeepPos->click();
        // The slider value 37 is what the second showing must find again.
        form->TrackBar1->setValue(37);
        form->btnClose->click();
    });
    form->FileName = small;
    int seen = 0;
    execWith(*form, [&] {
        seen = form->TrackBar1->value();
        EXPECT_FALSE(form->chkCenter->isChecked());
        EXPECT_TRUE(form->chkKeepPos->isChecked());
        EXPECT_FALSE(form->chkFit->isChecked());
        // The picture is read again at every showing.
        EXPECT_EQ(form->Box->imageWidth(), 200);
        form->btnClose->click();
    });
    // The slider and the box kept 37 into the second showing, although a different picture was
    // loaded.
    EXPECT_EQ(seen, 37);
    EXPECT_EQ(form->Box->scale(), 37);
}
