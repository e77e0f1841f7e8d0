// Fuzz target: the rich-text reader on any bytes (a notes file or a report from
// anywhere). It must read what it can, never crash, and leave a document that
// the program can write out again.
#include <QGuiApplication>
#include <QTextDocument>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "FuzzCheck.h"
#include "output/rtf/RtfDocumentWriter.h"
#include "output/rtf/RtfReader.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 100000)
        return 0;
    const QByteArray rtf(reinterpret_cast<const char*>(data), qsizetype(size));
    QTextDocument document;
    QString error;
    const bool read = output::rtf::readDocument(rtf, &document, &error);
    FUZZ_REQUIRE(read || !error.isEmpty(), "a refused file without a reason");
    if (read) {
        // what was read is written back and read again to the same text
        const QByteArray again = output::rtf::writeDocument(document);
        QTextDocument second;
        FUZZ_REQUIRE(output::rtf::readDocument(again, &second), "the program's own file refused");
        FUZZ_REQUIRE(second.toPlainText() == document.toPlainText(),
                     "the text changed on the way through a file");
    }
    return 0;
}
