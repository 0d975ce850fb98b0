/*
 * Splits skin text into a style sheet and two lists of name/colour pairs. A first pass looks for
 * any section header, and without one the whole text is returned as the style sheet. Otherwise a
 * second pass tracks the current section: StyleSheet lines are kept as they are and rejoined with
 * newlines, while Palette and Lists entries are collected in file order, duplicates included.
 * Lines before the first header are dropped.
 */
#include "gui/SkinFileReader.h"

#include <QRegularExpression>
#include <QStringList>

namespace orbedit::gui {

SkinFileText SkinFileReader::parse(const QString& text) {
    enum class Section { None, Palette, Lists, StyleSheet };
    // Blanks are every Unicode blank (a no-break space or NEL inside a value is not part of a colour).
    static const QRegularExpression header(QStringLiteral("^\\s*\\[(Palette|Lists|StyleSheet)\\]\\s*$"),
                                           QRegularExpression::CaseInsensitiveOption |
                                               QRegularExpression::UseUnicodePropertiesOption);
    // A name is ASCII letters only and a value is one run of non-blanks, so "Window = #fff"
    // matches and "Window = dark grey" is skipped.
    static const QRegularExpression pair(QStringLiteral("^\\s*([A-Za-z]+)\\s*=\\s*(\\S+)\\s*$"),
                                         QRegularExpression::UseUnicodePropertiesOption);

    SkinFileText skin;
    // Text is split on '\n' only; the '\r' left by CRLF text is absorbed by the trailing \s* of
    // both patterns.
    const QStringList lines = text.split(QLatin1Char('\n'));
    bool sectioned = false;
    for (const QString& l : lines) {
        if (header.match(l).hasMatch()) {
            sectioned = true;
            break;
        }
    }
    if (!sectioned) {
        skin.styleSheet = text;
        return skin;
    }
    Section section = Section::None;
    QStringList sheet;
    for (const QString& line : lines) {
        const QRegularExpressionMatch h = header.match(line);
        if (h.hasMatch()) {
            const QString n = h.captured(1).toLower();
            section = n == QLatin1String("palette") ? Section::Palette
                      : n == QLatin1String("lists") ? Section::Lists
                                                    : Section::StyleSheet;
            continue;
        }
        // StyleSheet lines are kept even when blank or starting with ';', because they belong to
        // the sheet.
        if (section == Section::StyleSheet) {
            sheet << line;
            continue;
        }
        if (section == Section::None) {
            continue;
        }
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char(';'))) {
            continue;
        }
        const QRegularExpressionMatch m = pair.match(line);
        if (!m.hasMatch()) {
            continue;
        }
        (section == Section::Palette ? skin.palette : skin.lists).append({m.captured(1), m.captured(2)});
    }
    skin.styleSheet = sheet.join(QLatin1Char('\n'));
    return skin;
}

} // namespace orbedit::gui
