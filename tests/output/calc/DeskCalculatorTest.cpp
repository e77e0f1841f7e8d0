// The desk calculator: key sequences and what the display, tape and memory show;
// the clipboard when the focus leaves; hints and size.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStringList>
#include <QToolButton>

#include "app/Texts.h"
#include "output/ui/RusClipboard.h"
#include "output/ui/calc/DeskCalculator.h"

namespace {

using output::ui::TDeskCalculator;

// Key names are separated by spaces. Empty parts are skipped, so an empty string presses nothing
// and display stays "0".
void pressAll(TDeskCalculator& c, const QString& keys) {
    for (const QString& k : keys.split(u' ', Qt::SkipEmptyParts)) {
        c.press(k);
    }
}

// Digits show as typed and results with two decimals. Leading zeros are dropped ("0 0 7" shows
// "7") and a second point is ignored ("1 . 5 . 2" shows "1.52"). After an error "E", only C starts
// over.
TEST(DeskCalculator, KeySequences) {
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"", "0"},
        {"1 2 3", "123"},
        {"0 0 7", "7"},
        {"1 . 5 . 2", "1.52"},
        {". 5", "0.5"},
        {"1 2 + 3 =", "15.00"},
        {"1 0 - 4 =", "6.00"},
        {"6 * 7 =", "42.00"},
        {"1 / 3 =", "0.33"},
        {"2 / 3 =", "0.67"},
        // Left to right, each operation key finishing the one before.
        {"2 + 3 * 4 =", "20.00"},
        {"2 + 3 *", "5.00"},
        // A second operation key replaces the first.
        {"9 + - 4 =", "5.00"},
        {"5 +/-", "-5"},
        {"5 +/- +/-", "5"},
        {"3 - 8 = +/-", "5.00"},
        {"1 2 3 <-", "12"},
        {"7 <- <-", "0"},
        {"4 + 5 CE 6 =", "10.00"},
        {"4 + 5 C", "0"},
        {"4 + 5 C 2 =", "2.00"},
        {"1 / 0 =", "E"},
        {"1 / 0 = 5 +", "E"},
        {"1 / 0 = C 5", "5"},
        {"0 . 1 + 0 . 2 =", "0.30"},
        {"1 0 0 0 0 0 0 * 1 0 0 0 =", "1000000000.00"},
    };
    // A new calculator for each case, so no memory or pending operation carries over. The key
    // string names the failing case.
    for (const auto& [keys, shown] : cases) {
        TDeskCalculator c;
        pressAll(c, QString::fromLatin1(keys));
        EXPECT_EQ(c.displayText(), QString::fromLatin1(shown)) << keys;
    }
}

// MC and MR are off while memory is empty. The trace: 12 MS stores 12; C clears only the display;
// 3 M+ gives 15; 5 M- gives 10.
TEST(DeskCalculator, MemoryAndItsButtons) {
    TDeskCalculator c;
    EXPECT_FALSE(c.button("MC")->isEnabled());
    EXPECT_FALSE(c.button("MR")->isEnabled());
    EXPECT_TRUE(c.button("MS")->isEnabled());
    pressAll(c, "1 2 MS C 3 M+ C 5 M- C");
    EXPECT_DOUBLE_EQ(c.memory(), 10);
    EXPECT_TRUE(c.button("MC")->isEnabled());
    EXPECT_TRUE(c.button("MR")->isEnabled());
    pressAll(c, "MR");
    // A recalled memory shows with two decimals, like a result.
    EXPECT_EQ(c.displayText(), "10.00");
    pressAll(c, "* 2 =");
    EXPECT_EQ(c.displayText(), "20.00");
    pressAll(c, "MC");
    EXPECT_DOUBLE_EQ(c.memory(), 0);
    EXPECT_FALSE(c.button("MR")->isEnabled());
}

TEST(DeskCalculator, TapeKeepsTheOperations) {
    TDeskCalculator c;
    pressAll(c, "1 2 + 3 =");
    EXPECT_EQ(c.tapeText(), "12.00 +\n3.00 =\n= 15.00");
}

TEST(DeskCalculator, KeyboardWorksLikeTheButtons) {
    TDeskCalculator c;
    c.show();
    c.setFocus();
    // The comma key works as the decimal point, so the keys give 7.5 * 2 = 15.00. Escape clears
    // like C.
    for (const char* k : {"7", ",", "5", "*", "2", "\r"}) {
        const QChar ch = QChar::fromLatin1(k[0]);
        int code = ch.unicode();
        // Qt's codes for digits, comma and asterisk equal their Latin-1 characters; only the
        // carriage return must become Key_Return.
        if (ch == u'\r') {
            code = Qt::Key_Return;
        }
        QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(&c, &press);
    }
    EXPECT_EQ(c.displayText(), "15.00");
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&c, &esc);
    EXPECT_EQ(c.displayText(), "0");
}

// Focus moves from the calculator to another widget of the same active window. Losing focus copies
// the display text to the clipboard, replacing "before".
TEST(DeskCalculator, LeavingItPutsTheDisplayOnTheClipboard) {
    QWidget window;
    auto* calc = new TDeskCalculator(&window);
    auto* other = new QLineEdit(&window);
    other->move(0, 200);
    window.show();
    QApplication::setActiveWindow(&window);
    output::TRusClipboard::setText(QStringLiteral("before"));
    calc->setFocus();
    pressAll(*calc, "1 2 * 2 =");
    QApplication::processEvents();
    // Without focus on the calculator first, the focus change would prove nothing about leaving
    // it.
    ASSERT_TRUE(calc->hasFocus());
    other->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(output::TRusClipboard::text(), QStringLiteral("24.00"));
}

TEST(DeskCalculator, SizeAndMemoryHints) {
    class Keys : public app::TextSource {
    public:
        QString languageName() const override { return QStringLiteral("Test"); }
        std::optional<QString> value(const QString& key) const override { return "<" + key + ">"; }
        bool write(const QString&, const QString&) override { return false; }
    };
    app::Texts texts(std::make_unique<Keys>());
    TDeskCalculator c;
    c.setTexts(texts);
    // setTexts gives the calculator the hints checked below.
    EXPECT_EQ(c.size(), QSize(118, 145));
    EXPECT_EQ(c.button("M+")->toolTip(), "<TNS_M+>");
    // The calculator's own hint lists the five memory hints, one per line, in the order MC, MR,
    // MS, M+, M-.
    EXPECT_EQ(c.toolTip(), "<TNS_MC>\n<TNS_MR>\n<TNS_MS>\n<TNS_M+>\n<TNS_M->");
    // Every key inside the calculator.
    for (const char* k : {"MC", "M-", "7", "<-", "0", "="}) {
        // ASSERT stops here, before a missing button would be dereferenced on the next line.
        ASSERT_NE(c.button(k), nullptr) << k;
        EXPECT_TRUE(c.rect().contains(c.button(k)->geometry())) << k;
    }
}

}  // namespace
