#pragma once

#include "app/AppFolders.h"

#include <QString>

namespace orbedit::gui {

// Registers the program's embedded files (default language file, sample database). The resources live in a
// static library, whose initialiser the linker would otherwise drop.
void initResources();

// The folders at start: beside the executable when that folder is writable (the program's own layout), else
// under the user's data folder, so an installed copy still has a language and a data folder of its own.
app::AppFolders resolveFolders(const QString& programFolder);
// Creates the language and data folders (with parents) when missing; the skins folder is never created.
bool createFolders(const app::AppFolders& folders);
// The bundled sample database, copied once into the data folder so that the shipped copy is never written.
// Returns the copy's path, or an empty string when it cannot be made.
QString ensureSampleCopy(const app::AppFolders& folders);

} // namespace orbedit::gui
