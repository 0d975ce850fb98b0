// Fuzzes the channel-file reader in both roles. Whatever loads must save, and the saved file must load again and
// save to the same bytes.
#include "core/ChannelFileReader.h"
#include "core/ChannelFileWriter.h"
#include "core/Crc32.h"

#include <cstdint>
#include <cstdlib>

using namespace orbedit::core;

namespace {

// Answers the model dialog with each model once, then cancels, so the update loader's repeated dialog ends.
struct Listener : LoadListener {
    int calls = 0;
    void status(const std::string&) override {}
    int chooseModel() override {
        static const int answers[] = {ChannelFileReader::kModel3Button, ChannelFileReader::kModel1Button,
                                      ChannelFileReader::kModel2Button};
        return calls < 3 ? answers[calls++] : ChannelFileReader::kCancelButton;
    }
};

// The checksums stop random bytes at the door; re-sealing them (as far as the bytes allow) lets the fuzzer reach
// model detection, the blocks, inflation and normalisation.
std::vector<std::uint8_t> resealed(std::span<const std::uint8_t> in) {
    std::vector<std::uint8_t> f(in.begin(), in.end());
    if (f.size() < 64) {
        return f;
    }
    const ReceiverModel model = static_cast<ReceiverModel>(1 + f[63] % 3);
    const std::size_t cfg = configSize(model);
    if (f.size() >= 64 + cfg) {
        writeLe32(&f[68], crc32(0, &f[72], cfg - 8));
    }
    const std::size_t tp = 64 + cfg + 64;
    if (f.size() >= tp + 12) {
        const std::size_t n = readLe16(&f[tp + 10]);
        if (f.size() >= tp + 12 + 12 * n) {
            writeLe32(&f[tp + 4], crc32(0, &f[tp + 8], 4 + 12 * n));
            const std::size_t sv = tp + 12 + 12 * n + 64;
            if (f.size() >= sv + 16) {
                const std::size_t c = readLe32(&f[sv + 8]);
                if (c <= f.size() - sv - 16) {
                    writeLe32(&f[sv + 4], crc32(0, &f[sv + 8], 8 + c));
                }
            }
        }
    }
    writeBigEndian32(&f[60], crc32(0, f.data() + 64, f.size() - 64));
    return f;
}

ChannelDatabase& spare() {
    static ChannelDatabase db;
    return db;
}

void check(std::span<const std::uint8_t> file) {
    for (const DatabaseRole role : {DatabaseRole::Main, DatabaseRole::Update}) {
        Listener listener;
        ChannelDatabase& db = spare();
        if (!ChannelFileReader(role, listener).read(file, db).ok) {
            continue;
        }
        db.normalise();
        const WriteResult first = ChannelFileWriter::build(db);
        if (!first.ok) {
            std::abort();
        }
        Listener again;
        ChannelDatabase reloaded;
        if (!ChannelFileReader(DatabaseRole::Main, again).read(first.bytes, reloaded).ok) {
            std::abort();
        }
        reloaded.normalise();
        if (ChannelFileWriter::build(reloaded).bytes != first.bytes) {
            std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    check(std::span<const std::uint8_t>(data, size));
    check(resealed(std::span<const std::uint8_t>(data, size)));
    return 0;
}
