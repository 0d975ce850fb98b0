#pragma once

#include <memory>
#include <vector>

namespace orbedit::app {

// What changed in the session. Views listen through SessionObserver and refresh only what a change names; a
// Reload is the only change after which everything is rebuilt.
struct SessionChange {
    enum class Kind {
        Services,      // service slots [first, last] of `database` (last may lie beyond the new count)
        Transponders,  // transponder slots [first, last]
        Satellites,    // satellite slots [first, last]
        FavouriteList, // favourites grid `list` of `database` (0..4 the lists, 5 the bin)
        Titles,        // the list titles and panel captions of `database`
        Selection,     // the browse selection, the view filter or the view lists were rebuilt
        Reload,        // `database` was replaced as a whole (a load, a new update file)
        Shell,         // caption, labels, shown pages, active tab
        History,       // the undo history: what undo and redo would do, the modified flag
        Saved,         // the main database was saved: the loaded file is now the one written
    };
    enum class Database { Main, Update };

    Kind kind = Kind::Reload;
    Database database = Database::Main;
    int first = 0;
    int last = -1;
    int list = -1;
    // Services: where the services went, when slots moved (a deletion, its undo): movedServices[old] is the new
    // slot of the service in slot `old`, or -1 when it left; slots beyond it kept their place. Views map the
    // rows they show through it; [first, last] then covers the moved slots too.
    std::shared_ptr<const std::vector<int>> movedServices;
    // Services, with movedServices: every service that stayed kept its record but for its own number; only the
    // slots that left or came hold other services.
    bool survivorsKept = false;
    // Services, with survivorsKept: the satellite deleted with its transponders, or -1. Every service that stayed
    // is then on the satellite it was on, renumbered (the satellites after this one moved down by one).
    int deletedSatellite = -1;

    static SessionChange of(Kind kind, Database db = Database::Main) { return {kind, db, 0, -1, -1, nullptr}; }
    static SessionChange range(Kind kind, int first, int last) {
        return {kind, Database::Main, first, last, -1, nullptr};
    }
    static SessionChange favouriteList(Database db, int list) {
        return {Kind::FavouriteList, db, 0, -1, list, nullptr};
    }
};

class SessionObserver {
public:
    virtual ~SessionObserver() = default;
    virtual void sessionChanged(const SessionChange& change) = 0;
};

} // namespace orbedit::app
