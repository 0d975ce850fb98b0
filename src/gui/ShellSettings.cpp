#include "gui/ShellSettings.h"

#include "core/AtomicFile.h"
#include "gui/ShellFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace orbedit::gui {

namespace {

const QString kSkin = QStringLiteral("Section/Skin");
const QString kLang = QStringLiteral("Section/Lang");
const QString kSkinFile = QStringLiteral("Section/SkinFile");
const QString kRecent = QStringLiteral("Editor/RecentFiles");
const QString kBackup = QStringLiteral("Editor/KeepBackup");

bool isExistingFile(const QString& path) {
    return !path.isEmpty() && QFileInfo(path).isFile();
}

} // namespace

ShellSettings::ShellSettings(QString iniPath) : m_path(std::move(iniPath)) {}

QString ShellSettings::defaultLocation(const QString& programFolder) {
    const QString beside = QDir(programFolder).filePath(QString::fromLatin1(kFileName));
    if (isPortable(programFolder)) {
        return beside;
    }
    const QString config = userConfigFolder();
    QDir().mkpath(config);
    const QString target = QDir(config).filePath(QString::fromLatin1(kFileName));
    moveSettings(beside, target);
    return target;
}

bool ShellSettings::moveSettings(const QString& from, const QString& to) {
    if (QFileInfo::exists(to) || QFileInfo(to).isSymLink()) {
        return false;
    }
    const auto bytes = core::AtomicFile::read(QFile::encodeName(from).toStdString(), kMaxFileSize);
    if (!bytes) {
        return false;
    }
    if (core::AtomicFile::write(QFile::encodeName(to).toStdString(), *bytes) != core::AtomicFile::Status::Ok) {
        return false;
    }
    QFile::remove(from);
    return true;
}

void ShellSettings::read() {
    // QSettings would read whatever the name holds, however large, and wait for ever on a FIFO: only a regular
    // file of a sensible size is read; anything else leaves every value at its default.
    using RS = core::AtomicFile::ReadStatus;
    const RS status = core::AtomicFile::check(QFile::encodeName(m_path).toStdString(), kMaxFileSize);
    if (status != RS::Ok && status != RS::CannotOpen) {
        *this = ShellSettings(m_path);
        return;
    }
    QSettings ini(m_path, QSettings::IniFormat);
    bool ok = false;
    const int skin = ini.value(kSkin, 0).toInt(&ok);
    m_skin = ok && skin >= 0 && skin <= 5 ? skin : 0;

    const QString lang = ini.value(kLang).toString();
    m_languageFile = isExistingFile(lang) ? lang : QString();

    const QString skinFile = ini.value(kSkinFile).toString();
    m_skinFile = m_skin == 5 && isExistingFile(skinFile) ? skinFile : QString();
    // "Other skin" without its file would leave no skin at all: the classic look stands in.
    if (m_skin == 5 && m_skinFile.isEmpty()) {
        m_skin = 0;
    }
    m_recent.clear();
    for (const QString& f : ini.value(kRecent).toStringList()) {
        if (!f.isEmpty() && !m_recent.contains(f) && m_recent.size() < kRecentFiles) {
            m_recent.push_back(f);
        }
    }
    m_keepBackup = ini.value(kBackup, true).toBool();
}

void ShellSettings::addRecentFile(const QString& path) {
    m_recent.removeAll(path);
    m_recent.prepend(path);
    while (m_recent.size() > kRecentFiles) {
        m_recent.removeLast();
    }
}

void ShellSettings::removeRecentFile(const QString& path) {
    m_recent.removeAll(path);
}

bool ShellSettings::write() const {
    // QSettings reads the file before it rewrites it; a file it cannot safely read is not replaced either.
    const core::AtomicFile::ReadStatus status =
        core::AtomicFile::check(QFile::encodeName(m_path).toStdString(), kMaxFileSize);
    if (status != core::AtomicFile::ReadStatus::Ok && QFileInfo::exists(m_path)) {
        return false;
    }
    QSettings ini(m_path, QSettings::IniFormat);
    ini.setValue(kSkin, m_skin);
    ini.setValue(kLang, m_languageFile);
    ini.setValue(kSkinFile, m_skinFile);
    ini.setValue(kRecent, m_recent);
    ini.setValue(kBackup, m_keepBackup);
    ini.sync();
    return ini.status() == QSettings::NoError;
}

} // namespace orbedit::gui
