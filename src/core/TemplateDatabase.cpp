#include "core/TemplateDatabase.h"

#include "core/EmptyModelFiles.h"

#include <cstdlib>

namespace orbedit::core {

namespace {

// The empty files are built in: they always pass every check and never need the model dialog.
struct Silent : LoadListener {
    void status(const std::string&) override {}
    int chooseModel() override { return ChannelFileReader::kCancelButton; }
};

} // namespace

ChannelDatabase TemplateDatabase::load(ReceiverModel model, DatabaseRole role) {
    ChannelDatabase db(model);
    loadInto(model, role, db);
    return db;
}

void TemplateDatabase::loadInto(ReceiverModel model, DatabaseRole role, ChannelDatabase& target) {
    Silent silent;
    const LoadResult result = ChannelFileReader(role, silent).read(EmptyModelFiles::file(model), target);
    if (!result.ok) {
        std::abort(); // the built-in files are checked by the format tests
    }
    if (role == DatabaseRole::Main) {
        target.normalise();
    }
}

} // namespace orbedit::core
