/*
 * A fake paged document for output tests: one page per word, each painting its word and a square
 * at fixed millimetre positions scaled to the requested dpi. The public outline_, onPaint and
 * painted members let a test supply the outline, watch each painted page index and count paint
 * calls.
 */
#pragma once

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <functional>

#include "output/PagedDocument.h"

// A small document: each page prints its words at the top, and its number large.
class TestDocument : public output::PagedDocument {
public:
    explicit TestDocument(std::vector<QString> pageWords, QString title = QStringLiteral("Test"))
        : words_(std::move(pageWords)), title_(std::move(title)) {}

    QString title() const override { return title_; }
    QPageLayout pageLayout() const override {
        return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                           QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
    }
    int pageCount() const override { return int(words_.size()); }
    void paintPage(QPainter& painter, int index, double dpi) const override {
        ++painted;
        if (onPaint)
            onPaint(index);
        // Pixels per millimetre: at 254 dpi this is 10, so the word's box starts at (200, 200).
        const double mm = dpi / 25.4;
        painter.drawText(QRectF(20 * mm, 20 * mm, 150 * mm, 10 * mm), words_[size_t(index)]);
        painter.drawRect(QRectF(20 * mm, 40 * mm, 50 * mm, 50 * mm));
    }
    std::vector<OutlineEntry> outline() const override { return outline_; }
    std::vector<TextRun> pageTexts(int index) const override {
        return {TextRun{words_[size_t(index)], QRectF(20, 20, 150, 10)}};
    }

    std::vector<OutlineEntry> outline_;
    std::function<void(int)> onPaint;
    // Mutable so the const paintPage can count its calls.
    mutable int painted = 0;

private:
    std::vector<QString> words_;
    QString title_;
};
