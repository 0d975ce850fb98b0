#pragma once

#include <QList>
#include <QPair>
#include <QString>

namespace orbedit::gui {

// The text of a ".skn" file taken apart into its sections (see docs/skins.md), colours still as text.
struct SkinFileText {
    QString styleSheet;
    QList<QPair<QString, QString>> palette; // role name, colour
    QList<QPair<QString, QString>> lists;   // "Fill", "GradientEnd" or "Font", colour
};

// The reader behind SkinManager::parseSkinText. QtCore only, so a fuzzer can take it alone; SkinManager turns
// the colours into a palette.
class SkinFileReader {
public:
    // Never fails: text without any section header is all style sheet.
    static SkinFileText parse(const QString& text);
};

} // namespace orbedit::gui
