#pragma once

#include "app/AppFolders.h"

#include <QString>

namespace orbedit::gui {

// Registers the program's embedded files (default language file, sample database, icons). The resources live in
// a static library, whose initialiser the linker would otherwise drop.
void initResources();

// A file of this name beside the executable makes the copy portable: settings, languages, skins and data are
// then kept beside the executable, as on a removable drive.
inline constexpr const char* kPortableMarker = "orbedit.portable";
bool isPortable(const QString& programFolder);

// The user's folders: $XDG_CONFIG_HOME/orbedit (settings) and $XDG_DATA_HOME/orbedit (languages, skins, data).
QString userConfigFolder();
QString userDataFolder();

// The languages and skins that come with the program: share/orbedit beside the installation's bin folder, or the
// build folder's share/orbedit when the program runs from its build folder. Empty when there is none.
QString sharedFolder(const QString& programFolder);

// The folders at start: beside the executable for a portable copy, else under the user's data folder; the shared
// folder either way.
app::AppFolders resolveFolders(const QString& programFolder);
// Creates the language and data folders (with parents) when missing; the skins folder is never created.
bool createFolders(const app::AppFolders& folders);
// The bundled sample database, copied once into the data folder so that the shipped copy is never written.
// Returns the copy's path, or an empty string when it cannot be made.
QString ensureSampleCopy(const app::AppFolders& folders);

} // namespace orbedit::gui
