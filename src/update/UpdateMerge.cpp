/*
 * Merges one selected update satellite into the main database. It finds or adds the satellite's
 * main twin, then for each selection entry either appends a new transponder with its channels, or
 * copies the new channels into a near existing transponder. Each slot is imaged into the result's
 * before image ahead of its first write, and finish reads the same slots afterwards into the after
 * image, so the pair gives undo and redo. Messages are gathered as notices rather than shown,
 * except progress text sent through the comparison, which is refreshed whenever the main database
 * changed.
 */
#include "update/UpdateMerge.h"

#include "update/UpdateMatching.h"
#include "views/ViewTexts.h"

#include <algorithm>
#include <cassert>

namespace orbedit::update {

namespace {

// Only the first image of a slot is kept, so the before image holds the content from before the
// merge's first write, even when a slot is touched twice.
template <typename Record> void remember(std::vector<std::pair<int, Record>>& images, int slot, const Record& record) {
    for (const auto& [s, r] : images) {
        if (s == slot) {
            return;
        }
    }
    images.emplace_back(slot, record);
}

} // namespace

// Records are put back before the counts are set; the satellites are then recounted from the
// restored slots.
void TableImage::restore(core::ChannelDatabase& db) const {
    for (const auto& [slot, record] : satellites) {
        db.setSatellite(slot, record);
    }
    for (const auto& [slot, record] : transponders) {
        db.transponder(slot) = record;
    }
    for (const auto& [slot, record] : services) {
        db.putService(slot, record);
    }
    db.setTransponderCount(transponderCount);
    db.setServiceCount(serviceCount);
    db.countSatellites();
}

UpdateMerge::UpdateMerge(core::ChannelDatabase& main, UpdateComparison& comparison, MergeOptions options)
    : m_main(main), m_comparison(comparison), m_update(comparison.updateDb()), m_options(options) {
    // The comparison reads the database this merge writes.
    assert(&comparison.mainDb() == &main);
}

std::string UpdateMerge::satelliteLimitText() {
    return "La MAJ est impossible. Le maximum de Satellites est " + std::to_string(core::kSatelliteSlots);
}

std::string UpdateMerge::nothingMergedText() {
    return "Nothing was merged: no transponder to update is ticked, or there was no room left for it.";
}

std::string UpdateMerge::channelsLeftOutText(int count, int capacity) {
    const std::string n = std::to_string(count);
    return "WARNING !!!!!\r\nMaximum channel exceeded. " + std::to_string(capacity) + "\r\n" + n +
           " channels were not merged.\r\n \r\nATTENTION !!!!\r\nLimite maximale des chaînes atteinte\r\n" + n +
           " chaînes n'ont pas été ajoutées.\r\n";
}

void UpdateMerge::progress(const std::string& text) const {
    m_comparison.DisplayInfo(text, true);
}

// Every touch must come before the write it guards, or the image would hold the new content.
void UpdateMerge::touchSatellite(int slot) {
    remember(m_result.before.satellites, slot, m_main.satellite(slot));
}

void UpdateMerge::touchTransponder(int slot) {
    remember(m_result.before.transponders, slot, m_main.transponder(slot));
}

// Services are appended at the rising service count, so no slot is touched twice within one merge.
void UpdateMerge::touchService(int slot) {
    // Appended services are new slots each time: no need to look for an earlier image.
    m_result.before.services.emplace_back(slot, m_main.service(slot));
}

MergeResult UpdateMerge::BtnStartUpClick(const MergeSelection& selection) {
    // Reset so nothing from an earlier merge leaks in; added services start at the old service
    // count because they are only ever appended.
    m_result = MergeResult{};
    m_result.before.transponderCount = m_main.transponderCount();
    m_result.before.serviceCount = m_main.serviceCount();
    m_result.firstAddedService = m_main.serviceCount();
    const bool conversion = m_options.conversionMode;

    // The after image lists the same slots in the same order as the before image, read once all
    // writes are done. The result is moved out, and the next call resets it.
    const auto finish = [this](MergeOutcome outcome) {
        m_result.outcome = outcome;
        TableImage& after = m_result.after;
        after.transponderCount = m_main.transponderCount();
        after.serviceCount = m_main.serviceCount();
        for (const auto& [slot, record] : m_result.before.satellites) {
            after.satellites.emplace_back(slot, m_main.satellite(slot));
        }
        for (const auto& [slot, record] : m_result.before.transponders) {
            after.transponders.emplace_back(slot, m_main.transponder(slot));
        }
        for (const auto& [slot, record] : m_result.before.services) {
            after.services.emplace_back(slot, m_main.service(slot));
        }
        if (m_result.mainChanged()) {
            m_comparison.refresh();
        }
        return std::move(m_result);
    };

    const int updSat = selection.updateSatellite;
    // An out-of-range or unused update slot ends with no notice and no change, so no refresh
    // follows.
    if (updSat < 0 || updSat >= core::kSatelliteSlots || !m_update.satellite(updSat).inUse()) {
        return finish(MergeOutcome::NoSelection);
    }
    m_result.updateSatellite = updSat;
    m_satelliteCaption = selection.caption;
    const MergeNotice limit{satelliteLimitText(), "Warning", true};
    // The limit is checked up front only when the selection marks the satellite as new.
    if (selection.newSatellite && m_main.countSatellites() >= core::kSatelliteSlots) {
        m_result.notices.push_back(limit);
        return finish(MergeOutcome::SatelliteLimit);
    }
    // Kept for AddSatFromUpdate, which copies its bytes into the free main slot.
    m_working = m_update.satellite(updSat);

    int mainSat = findMainTwin(m_main, selection.position);
    if (mainSat < 0) {
        mainSat = AddSatFromUpdate();
        if (mainSat < 0) {
            // The entry was not new when the lists were built, but its twin has gone since and no slot is
            // free: refuse as for a new satellite rather than write past the table.
            m_result.notices.push_back(limit);
            return finish(MergeOutcome::SatelliteLimit);
        }
    }
    m_result.mainSatellite = mainSat;
    progress(conversion ? "Waiting please! Converting datas ...(" + m_satelliteCaption + ")"
                        : "Updating Transponders and Channels...");

    // The main transponder list of the satellite as it was; the list shows the transponders added here after
    // those, in the order added.
    const std::vector<std::uint16_t> listed = m_main.listSatelliteTransponders(mainSat);
    std::vector<int> added;
    // Counts the satellite's transponders across the whole table, for the per-satellite limit.
    int satTransponders = 0;
    for (int t = 0; t < m_main.transponderCount(); ++t) {
        satTransponders += m_main.transponder(t).satellite() == mainSat ? 1 : 0;
    }
    m_satelliteTransponders = m_update.listSatelliteTransponders(updSat);
    bool changed = false;
    for (const MergeSelection::Transponder& entry : selection.transponders) {
        const int p = entry.position;
        // Entries whose position is outside the update satellite's transponder list are skipped
        // without any count.
        if (p < 0 || p >= static_cast<int>(m_satelliteTransponders.size())) {
            continue;
        }
        m_entryCaption = entry.caption;
        if (entry.add) {
            // Counted in skippedTransponders but given no notice.
            if (satTransponders >= core::kMaxTranspondersPerSatellite ||
                m_main.transponderCount() >= core::kMaxTransponders) {
                ++m_result.skippedTransponders;
                continue;
            }
            if (conversion) {
                progress("Wait! Convert " + m_satelliteCaption + " - Tp " + entry.caption);
            }
            added.push_back(AddTpFromUpdate(mainSat, p));
            ++satTransponders;
            changed = true;
        } else {
            const int u = m_satelliteTransponders[static_cast<std::size_t>(p)];
            const core::TransponderRecord& source = m_update.transponder(u);
            int t = findNearTransponder(m_main, listed, source);
            // The pre-existing transponders come first; after them, the first near transponder
            // added in this merge is taken.
            for (std::size_t a = 0; t < 0 && a < added.size(); ++a) {
                t = isNearTransponder(m_main.transponder(added[a]), source) ? added[a] : -1;
            }
            if (t >= 0) {
                FillTpFromUpdate(t, u);
                // Recorded once, although FillTpFromUpdate runs again for every entry that leads
                // to the same transponder.
                if (std::find(m_result.filledTransponders.begin(), m_result.filledTransponders.end(), t) ==
                    m_result.filledTransponders.end()) {
                    m_result.filledTransponders.push_back(t);
                }
                changed = true;
            }
        }
    }
    // Clears the progress text once the loop is done.
    m_comparison.DisplayInfo(std::string(), false);

    // An append or a fill counts as a change even when no channel was copied, for example when
    // both TV and radio are off.
    MergeOutcome outcome = MergeOutcome::NothingMerged;
    if (changed) {
        outcome = MergeOutcome::Merged;
    } else if (m_result.satelliteAdded) {
        outcome = MergeOutcome::SatelliteOnly;
    }
    // A conversion gives no notices at all; otherwise the channel warning comes before the closing
    // message.
    if (!conversion) {
        if (m_result.skippedChannels > 0) {
            m_result.notices.push_back(MergeNotice{
                channelsLeftOutText(m_result.skippedChannels, static_cast<int>(core::serviceCapacity(m_main.model()))),
                "Warning", true});
        }
        if (outcome == MergeOutcome::Merged) {
            // Good news is an information, not a warning.
            m_result.notices.push_back(MergeNotice{m_comparison.messages().updateCompleted, "Information", false});
        } else if (outcome == MergeOutcome::NothingMerged) {
            m_result.notices.push_back(MergeNotice{nothingMergedText(), "Information", false});
        }
    }
    return finish(outcome);
}

int UpdateMerge::AddSatFromUpdate() {
    // The first free slot: where satellites fill the first slots, as after every load and edit, this is the
    // slot after the last one; where a file leaves a gap, an existing satellite must not be overwritten.
    int slot = -1;
    // Slot order, so a gap left by a file is filled before any later slot.
    for (int i = 0; i < core::kSatelliteSlots; ++i) {
        if (!m_main.satellite(i).inUse()) {
            slot = i;
            break;
        }
    }
    if (slot < 0) {
        return -1;
    }
    touchSatellite(slot);
    // Starts from the slot's own bytes, so the parts not copied keep their content.
    core::SatelliteRecord r = m_main.satellite(slot);
    r.setIndex(static_cast<std::uint8_t>(slot));
    // LNB frequencies and position, and the last six reserved bytes; the first two reserved bytes and the bytes
    // after `dish` keep the slot's content.
    using Sat = core::SatelliteRecord;
    const auto copyBytes = [&](std::size_t from, std::size_t to) {
        std::copy(m_working.bytes.begin() + from, m_working.bytes.begin() + to, r.bytes.begin() + from);
    };
    // Copies the half-open range from the LNB offset up to the reserved offset, then everything
    // after the first two reserved bytes up to the index offset.
    copyBytes(Sat::kLnbLowOffset, Sat::kReservedOffset);
    copyBytes(Sat::kReservedOffset + 2, Sat::kIndexOffset);
    // Bit 0 is forced on and the others come from the update: 0x06 becomes 0x07.
    r.setFlags(static_cast<std::uint8_t>((m_working.flags() & ~0x01) | 0x01));
    r.setDish(m_working.dish());
    r.setName(m_working.name());
    m_main.setSatellite(slot, r);
    m_main.countSatellites();
    m_result.satelliteAdded = true;
    return slot;
}

int UpdateMerge::AddTpFromUpdate(int mainSat, int position) {
    const int u = m_satelliteTransponders[static_cast<std::size_t>(position)];
    const core::TransponderRecord& source = m_update.transponder(u);
    // The new transponder goes at the current count; the caller has already checked that the count
    // is below the table limit.
    const int c = m_main.transponderCount();
    touchTransponder(c);
    // The unused slot's other bits and bytes stay as they are.
    core::TransponderRecord r = m_main.transponder(c);
    r.setFrequency(source.frequency());
    r.setSymbolRate(source.symbolRate());
    // Keeps the slot's top two tuning bits and takes the low six from the update: 0xC0 with 0x25
    // gives 0xE5.
    r.setTuning(static_cast<std::uint8_t>((r.tuning() & 0xC0) | (source.tuning() & 0x3F)));
    r.setSatellite(static_cast<std::uint8_t>(mainSat));
    r.setIndex(static_cast<std::uint16_t>(c));
    m_main.transponder(c) = r;
    // The count is raised before channels are copied, so the new transponder is part of the table
    // when they refer to it.
    m_main.setTransponderCount(static_cast<std::uint16_t>(c + 1));
    m_result.addedTransponders.push_back(c);
    if (m_options.tv) {
        // The grids list the new channels per update transponder; TV is copied before radio.
        CopyNewChannels(m_comparison.tvGrid(), 1, c, u);
    }
    if (m_options.radio) {
        CopyNewChannels(m_comparison.radioGrid(), 2, c, u);
    }
    return c;
}

void UpdateMerge::FillTpFromUpdate(int mainTransponder, int updateTransponder) {
    // The main channel lists find a transponder's channels by its `index`: numbering it by its slot makes the
    // added channels show under it whatever number an import gave it.
    if (m_options.tv) {
        // The second touch for radio adds nothing to the image, since remember keeps the first
        // image only.
        touchTransponder(mainTransponder);
        m_main.transponder(mainTransponder).setIndex(static_cast<std::uint16_t>(mainTransponder));
        CopyNewChannels(m_comparison.tvGrid(), 1, mainTransponder, updateTransponder);
    }
    if (m_options.radio) {
        touchTransponder(mainTransponder);
        m_main.transponder(mainTransponder).setIndex(static_cast<std::uint16_t>(mainTransponder));
        CopyNewChannels(m_comparison.radioGrid(), 2, mainTransponder, updateTransponder);
    }
}

void UpdateMerge::CopyNewChannels(const UpdateGrid& grid, int kind, int mainTransponder, int updateTransponder) {
    // The kind only names the grid: a TV grid holds TV rows, a radio grid radio rows.
    (void)kind;
    // The lesser of the model's capacity and the database's own.
    const int capacity = static_cast<int>(std::min(core::serviceCapacity(m_main.model()), m_main.serviceCapacity()));
    for (const UpdateGridRow& row : grid.rowsOf(updateTransponder)) {
        // Rows past the limit are counted rather than ending the loop, so skippedChannels counts
        // every row left out.
        if (m_main.serviceCount() >= capacity) {
            ++m_result.skippedChannels;
            continue;
        }
        // Rows naming no update service are dropped without being counted.
        if (row.service < 0 || row.service >= m_update.serviceCount()) {
            continue;
        }
        if (m_options.conversionMode) {
            progress("Wait! Convert " + m_satelliteCaption + " - Tp " + m_entryCaption + "/" +
                     std::to_string(row.service));
        }
        const core::ServiceRecord& source = m_update.service(row.service);
        const int slot = m_main.serviceCount();
        // Starts from zero bytes, so every field not set below stays zero.
        core::ServiceRecord r; // all bytes zero
        r.setIndex(static_cast<std::uint16_t>(slot));
        r.setTransponderIndex(static_cast<std::uint16_t>(mainTransponder));
        // Copies CA codes up to the first zero code.
        for (int i = 0; i < 4 && source.caSystem(i) != 0; ++i) {
            r.setCaSystem(i, source.caSystem(i));
        }
        r.setProviderName(source.providerName());
        r.setServiceName(source.serviceName());
        r.setLanguage(source.language());
        // Three bytes of each of the 15 audio descriptions; the fourth stays zero.
        for (int e = 0; e < core::ServiceRecord::kAudioEntries; ++e) {
            const std::size_t at =
                core::ServiceRecord::kAudioOffset + core::ServiceRecord::kAudioEntrySize * static_cast<std::size_t>(e);
            std::copy(source.bytes.begin() + at, source.bytes.begin() + at + 3, r.bytes.begin() + at);
        }
        r.setServiceType(source.serviceType());
        r.setServiceId(source.serviceId());
        r.setVideoPid(source.videoPid());
        r.setAudioPid(source.audioPid());
        r.setPcrPid(source.pcrPid());
        // Only the low two flag bits are taken from the update.
        r.setFlags(static_cast<std::uint8_t>(source.flags() & 0x03));
        touchService(slot);
        m_main.putService(slot, r);
        // The count rises only after the record is written, so the next row appends at the
        // following slot.
        m_main.setServiceCount(static_cast<std::uint16_t>(slot + 1));
        ++m_result.addedServiceCount;
    }
}

} // namespace orbedit::update
