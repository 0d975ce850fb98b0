// Fuzzes the language file reader: whatever it accepts keeps within the depth and text bounds the window relies
// on, and nothing it is given crashes it or runs it out of stack.
#include "gui/LanguageFileReader.h"

#include <cstdint>
#include <cstdlib>

using orbedit::gui::LanguageFileReader;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QString error;
    const auto file = LanguageFileReader::parse(
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)), &error);
    if (!file) {
        if (error.isEmpty()) {
            std::abort();
        }
        return 0;
    }
    for (const auto& window : file->windows) {
        for (const auto& control : window.controls) {
            for (const auto& property : control.properties) {
                if (property.second.size() > LanguageFileReader::kMaxMessageLength) {
                    std::abort();
                }
            }
            for (const QString& item : control.items) {
                if (item.size() > LanguageFileReader::kMaxCaptionLength) {
                    std::abort();
                }
            }
        }
    }
    for (const auto& entry : file->various) {
        if (entry.first.isEmpty() || entry.second.size() > LanguageFileReader::kMaxMessageLength) {
            std::abort();
        }
    }
    return 0;
}
