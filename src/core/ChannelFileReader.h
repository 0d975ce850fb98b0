#pragma once

#include "core/ChannelDatabase.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace orbedit::core {

// Which database a load fills; the update loader has its own texts and a slightly different model detection.
enum class DatabaseRole { Main, Update };

struct MessageText {
    std::string text;
    std::string title;
    friend bool operator==(const MessageText&, const MessageText&) = default;
};

// What the reader needs from whoever drives it: status-bar texts and the model dialog.
class LoadListener {
public:
    virtual ~LoadListener() = default;
    virtual void status(const std::string& text) = 0;
    // The model dialog: 6 (model 1), 3 (model 2), 4 (model 3), 7 or anything else to cancel.
    virtual int chooseModel() = 0;
};

struct LoadResult {
    bool ok = false;
    // Message boxes to show, in order (a failed inflation shows two).
    std::vector<MessageText> messages;
};

// Checks a channel file held in memory from its header on (magic, section name, whole-file CRC, model, transponder
// block, service block) and reads it into a fresh database. The extension and opening checks belong to the caller.
class ChannelFileReader {
public:
    ChannelFileReader(DatabaseRole role, LoadListener& listener) : m_role(role), m_listener(listener) {}

    // On success `target` holds the file's tables, not yet normalised. On failure its content is unspecified:
    // callers read into a spare database and install it only on success.
    LoadResult read(std::span<const std::uint8_t> file, ChannelDatabase& target);

    // Model dialog results.
    static constexpr int kModel1Button = 6;
    static constexpr int kModel2Button = 3;
    static constexpr int kModel3Button = 4;
    static constexpr int kCancelButton = 7;

    static MessageText readFailure(DatabaseRole role);

private:
    bool detectModel(std::span<const std::uint8_t> file, ChannelDatabase& db);
    bool readTransponderBlock(std::span<const std::uint8_t> file, std::size_t& pos, ChannelDatabase& db);
    bool readServiceBlock(std::span<const std::uint8_t> file, std::size_t& pos, ChannelDatabase& db,
                          LoadResult& result);
    void status(const std::string& text, bool update = true);

    DatabaseRole m_role;
    LoadListener& m_listener;
};

} // namespace orbedit::core
