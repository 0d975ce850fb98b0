#pragma once

#include "gui/LanguageFile.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace orbedit::gui {

// The reader behind LanguageFile::parse. It walks the document with an explicit stack (a file nested tens of
// thousands of levels deep must not overflow the call stack) and uses QtCore only, so a fuzzer can take it alone.
class LanguageFileReader {
public:
    // Real files nest five levels (Translation, window, control, Items, Item); deeper documents are refused.
    static constexpr int kMaxDepth = 64;
    // Longer texts are cut: a caption of millions of characters would stall the layout and push panels off
    // screen. Captions and list entries are short; hints and messages may run to a few lines.
    static constexpr qsizetype kMaxCaptionLength = 256;
    static constexpr qsizetype kMaxMessageLength = 2048;

    // Parses the whole document first, so a malformed file yields nothing at all (and the reason in `error`).
    static std::optional<LanguageFile> parse(const QByteArray& xml, QString* error = nullptr);
};

} // namespace orbedit::gui
