#pragma once

#include "app/Document.h"
#include "app/MessageTable.h"
#include "app/UserInterface.h"
#include "favourites/FavouriteWorkingLists.h"
#include "favourites/PopFavRules.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace orbedit::app {

// Where the user stands in a grid when a command runs; the window reads it from the grid.
struct GridCursor {
    int grid = 0;          // grid id (favourites::grid)
    int row = -1;          // current data row, 0-based
    int dataRows = 0;      // data rows of the grid
    std::vector<int> rows; // selected data rows (the current row when empty)
    // General grids only: whether the current row is a group row, and the service it shows.
    bool groupRow = false;
    favourites::FavouriteRow service;
};

// The commands of the favourites grids' keys, context menus and drag and drop. Every change to a working list is
// one step of the session's history.
class FavouriteCommands {
public:
    // Opens the channel panel for a row: the channel editor connects here (ChanEditClick / m_ChanEditClick).
    using ChannelPanel = std::function<void(int grid, const favourites::FavouriteRow& row)>;

    FavouriteCommands(Document& document, UserInterface& ui, const MessageTable& messages)
        : m_document(document), m_ui(ui), m_messages(messages) {}

    void setChannelPanels(ChannelPanel main, ChannelPanel update) {
        m_chanEdit = std::move(main);
        m_updateChanEdit = std::move(update);
    }

    // The grid in which Return was last pressed.
    int currentGrid() const { return m_currentGrid; }
    void setCurrentGrid(int grid) { m_currentGrid = grid; }

    // The working grid behind a grid id (main lists, bin, update lists), or nullptr for the general grids.
    const favourites::FavouriteGrid* workingGrid(int grid) const;

    // Delete in a grid (and "Delete Channel from list"): asks, then removes the selected rows (the current row
    // when none is selected). For a favourites grid the rows leave the working list; for a general grid the
    // caller removes them from that view only. True when the user said Yes and there was a row.
    bool favListDelete(const GridCursor& at);
    bool mnuDeleteFavClick(const GridCursor& at) { return favListDelete(at); }
    // Move / copy the current row to the end of main list k (1..5).
    bool moveFavClick(int k, const GridCursor& at);
    bool copyFavClick(int k, const GridCursor& at);
    bool copyUFavClick(int k, const GridCursor& at);
    // Drag and drop: `rows` go into grid `target` (a main list or the bin) before position `before` (-1
    // appends); with `move` the rows at `sourcePositions` of grid `source` leave it. Returns the positions of the
    // inserted rows, empty when the drop was refused (stale or malformed).
    std::vector<int> dropRows(int target, int before, const std::vector<favourites::FavouriteRow>& rows, int source,
                              const std::vector<int>& sourcePositions, bool move);
    // Whether dropped rows are what the databases hold now: each names a service that exists under that name
    // (a "(*)" row one of the update file), or is a blank placeholder. A drop is only ever taken whole.
    bool rowsMatchDatabases(const std::vector<favourites::FavouriteRow>& rows) const;
    // Ctrl+Up / Ctrl+Down: moves the rows one step as a block; repeated moves are one step of the history.
    // Returns the rows' new positions.
    std::vector<int> shiftRows(int grid, const std::vector<int>& positions, int delta);
    // Double click in a grid: the channel panel for the current row (main or update side by the grid).
    bool openChannelPanel(const GridCursor& at);
    bool mnuEditFavClick(const GridCursor& at);
    bool mnuEditUFavClick(const GridCursor& at);
    // Double click on the bin: asks "v_027", then empties it.
    bool favList6DblClick();
    // Puts a favourites grid (1..6) back to the blank placeholder.
    void CleanFList(int grid);
    // Entering a grid: a grid without rows gets the blank placeholder.
    void favListEnter(int grid);

    // How many rows a main list may hold: what lies beyond would be lost when the file is saved.
    int capacity() const;

private:
    bool copyTo(int k, const GridCursor& at, bool move);
    // Refuses (with a message) rows that would overfill main list `k` (0-based) or that a main list cannot keep.
    bool acceptsRows(int k, const std::vector<favourites::FavouriteRow>& rows, int leaving);
    void refusedStatus(const std::string& key);
    std::optional<favourites::FavouriteRow> currentRow(const GridCursor& at) const;
    // Index of a main list or the bin in the working lists, or -1.
    static int mainIndex(int grid);

    Document& m_document;
    UserInterface& m_ui;
    const MessageTable& m_messages;
    int m_currentGrid = 0;
    ChannelPanel m_chanEdit;
    ChannelPanel m_updateChanEdit;
};

} // namespace orbedit::app
