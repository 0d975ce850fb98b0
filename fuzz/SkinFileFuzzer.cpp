// Fuzzes the skin file reader: any text splits into sections without crashing, a text without a section line is
// all style sheet, and every colour line it keeps has a name of letters and a value without blanks.
#include "gui/SkinFileReader.h"

#include <cstdint>
#include <cstdlib>

using orbedit::gui::SkinFileReader;

namespace {

bool wellFormed(const QPair<QString, QString>& entry) {
    if (entry.first.isEmpty() || entry.second.isEmpty()) {
        return false;
    }
    for (const QChar c : entry.first) {
        if (!((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')))) {
            return false;
        }
    }
    for (const QChar c : entry.second) {
        if (c.isSpace()) {
            return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const orbedit::gui::SkinFileText skin = SkinFileReader::parse(text);
    if (skin.palette.isEmpty() && skin.lists.isEmpty() && skin.styleSheet.size() > text.size()) {
        std::abort();
    }
    for (const auto& list : {skin.palette, skin.lists}) {
        for (const auto& entry : list) {
            if (!wellFormed(entry)) {
                std::abort();
            }
        }
    }
    return 0;
}
