/*
 * Builds a model's default config block and, from it, a complete empty channel file. defaultConfig
 * starts from a zeroed block and copies the model's 32-byte settings head to offset 8. It then
 * fills the satellite slots with free slots or placeholders, resets the five favourite lists and
 * writes the model's tail bytes as sparse runs. file puts that block in a database with no
 * transponders or services and lets the writer seal and frame it.
 */
#include "core/EmptyModelFiles.h"

#include "core/ChannelDatabase.h"
#include "core/ChannelFileWriter.h"

#include <array>
#include <cstring>
#include <initializer_list>
#include <string_view>

namespace orbedit::core {

namespace {

// A run's bytes are written one after another from `offset`, counted from the start of the
// settings tail. Bytes that no run covers stay zero.
struct Run {
    std::size_t offset;
    std::initializer_list<std::uint8_t> bytes;
};

constexpr std::array<std::uint8_t, 32> kHead1 = {0x01, 0x01, 0x01, 0xFF, 0x01, 0x00, 0x3D, 0x1D, 0x01, 0x03, 0xFF,
                                                 0xFF, 0x79, 0x00, 0x00, 0x00, 0x7C, 0x0D, 0x00, 0x00, 0x14, 0xD0,
                                                 0xD0, 0x00, 0x2F, 0x00, 0x0F, 0x6B, 0xC4, 0x00, 0xE0, 0xFF};
constexpr std::array<std::uint8_t, 32> kHead2 = {0x03, 0x03, 0x03, 0xFF, 0x02, 0x00, 0xD2, 0x04, 0x01, 0x03, 0xFF,
                                                 0xFF, 0x5B, 0x01, 0x00, 0x00, 0xA2, 0x0E, 0x00, 0x00, 0xF0, 0x12,
                                                 0x12, 0x0F, 0x17, 0x00, 0x4F, 0x48, 0xC8, 0x00, 0xE0, 0xFF};
constexpr std::array<std::uint8_t, 32> kHead3 = {0x0B, 0x0B, 0x00, 0xFF, 0x01, 0x00, 0xD2, 0x04, 0x01, 0x03, 0xFF,
                                                 0xFF, 0xCE, 0x04, 0x00, 0x00, 0xC6, 0x11, 0x00, 0x00, 0xF0, 0xD0,
                                                 0xD0, 0x01, 0x25, 0x00, 0x0F, 0x08, 0xD0, 0x00, 0xE0, 0xFF};

const std::initializer_list<Run> kTail1 = {
    {0, {0x01, 0x01, 0x01, 0x01, 0x41, 0x42, 0x20, 0x53, 0x41, 0x54}},
    {11, {0x73, 0x74}},
    {14, {0x72, 0x65, 0x6E}},
    {19, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
    {32, {0x07}},
    {41, {0x7F, 0x77, 0x06}},
    {46, {0x5E, 0x07}},
    {50, {0x5E}},
    {54, {0x35, 0x03}},
    {58, {0xFB, 0x02}},
    {62, {0x15, 0x01}},
    {66, {0x19, 0x01}},
    {70, {0x05, 0xFF}},
    {2510, {0xDA, 0x07, 0x02, 0x0A, 0x03}},
    {2518, {0x0C, 0x0A}},
};

const std::initializer_list<Run> kTail2 = {
    {1, {0xFF, 0x01}},
    {4, {0x26, 0x6F, 0x6C, 0x73, 0x61, 0x74}},
    {32, {0x0F}},
    {41, {0x7F}},
    {46, {0xFF, 0xFF, 0xFF, 0xFF, 0x06, 0x01}},
    {54, {0x07}},
    {58, {0x0E}},
    {62, {0xDB}},
    {66, {0x27, 0x01}},
    {70, {0x05}},
    {72, {0x02}},
};

const std::initializer_list<Run> kTail3 = {
    {1, {0xFF, 0x01}},
    {4, {0x72, 0x75, 0x73}},
    {8, {0x74, 0x61, 0x6C, 0x69, 0x61}},
    {14, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
    {32, {0x07}},
    {41, {0x3F, 0x02}},
    {46, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
          0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
    {71, {0xFF}},
};

constexpr std::array<std::string_view, 5> kTitles1 = {"GENERALE", "ARABE", "SPORT", "DOCU-INFOS", "MUSIQUE"};
constexpr std::array<std::string_view, 5> kTitles2 = {"ASTRA 19E", "HOT BIRD 13 E", "INTELSAT 1 W", "NILESAT 7 W", ""};
constexpr std::array<std::string_view, 5> kTitles3 = {"Favourite 1", "Favourite 2", "Favourite 3", "Favourite 4",
                                                      "Favourite 5"};

// Not-in-use satellites the receivers ship in their last slots.
SatelliteRecord placeholderSatellite(ReceiverModel model, int slot) {
    SatelliteRecord r;
    r.setName("Unkown\t       ");
    r.setLnbLowFreq(9750);
    r.setLnbHighFreq(10600);
    r.setIndex(static_cast<std::uint8_t>(slot));
    r.setFlags(0x20);
    // Model 3 placeholders set further bytes to 0xFF and a dish value on top of the fields common
    // to all models.
    if (model == ReceiverModel::Model3) {
        for (int i = 15; i < 20; ++i) {
            r.bytes[i] = 0xFF;
        }
        r.bytes[26] = 0xFF;
        r.bytes[27] = 0xFF;
        r.setDish(0x40);
        r.bytes[37] = r.bytes[38] = r.bytes[39] = 0xFF;
    }
    return r;
}

} // namespace

ConfigBlock EmptyModelFiles::defaultConfig(ReceiverModel model) {
    ConfigBlock config(model);
    auto bytes = config.bytes();
    const auto& head = model == ReceiverModel::Model1 ? kHead1 : model == ReceiverModel::Model2 ? kHead2 : kHead3;
    std::memcpy(&bytes[8], head.data(), head.size());

    // Slots below this index get freeSlot records and the rest get placeholders. Example: model 2
    // gives free slots 0 to 77 and placeholders from 78 up, while model 1 has no placeholders.
    const int firstPlaceholder = model == ReceiverModel::Model1   ? kSatelliteSlots
                                 : model == ReceiverModel::Model2 ? 78
                                                                  : 65;
    for (int s = 0; s < kSatelliteSlots; ++s) {
        config.setSatellite(s, s < firstPlaceholder ? SatelliteRecord::freeSlot() : placeholderSatellite(model, s));
    }

    const auto& titles = model == ReceiverModel::Model1   ? kTitles1
                         : model == ReceiverModel::Model2 ? kTitles2
                                                          : kTitles3;
    for (int k = 0; k < kFavouriteListCount; ++k) {
        // The list views the config bytes, so these calls write straight into the block, leaving
        // each list with count 1 and its title.
        FavouriteList list = config.favourites(k);
        list.clear();
        list.setCount(1);
        list.setTitle(titles[k]);
    }

    const auto& tail = model == ReceiverModel::Model1 ? kTail1 : model == ReceiverModel::Model2 ? kTail2 : kTail3;
    // Run offsets count from the start of the tail, which is the last settingsTailSize bytes of
    // the block. Example: kTail1's run at offset 19 writes its five bytes at tailStart + 19 to
    // tailStart + 23.
    const std::size_t tailStart = config.size() - settingsTailSize(model);
    for (const Run& run : tail) {
        std::size_t at = tailStart + run.offset;
        for (const std::uint8_t b : run.bytes) {
            bytes[at++] = b;
        }
    }
    // The block is returned unsealed; the writer seals its own copy when it builds the file.
    return config;
}

std::vector<std::uint8_t> EmptyModelFiles::file(ReceiverModel model) {
    ChannelDatabase db(model);
    // The block and the database are built for the same model, so replacing the whole block keeps
    // them consistent.
    db.config() = defaultConfig(model);
    auto result = ChannelFileWriter::build(db);
    // If compression fails, build returns before writing any bytes, so the result is empty.
    return result.bytes;
}

} // namespace orbedit::core
