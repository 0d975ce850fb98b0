#pragma once

#include "core/ChannelDatabase.h"
#include "core/ChannelFileReader.h"

namespace orbedit::core {

// The database the conversions start from: the empty file of the target model, read as the loaders read it. The
// main loader normalises what it read (so the unused transponder slots hold 0xFF bytes, which converted records
// keep in their carried bytes); the update loader in conversion mode does not.
class TemplateDatabase {
public:
    static ChannelDatabase load(ReceiverModel model, DatabaseRole role);
    // The same into an existing database, which keeps its allocation.
    static void loadInto(ReceiverModel model, DatabaseRole role, ChannelDatabase& target);
};

} // namespace orbedit::core
