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

// Building an empty file takes a whole database; each model's is built once.
const std::vector<std::uint8_t>& emptyFile(ReceiverModel model) {
    static const std::vector<std::uint8_t> files[] = {EmptyModelFiles::file(ReceiverModel::Model1),
                                                      EmptyModelFiles::file(ReceiverModel::Model2),
                                                      EmptyModelFiles::file(ReceiverModel::Model3)};
    const int m = modelNumber(model);
    return files[m >= 1 && m <= 3 ? m - 1 : 0];
}

} // namespace

ChannelDatabase TemplateDatabase::load(ReceiverModel model, DatabaseRole role) {
    ChannelDatabase db(model);
    loadInto(model, role, db);
    return db;
}

void TemplateDatabase::loadInto(ReceiverModel model, DatabaseRole role, ChannelDatabase& target) {
    Silent silent;
    const LoadResult result = ChannelFileReader(role, silent).read(emptyFile(model), target);
    if (!result.ok) {
        std::abort(); // the built-in files are checked by the format tests
    }
    if (role == DatabaseRole::Main) {
        target.normalise();
    }
}

} // namespace orbedit::core
