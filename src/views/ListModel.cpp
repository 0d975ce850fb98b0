/*
 * Implements the list model that the views read. Every mutator ends with touch(), which bumps the
 * revision a view compares to know when to reload. Between beginRebuild and endRebuild the model
 * keeps a snapshot of its header, footer, selection and revision. The first clear in that span
 * moves the old entries into the snapshot rather than dropping them, and endRebuild puts the old
 * revision back when the rebuilt list turns out identical, so views over it reload nothing.
 */
#include "views/ListModel.h"

#include <algorithm>
#include <numeric>

namespace orbedit::views {

// Only ASCII a-z is folded to upper case, and bytes are compared unsigned, so 0xE9 sorts after
// 'Z'. For example, "abc" against "ABD" gives 'C' < 'D', so -1. When one caption is a prefix of
// the other, the shorter comes first: "Ab" against "abc" gives -1.
int compareCaptions(const std::string& a, const std::string& b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        auto ca = static_cast<unsigned char>(a[i]);
        auto cb = static_cast<unsigned char>(b[i]);
        ca = (ca >= 'a' && ca <= 'z') ? static_cast<unsigned char>(ca - 32) : ca;
        cb = (cb >= 'a' && cb <= 'z') ? static_cast<unsigned char>(cb - 32) : cb;
        if (ca != cb) {
            return ca < cb ? -1 : 1;
        }
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

void ListModel::setHeader(std::string text) {
    m_header = std::move(text);
    touch();
}

void ListModel::setFooter(std::string text) {
    m_footer = std::move(text);
    touch();
}

void ListModel::clear() {
    // Only the first clear of a rebuild takes the entries. A later clear would otherwise overwrite
    // the snapshot with entries already filled during the rebuild.
    if (m_before && !m_before->entriesTaken) {
        m_before->entries = std::move(m_entries);
        m_before->entriesTaken = true;
    }
    m_entries.clear();
    m_selected = -1;
    touch();
}

void ListModel::add(ListEntry entry) {
    m_entries.push_back(std::move(entry));
    touch();
}

void ListModel::remove(int i) {
    if (i < 0 || i >= count()) {
        return;
    }
    m_entries.erase(m_entries.begin() + i);
    // The selection follows its entry: with 5 selected, removing 2 leaves 4 selected; removing the
    // selected entry itself leaves nothing selected.
    if (m_selected == i) {
        m_selected = -1;
    } else if (m_selected > i) {
        --m_selected;
    }
    touch();
}

void ListModel::setNotes(int i, std::string notes) {
    m_entries[static_cast<std::size_t>(i)].notes = std::move(notes);
    touch();
}

void ListModel::setChecked(int i, bool on) {
    if (i >= 0 && i < count()) {
        m_entries[i].checked = on;
        touch();
    }
}

void ListModel::setVisible(int i, bool on) {
    if (i >= 0 && i < count()) {
        m_entries[i].visible = on;
        touch();
    }
}

void ListModel::setColour(int i, std::optional<std::uint32_t> colour) {
    if (i >= 0 && i < count()) {
        m_entries[i].colour = colour;
        touch();
    }
}

void ListModel::sortByCaption() {
    // The sort runs over indices rather than entries so the old selected index can be mapped:
    // order[i] is the old index of the entry now at position i.
    std::vector<int> order(m_entries.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [this](int a, int b) { return compareCaptions(m_entries[a].caption, m_entries[b].caption) < 0; });
    std::vector<ListEntry> sorted;
    sorted.reserve(m_entries.size());
    int selected = -1;
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (order[i] == m_selected) {
            selected = static_cast<int>(i);
        }
        sorted.push_back(std::move(m_entries[order[i]]));
    }
    m_entries = std::move(sorted);
    m_selected = selected;
    touch();
}

void ListModel::setSelectedIndex(int i) {
    // An out-of-range index clears the selection. The revision is bumped even when the selection
    // does not change.
    m_selected = (i >= 0 && i < count()) ? i : -1;
    touch();
}

const ListEntry* ListModel::selected() const {
    return m_selected >= 0 && m_selected < count() ? &m_entries[m_selected] : nullptr;
}

int ListModel::indexOfTag(int tag) const {
    for (int i = 0; i < count(); ++i) {
        if (m_entries[i].tag == tag) {
            return i;
        }
    }
    return -1;
}

void ListModel::beginRebuild() {
    // Calling this again before endRebuild replaces the snapshot, and the entries taken from an
    // earlier clear are lost with it.
    m_before = Before{};
    m_before->header = m_header;
    m_before->footer = m_footer;
    m_before->selected = m_selected;
    m_before->revision = m_revision;
}

void ListModel::endRebuild() {
    if (!m_before) {
        return;
    }
    // A list that was not cleared was changed in place, and only an unchanged revision says it is the same.
    const bool same = m_before->revision == m_revision ||
                      (m_before->entriesTaken && m_before->selected == m_selected && m_before->header == m_header &&
                       m_before->footer == m_footer && m_before->entries == m_entries);
    if (same) {
        // Putting the old revision back makes the rebuild invisible to views, which compare
        // revisions only.
        m_revision = m_before->revision;
    }
    m_before.reset();
}

} // namespace orbedit::views
