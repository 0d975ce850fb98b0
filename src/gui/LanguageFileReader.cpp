/*
 * Turns the bytes of a language file into a LanguageFile in one pass of QXmlStreamReader, keeping
 * one Frame per open element that records what that element is to the reader. Each start element
 * pushes exactly one frame and each end element pops one, so the stack's top always describes the
 * parent of the next element. Window elements are filled in the local `window` and moved into
 * `file.windows` when they close. Any failure (too deep, wrong root, a stream error, no root at
 * all) discards everything read so far and returns only the reason.
 */
#include "gui/LanguageFileReader.h"

#include <QXmlStreamReader>

#include <vector>

namespace orbedit::gui {

namespace {

// Compares a name with an ASCII literal regardless of case, so "items", "ITEMS" and "Items" all
// match.
bool is(QStringView a, const char* b) {
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

// Keeps at most `limit` characters: a 300-character caption with a limit of 256 keeps its first
// 256.
QString bounded(QStringView text, qsizetype limit) {
    return text.left(limit).toString();
}

// What the element at each level of the document is to the reader.
enum class Level { Root, Window, Control, Items, Various, Ignored };

struct Frame {
    Level level;
    qsizetype control = -1; // index in the current window's controls, for Control and Items
};

} // namespace

std::optional<LanguageFile> LanguageFileReader::parse(const QByteArray& xmlBytes, QString* error) {
    const auto fail = [error](const QString& reason) -> std::optional<LanguageFile> {
        if (error != nullptr) {
            *error = reason;
        }
        return std::nullopt;
    };
    QXmlStreamReader xml(xmlBytes);
    LanguageFile file;
    LanguageWindow window;
    std::vector<Frame> stack;
    bool rootSeen = false;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        // A closing window moves its collected controls into the file and starts a fresh one for
        // the next window.
        if (token == QXmlStreamReader::EndElement) {
            if (!stack.empty() && stack.back().level == Level::Window) {
                file.windows.append(std::move(window));
                window = LanguageWindow{};
            }
            if (!stack.empty()) {
                stack.pop_back();
            }
            continue;
        }
        if (token != QXmlStreamReader::StartElement) {
            continue;
        }
        // Checked before pushing: with kMaxDepth 64, a start element met while 64 elements are
        // open is refused.
        if (stack.size() >= static_cast<std::size_t>(kMaxDepth)) {
            return fail(QStringLiteral("elements nested more than %1 levels deep (line %2)")
                            .arg(kMaxDepth)
                            .arg(xml.lineNumber()));
        }
        if (stack.empty()) {
            // A second root is reported by the stream itself as extra content.
            if (!is(xml.name(), "Translation")) {
                return fail(QStringLiteral("the root element is not \"Translation\""));
            }
            rootSeen = true;
            stack.push_back({Level::Root});
            continue;
        }
        // Copied, not referenced: the push_back calls below may reallocate the stack.
        const Frame parent = stack.back();
        const QXmlStreamAttributes attributes = xml.attributes();
        switch (parent.level) {
        case Level::Root:
        case Level::Window:
        case Level::Control:
            // "Various" is recognised at root, window or control level; its entries always go to
            // the file, not to a window.
            if (is(xml.name(), "Various")) {
                file.hasVarious = true;
                stack.push_back({Level::Various});
            } else if (parent.level == Level::Root) {
                window.name = xml.name().toString();
                stack.push_back({Level::Window});
            } else if (parent.level == Level::Control && is(xml.name(), "Items")) {
                stack.push_back({Level::Items, parent.control});
            } else {
                // A control; controls nested inside another are taken as if they stood beside it.
                LanguageControl control;
                control.name = xml.name().toString();
                for (const QXmlStreamAttribute& a : attributes) {
                    // "Hint" may run to message length; every other attribute, whatever its name,
                    // is cut to caption length.
                    const qsizetype limit = is(a.name(), "Hint") ? kMaxMessageLength : kMaxCaptionLength;
                    control.properties.append({a.name().toString(), bounded(a.value(), limit)});
                }
                window.controls.append(std::move(control));
                stack.push_back({Level::Control, window.controls.size() - 1});
            }
            break;
        // Only an "Item" with a non-negative integer "Index" is kept; a repeated index replaces
        // the earlier text. Every child is pushed as Ignored, so anything inside it is skipped.
        case Level::Items:
            if (is(xml.name(), "Item")) {
                bool ok = false;
                const int index = attributes.value(QLatin1String("Index")).toInt(&ok);
                if (ok && index >= 0) {
                    window.controls[parent.control].items.insert(
                        index, bounded(attributes.value(QLatin1String("Value")), kMaxCaptionLength));
                }
            }
            stack.push_back({Level::Ignored});
            break;
        case Level::Various:
            // Entries without a name are dropped; repeated names are all kept, in file order.
            if (is(xml.name(), "Item")) {
                const QString name = attributes.value(QLatin1String("Name")).toString();
                if (!name.isEmpty()) {
                    file.various.append({name, bounded(attributes.value(QLatin1String("Value")), kMaxMessageLength)});
                }
            }
            stack.push_back({Level::Ignored});
            break;
        case Level::Ignored:
            stack.push_back({Level::Ignored});
            break;
        }
    }
    // The stream reports unclosed or mismatched tags, a second root and malformed XML here, after
    // the loop.
    if (xml.hasError()) {
        return fail(QStringLiteral("%1 (line %2)").arg(xml.errorString()).arg(xml.lineNumber()));
    }
    if (!rootSeen) {
        return fail(QStringLiteral("empty document"));
    }
    return file;
}

} // namespace orbedit::gui
