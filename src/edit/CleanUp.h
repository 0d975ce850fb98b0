#pragma once

#include "core/AtomicFile.h"
#include "core/ChannelDatabase.h"
#include "core/SlotMap.h"
#include "edit/CleanLog.h"
#include "edit/CleanOptions.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace orbedit::favourites {
class FavouriteWorkingLists;
}

namespace orbedit::edit {

// A channel the clean-up deleted as a duplicate, and the earlier channel that stands for it from then on. Slots
// are those of the scan, before the deletions (the log's sID numbers).
struct DuplicateChannel {
    int slot = -1;
    int keeper = -1;
    friend bool operator==(const DuplicateChannel&, const DuplicateChannel&) = default;
};

// What a clean-up run did.
struct CleanResult {
    bool ok = false;
    // Why the run failed; the database is then exactly as it was before the run.
    std::string failure;
    CleanLog log;
    int deletedChannels = 0;     // D, the last number of the log
    int deletedTransponders = 0; // empty transponders deleted (only with cbCleanTP)
    int deletedDuplicates = 0;   // of the deleted channels, those deleted as duplicates (only with cbCleanDup)
    std::vector<DuplicateChannel> duplicates; // in slot order
    int serviceCount = 0;                     // N0: services when the scan started
    int satelliteCount = 0;                   // S0: satellites scanned
    // Services deleted; transponders dropped by the compaction before the scan. Transponders the scan deletes
    // stay as holes until the next compaction, as after deleting one by hand.
    core::TableChange change;

    // Whether the run wrote to the transponder table: holes compacted or empty transponders deleted.
    bool transpondersChanged() const { return !change.transponders.empty() || deletedTransponders > 0; }

    // Rows after deletions: the favourites working lists follow the deleted and moved services; rows of a
    // duplicate go to its keeper first, as the stored lists did. `db` is the database the run left.
    void applyTo(favourites::FavouriteWorkingLists& lists, const core::ChannelDatabase& db) const;
};

// The database clean-up: preparation (compactTransponders, remapFavourites), the scan of every satellite in slot
// order, each satellite's transponders and each transponder's channels in the order their lists show them, the
// decision for every channel, and remapFavourites at the end. The scan decides first and deletes afterwards in
// one pass; the log, the counters and the tables are those of deleting step by step.
//
// With cbCleanDup, duplicates go too. Among the channels the scan reaches and the other rules keep, a channel is
// a duplicate when an earlier one (lower slot) that is not a duplicate itself has the same type (TV, radio,
// anything else counting as data), the same service ID, and a transponder on a satellite at the same position
// and direction with the same polarisation and a frequency within 1 MHz; the earliest such channel is its
// keeper. Duplicates are deleted where the scan meets them, their log lines naming the keeper's slot and name,
// and every favourite list is walked in its order: an entry of a duplicate becomes an entry of its keeper, or
// is dropped when the list holds the keeper already (favourites::ServiceMerge).
class CleanUp {
public:
    static constexpr const char* kLogFileName = "CleanDataBase.log";

    // Called before each satellite is scanned; may throw to abandon the run (the database is then restored).
    using Progress = std::function<void(int satellite, int satellites)>;

    // Who puts the database back when a run fails: the run itself, from a copy it takes first (about 1.2 MB for
    // model 1), or the caller, which keeps a state of its own from before the run (the session's history does)
    // and restores it whenever the result is not ok.
    enum class Restore { ByRun, ByCaller };

    // The whole run, all or nothing. The session applies `change.services` to the favourites working lists
    // (rows after deletions) and takes options.afterRun() for the panel.
    static CleanResult run(core::ChannelDatabase& db, const CleanOptions& options, const Progress& progress = {},
                           Restore restore = Restore::ByRun);

    // The log line that counts the duplicates, at the end of a run with cbCleanDup.
    static std::string duplicatesLine(int count);

    // The decision rules, first rule that applies: an empty name (after trimming) or service ID 0 always; an empty
    // TV channel (video and audio PID 0) with cbCleanTV; a locked channel with cbCleanLock; an empty radio channel
    // with cbCleanRad; an empty data channel with cbCleanData.
    static bool shouldDelete(const core::ServiceRecord& service, const CleanOptions& options);

    // "Save log file": the log's text, UTF-8, one line per log line. The file is replaced whole or not at all; the
    // status says whether it was.
    static core::AtomicFile::Status writeLog(const std::filesystem::path& file, const CleanLog& log);
};

} // namespace orbedit::edit
