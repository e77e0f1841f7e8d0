#include "output/ui/RusClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace output {

namespace {

#ifdef Q_OS_WIN
// Adds the locale to what is on the clipboard; the block is freed when the
// clipboard does not take it.
void putLocale() {
    if (!OpenClipboard(nullptr)) {
        return;
    }
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE, sizeof(DWORD));
    bool taken = false;
    if (block) {
        if (auto* p = static_cast<DWORD*>(GlobalLock(block))) {
            *p = TRusClipboard::kRussianLocale;
            GlobalUnlock(block);
            taken = SetClipboardData(CF_LOCALE, block) != nullptr;
        }
        if (!taken) {
            GlobalFree(block);
        }
    }
    CloseClipboard();
}
#endif

}  // namespace

void TRusClipboard::setText(const QString& text) {
    auto* data = new QMimeData;
    data->setText(text);  // text/plain, Unicode on every platform
    QGuiApplication::clipboard()->setMimeData(data);
#ifdef Q_OS_WIN
    putLocale();
#endif
}

QString TRusClipboard::text() {
    return QGuiApplication::clipboard()->text();
}

}  // namespace output
