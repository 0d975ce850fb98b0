#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orbedit::views {

// One entry of a browsing list. Texts are UTF-8.
struct ListEntry {
    std::string caption;                 // what the list sorts by
    std::string info;                    // short text on the caption's line
    std::string notes;                   // second line
    std::string hint;                    // tooltip; lines joined by "\r\n"
    std::string search;                  // what search-as-you-type matches against; the caption when empty
    int tag = 0;                         // slot or position the handlers act on
    std::optional<std::uint32_t> colour; // 0xBBGGRR toolkit colour; none for the list's own colour
    bool checked = false;
    bool visible = true;

    friend bool operator==(const ListEntry&, const ListEntry&) = default;
};

// The order lists sort their entries by: captions compared byte by byte, ASCII letters without case. Negative,
// zero or positive like strcmp.
int compareCaptions(const std::string& a, const std::string& b);

// A browsing list as the views show it: a header, a footer, entries and the selected entry. Every change bumps
// the revision so that a view over it knows when to reload.
class ListModel {
public:
    const std::string& header() const { return m_header; }
    void setHeader(std::string text);
    const std::string& footer() const { return m_footer; }
    void setFooter(std::string text);

    const std::vector<ListEntry>& entries() const { return m_entries; }
    int count() const { return static_cast<int>(m_entries.size()); }
    const ListEntry& entry(int i) const { return m_entries[i]; }
    void clear();
    void add(ListEntry entry);
    void reserve(int n) { m_entries.reserve(static_cast<std::size_t>(n)); }
    void remove(int i);
    void setChecked(int i, bool on);
    void setNotes(int i, std::string notes);
    void setVisible(int i, bool on);
    void setColour(int i, std::optional<std::uint32_t> colour);
    // Stable sort by caption, ignoring ASCII case; each entry keeps its tag and the selection follows its entry.
    void sortByCaption();

    // -1 when nothing is selected.
    int selectedIndex() const { return m_selected; }
    void setSelectedIndex(int i);
    const ListEntry* selected() const;
    // Index of the first entry with this tag, or -1.
    int indexOfTag(int tag) const;

    std::uint64_t revision() const { return m_revision; }

    // A rebuild that may end with the list as it began: between the two calls the list is filled anew, and it
    // keeps its revision when it ends as it was, so that views over it reload nothing.
    void beginRebuild();
    void endRebuild();

private:
    void touch() { ++m_revision; }

    // The list as a rebuild found it; its entries are taken over (not copied) when the rebuild clears the list.
    struct Before {
        std::string header;
        std::string footer;
        std::vector<ListEntry> entries;
        bool entriesTaken = false;
        int selected = -1;
        std::uint64_t revision = 0;
    };
    std::optional<Before> m_before;

    std::string m_header;
    std::string m_footer;
    std::vector<ListEntry> m_entries;
    int m_selected = -1;
    std::uint64_t m_revision = 1;
};

} // namespace orbedit::views
