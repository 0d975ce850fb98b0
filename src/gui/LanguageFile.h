#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>

#include <cstddef>
#include <optional>

class QObject;

namespace orbedit::app {
class MessageTable;
}

namespace orbedit::gui {

// One control element of a language file: property paths ("Caption", "Hint", "Caption.Text") with their
// texts, and the "Items" list of a radio group or combo box (index -> text).
struct LanguageControl {
    QString name;
    QList<QPair<QString, QString>> properties;
    QMap<int, QString> items;
};

struct LanguageWindow {
    QString name;
    QList<LanguageControl> controls;
};

// A language file: root "Translation", one element per window holding one element per control, and the
// message table "Various" (one "Item" per key).
class LanguageFile {
public:
    // The built-in English file is under 10 KB; a hundred times that is no language file.
    static constexpr std::size_t kMaxFileSize = 1024 * 1024;

    // Parses the whole document first, so a malformed file yields nothing at all (LanguageFileReader).
    static std::optional<LanguageFile> parse(const QByteArray& xml, QString* error = nullptr);
    // Refuses, with the reason in `error`, what is not a regular file of at most kMaxFileSize bytes.
    static std::optional<LanguageFile> load(const QString& path, QString* error = nullptr);

    // The window element whose name matches regardless of case; null when absent.
    const LanguageWindow* window(const QString& name) const;

    QList<LanguageWindow> windows;
    bool hasVarious = false;
    QList<QPair<QString, QString>> various;
};

// Applies a language file to a window and everything below it, matching element names to objectNames
// regardless of case.
class Translator {
public:
    // Returns how many objects received a text.
    static int apply(const LanguageWindow& window, QObject* root);
    // Message-table keys of "Various", and the dialog-label captions ("opd1_1", ...) named in the window.
    static void applyMessages(const LanguageFile& file, const LanguageWindow* window, app::MessageTable& messages);

    // Sets a control's caption the way its kind shows one (menu title, action text, tab text, button, label...).
    static bool setCaption(QObject* object, const QString& text);
    static bool setHint(QObject* object, const QString& text);
    static bool setItems(QObject* object, const QMap<int, QString>& items);
};

} // namespace orbedit::gui
