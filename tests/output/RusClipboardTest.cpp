// The clipboard helper keeps Cyrillic text whole for programs that read Unicode.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "output/ui/RusClipboard.h"

namespace {

TEST(RusClipboard, CyrillicTextRoundTrips) {
    const QString text = QStringLiteral("Кирпич\t1 250,50\tрублей\nЁлка ё\t№5");
    output::TRusClipboard::setText(text);
    EXPECT_EQ(output::TRusClipboard::text(), text);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    ASSERT_TRUE(data->hasFormat("text/plain"));
    EXPECT_EQ(data->text(), text);
    // The text other programs get as UTF-8 bytes is the same text.
    EXPECT_EQ(QString::fromUtf8(data->data("text/plain")), text);

    output::TRusClipboard::setText(QStringLiteral("Второй"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Второй"));
}

}  // namespace
