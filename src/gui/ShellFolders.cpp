#include "gui/ShellFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

// Set by the build for this file: the shared folder relative to the executable's folder once installed, and the
// copy of it in the build folder.
#ifndef ORBEDIT_SHARED_FROM_BIN
#define ORBEDIT_SHARED_FROM_BIN "../share/orbedit"
#endif

static void initOrbeditResources() {
    Q_INIT_RESOURCE(orbedit);
}

namespace orbedit::gui {

void initResources() {
    static const bool done = (initOrbeditResources(), true);
    (void)done;
}

namespace {

std::filesystem::path toPath(const QString& s) {
    return std::filesystem::path(QFile::encodeName(s).toStdString());
}

QString toQString(const std::filesystem::path& p) {
    return QFile::decodeName(QByteArray::fromStdString(p.string()));
}

// `location` of QStandardPaths + "/orbedit", or `fallback` below the home folder when Qt knows none.
QString userFolder(QStandardPaths::StandardLocation location, const char* fallback) {
    QString base = QStandardPaths::writableLocation(location);
    if (base.isEmpty()) {
        base = QDir::homePath() + QLatin1String(fallback);
    }
    return base + QStringLiteral("/orbedit");
}

bool isInside(const QString& path, const QString& folder) {
    const QString p = QFileInfo(path).canonicalFilePath();
    const QString f = QFileInfo(folder).canonicalFilePath();
    return !p.isEmpty() && !f.isEmpty() && (p == f || p.startsWith(f + QLatin1Char('/')));
}

} // namespace

bool isPortable(const QString& programFolder) {
    return QFileInfo::exists(QDir(programFolder).filePath(QString::fromLatin1(kPortableMarker)));
}

QString userConfigFolder() {
    return userFolder(QStandardPaths::GenericConfigLocation, "/.config");
}

QString userDataFolder() {
    return userFolder(QStandardPaths::GenericDataLocation, "/.local/share");
}

QString sharedFolder(const QString& programFolder) {
    const QString installed = QDir::cleanPath(QDir(programFolder).filePath(QStringLiteral(ORBEDIT_SHARED_FROM_BIN)));
    if (QFileInfo(installed).isDir()) {
        return installed;
    }
#ifdef ORBEDIT_BUILD_SHARED
    // Run from the build folder (the README's way): the copy the build keeps there.
    const QString build = QStringLiteral(ORBEDIT_BUILD_DIR);
    const QString staged = QStringLiteral(ORBEDIT_BUILD_SHARED);
    if (isInside(programFolder, build) && QFileInfo(staged).isDir()) {
        return staged;
    }
#endif
    return {};
}

app::AppFolders resolveFolders(const QString& programFolder) {
    app::AppFolders folders =
        app::AppFolders::under(toPath(isPortable(programFolder) ? programFolder : userDataFolder()));
    folders.shared = toPath(sharedFolder(programFolder));
    return folders;
}

bool createFolders(const app::AppFolders& folders) {
    const bool lang = QDir().mkpath(toQString(folders.language));
    const bool data = QDir().mkpath(toQString(folders.data));
    return lang && data;
}

QString ensureSampleCopy(const app::AppFolders& folders) {
    const QString target = QDir(toQString(folders.data)).filePath(QStringLiteral("Sample.zcn"));
    if (QFileInfo(target).isFile()) {
        return target;
    }
    QDir().mkpath(toQString(folders.data));
    initResources();
    if (!QFile::copy(QStringLiteral(":/orbedit/sample.zcn"), target)) {
        return {};
    }
    // Resource files copy read-only; the copy is the user's to edit and save.
    QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner | QFileDevice::ReadOwner);
    return target;
}

} // namespace orbedit::gui
