#pragma once

#include <QString>
#include <QStringList>

#include <cstddef>

namespace orbedit::gui {

// "Pexa.ini", section "Section": the skin index, the language file and the skin file; section "Editor": the
// recent files and whether a save keeps the previous version as NAME.bak. Values that are out of range or name a
// missing file fall back to their defaults when read, without a word.
class ShellSettings {
public:
    static constexpr const char* kFileName = "Pexa.ini";
    // Three keys and two paths: a settings file over this size is not ours and is neither read nor replaced.
    static constexpr std::size_t kMaxFileSize = 64 * 1024;

    explicit ShellSettings(QString iniPath);

    // In the user's configuration folder ($XDG_CONFIG_HOME/orbedit), created if missing; beside the executable
    // for a portable copy. A settings file left beside the executable by an earlier version is moved there first.
    static QString defaultLocation(const QString& programFolder);
    // Moves the settings file `from` to `to` when `to` does not exist yet and `from` is one read() takes: the
    // bytes are written to `to`, then `from` is removed where its folder allows (a copy that stays behind is
    // never read again, since `to` now exists). False when nothing was moved.
    static bool moveSettings(const QString& from, const QString& to);

    const QString& path() const { return m_path; }

    // A settings file that is not a regular file of at most kMaxFileSize bytes reads as all defaults.
    void read();
    // Writes every key; false, and nothing written, when the file is there but not one read() would take.
    bool write() const;

    int skin() const { return m_skin; }
    void setSkin(int index) { m_skin = index; }
    const QString& languageFile() const { return m_languageFile; }
    void setLanguageFile(const QString& f) { m_languageFile = f; }
    const QString& skinFile() const { return m_skinFile; }
    void setSkinFile(const QString& f) { m_skinFile = f; }

    // Channel files opened last, newest first, at most kRecentFiles.
    static constexpr int kRecentFiles = 8;
    const QStringList& recentFiles() const { return m_recent; }
    void addRecentFile(const QString& path);
    void removeRecentFile(const QString& path);
    bool keepBackup() const { return m_keepBackup; }
    void setKeepBackup(bool on) { m_keepBackup = on; }

private:
    QString m_path;
    int m_skin = 0;
    QString m_languageFile;
    QString m_skinFile;
    QStringList m_recent;
    bool m_keepBackup = true;
};

} // namespace orbedit::gui
