// Fuzz target: the language-file reader on any bytes. Every file reads (in
// UTF-8 or cp1251), a key it lacks answers itself, and a text set afterwards
// is read back.
#include <cstddef>
#include <cstdint>

#include "FuzzCheck.h"
#include "db/IniTexts.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 100000)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    db::IniTexts texts;
    texts.loadBytes(bytes);
    (void)texts.languageName();
    const QString missing = QStringLiteral("TNS_NO_SUCH_KEY_IN_ANY_FILE");
    FUZZ_REQUIRE(texts.contains(missing) || texts.text(missing) == missing,
                 "a missing key must answer itself");
    // a changed text is kept and read back
    texts.setText(QStringLiteral("TNS_FUZZ"), QStringLiteral("Проверка"));
    FUZZ_REQUIRE(texts.text(QStringLiteral("TNS_FUZZ")) == QStringLiteral("Проверка"),
                 "a text set is not read back");
    return 0;
}
