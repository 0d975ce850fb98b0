#pragma once

#include <QColor>
#include <QObject>
#include <QPalette>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <optional>

namespace orbedit::gui {

// The three colours the browsing lists take from the active skin.
struct ListColours {
    QColor fill;
    QColor gradientEnd;
    QColor font;
    friend bool operator==(const ListColours&, const ListColours&) = default;
};

// One look of the program: a Qt style sheet, an optional palette and the list colours.
struct Skin {
    QString name;
    QString styleSheet;
    std::optional<QPalette> palette;
    ListColours lists;
};

// The skins: five built-in looks (index 0..4) and an external ".skn" file (index 5). Applying a skin sets the
// application's palette and style sheet, so every window, the host windows included, follows it.
class SkinManager : public QObject {
    Q_OBJECT
public:
    static constexpr int kFileSkin = 5;
    // Skin files are style sheets of a few KB; anything over this is refused before it is read.
    static constexpr std::size_t kMaxFileSize = 1024 * 1024;
    // What a skin's style sheet may name with url(): this many files at most, each a regular file of at most
    // kMaxImageSize bytes (or a resource of the program).
    static constexpr int kMaxUrls = 64;
    static constexpr std::size_t kMaxImageSize = 4 * 1024 * 1024;

    explicit SkinManager(QObject* parent = nullptr);

    static QStringList builtInNames();
    static Skin builtIn(int index);
    // Parses the text of a ".skn" file (see docs/skins.md). Never fails: text without sections is all style sheet.
    static Skin parseSkinText(const QString& text, const QString& name);
    // Reads a ".skn" file; nullopt (and a reason) when it is not a regular file of at most kMaxFileSize bytes,
    // or when its style sheet names a file that is not one Qt could read without waiting (checkStyleSheetFiles).
    static std::optional<Skin> loadSkinFile(const QString& path, QString* error = nullptr);
    // Qt opens the files a style sheet names with url() while it applies the sheet, on the window's thread: a
    // FIFO there would block the window (at every start, for a remembered skin), a device or a huge file stall
    // it. Every url() must name a program resource (":/...") or a regular file of at most kMaxImageSize bytes
    // that exists now, at most kMaxUrls of them; escapes, @import and "file:" sheets, which would let a name past
    // this check, are refused. Returns the reason for a refusal.
    static std::optional<QString> checkStyleSheetFiles(const QString& sheet);

    // Index 0..4 applies a built-in skin; 5 the skin file. False, and nothing changes, for another index or an
    // unreadable file (`error` then says why).
    bool apply(int index, const QString& skinFile = QString(), QString* error = nullptr);

    int index() const { return m_index; }
    QString skinFile() const { return m_skinFile; }
    const Skin& current() const { return m_current; }
    ListColours listColours() const { return m_current.lists; }

signals:
    void skinChanged();

private:
    void install(const Skin& skin);

    int m_index = -1;
    QString m_skinFile;
    Skin m_current;
};

} // namespace orbedit::gui
