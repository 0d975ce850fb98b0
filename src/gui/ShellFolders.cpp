#include "gui/ShellFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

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
    return std::filesystem::path(s.toStdString());
}

QString toQString(const std::filesystem::path& p) {
    return QString::fromStdString(p.string());
}

} // namespace

app::AppFolders resolveFolders(const QString& programFolder) {
    if (QFileInfo(programFolder).isWritable()) {
        return app::AppFolders::under(toPath(programFolder));
    }
    QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (data.isEmpty()) {
        data = QDir::homePath() + QStringLiteral("/.local/share/orbedit");
    }
    app::AppFolders folders = app::AppFolders::under(toPath(data));
    folders.program = toPath(programFolder);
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
