/*
 * Holds the main and update databases, their favourites working lists, the views and the undo
 * history, and turns each edit into a recorded step. runStep lets an operation change the live
 * main database and favourites, then compares them with committed copies. A refused or failed
 * operation gets the committed copies back, and a step that changed nothing is not recorded.
 * Otherwise the difference is copied into the committed state, the views follow, and a
 * RecordedStep is pushed whose undo and redo replay it through applyStep. Observers hear of the
 * changes afterwards, update lists last, and ORBEDIT_CHECK_HISTORY makes every step, undo and redo
 * abort on a mismatch with freshly built data and views.
 */
#include "app/Document.h"

#include "app/DocumentDelta.h"
#include "app/LocalizedTexts.h"
#include "app/UndoCommand.h"
#include "edit/EditResult.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <limits>

namespace orbedit::app {

// A step of the history as the document recorded it while it ran: what it did to the main database and the
// favourites working lists, and where the views stood before and after it.
class Document::RecordedStep : public UndoCommand {
public:
    // The follow data holds whether the service order was kept, plus the catalogues to reuse
    // before and after the step. Either catalogue may be null, and the views then build one
    // afresh.
    RecordedStep(Document& document, std::string text, int mergeId, DocumentDelta delta, views::ViewState viewBefore,
                 views::ViewState viewAfter, ViewFollow follow)
        : UndoCommand(std::move(text)), m_document(document), m_mergeId(mergeId), m_delta(std::move(delta)),
          m_viewBefore(std::move(viewBefore)), m_viewAfter(std::move(viewAfter)), m_follow(std::move(follow)) {}

    // Undo plays the delta backwards and returns to the view and catalogue from before the step;
    // redo does the same forwards with those from after it.
    void undo() override {
        m_document.applyStep(m_delta, false, m_viewBefore, m_follow.orderKept, m_follow.catalogueBefore.get());
    }
    void redo() override {
        m_document.applyStep(m_delta, true, m_viewAfter, m_follow.orderKept, m_follow.catalogueAfter.get());
    }
    int id() const override { return m_mergeId; }
    // Merges only with another recorded step of the same document whose favourites delta can be
    // folded in. The earlier view before is kept and the later view after taken over, so one undo
    // goes back past both steps.
    bool mergeWith(const UndoCommand& next) override {
        const auto* other = dynamic_cast<const RecordedStep*>(&next);
        if (other == nullptr || &other->m_document != &m_document ||
            !m_delta.mergeFavourites(other->m_delta, m_document.favourites())) {
            return false;
        }
        m_viewAfter = other->m_viewAfter;
        return true;
    }
    std::size_t memoryCost() const override {
        return UndoCommand::memoryCost() + m_delta.memoryCost() + sizeof(*this) +
               costOf(m_follow.catalogueBefore.get()) + costOf(m_follow.catalogueAfter.get());
    }

private:
    // Estimates the heap use of a kept catalogue: each vector's capacity times its element size. A
    // string adds capacity plus one only above 15; a string of capacity 20 adds 21, while one of
    // capacity 10 adds nothing.
    static std::size_t costOf(const views::ViewCatalog* c) {
        if (c == nullptr) {
            return 0;
        }
        std::size_t n = sizeof(*c);
        for (const auto* texts : {&c->providers, &c->languages}) {
            n += texts->capacity() * sizeof(std::string);
            for (const std::string& t : *texts) {
                n += t.capacity() > 15 ? t.capacity() + 1 : 0;
            }
        }
        for (const auto* numbers : {&c->satellites, &c->caSystems, &c->satelliteFirst, &c->providerFirst,
                                    &c->languageFirst, &c->caSystemFirst}) {
            n += numbers->capacity() * sizeof(int);
        }
        return n;
    }

    Document& m_document;
    int m_mergeId;
    DocumentDelta m_delta;
    views::ViewState m_viewBefore;
    views::ViewState m_viewAfter;
    ViewFollow m_follow;
};

Document::Document(const MessageTable& messages)
    : m_messages(messages), m_checkHistory(std::getenv("ORBEDIT_CHECK_HISTORY") != nullptr) {
    m_updateFavourites.setUpdateRole(true);
    m_views.setFavouriteMarks([this] { return favouriteMarks(); });
    m_history.setChangedHandler([this] { notify(SessionChange::of(SessionChange::Kind::History)); });
}

Document::~Document() {
    // The handler calls notify on this document, so it is removed before the members go.
    m_history.setChangedHandler({});
}

void Document::addObserver(SessionObserver* observer) {
    // Null and an observer already registered are ignored, so each observer is told once per
    // change.
    if (observer != nullptr && std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end()) {
        m_observers.push_back(observer);
    }
}

void Document::removeObserver(SessionObserver* observer) {
    std::erase(m_observers, observer);
}

void Document::notify(const SessionChange& change) {
    // An observer may remove itself or another one while it is told.
    const std::vector<SessionObserver*> observers = m_observers;
    // An observer removed during the round is skipped; one added during the round is not told this
    // change.
    for (SessionObserver* o : observers) {
        if (std::find(m_observers.begin(), m_observers.end(), o) != m_observers.end()) {
            o->sessionChanged(change);
        }
    }
}

void Document::notifyAll(const std::vector<SessionChange>& changes) {
    for (const SessionChange& c : changes) {
        notify(c);
    }
    // The update lists that followed the main database.
    const std::vector<SessionChange> update = std::move(m_pendingUpdateLists);
    m_pendingUpdateLists.clear();
    for (const SessionChange& c : update) {
        notify(c);
    }
}

void Document::setWaitNotice(std::function<void(const std::string&, bool)> notice) {
    m_views.setDisplayInfo(std::move(notice));
}

void Document::changeView(const std::function<void(views::ViewModel&)>& change, bool report) {
    change(m_views);
    // Only with report set do observers hear of a Selection change.
    if (report) {
        notify(SessionChange::of(SessionChange::Kind::Selection));
    }
}

void Document::rebuildViews() {
    m_views.setMessages(viewMessages(m_messages));
    m_views.Fill_All();
    // A full refill: every update list is filled again and all of them are reported.
    if (m_updateShown) {
        // The update lists show main services where they have twins; the main database just changed.
        m_updateFavourites.fillUpdate(m_update, m_main);
        for (int k = 0; k < favourites::FavouriteWorkingLists::kListCount; ++k) {
            notify(SessionChange::favouriteList(SessionChange::Database::Update, k));
        }
    }
    if (m_dependent != nullptr) {
        m_dependent->mainDataChanged();
    }
}

// True only when the service count is unchanged, no Services change moved services, and every
// written slot keeps its transponder, type, flags, provider, language and four CA systems. Kinds
// other than FavouriteList and Titles also give false. A change that only renames slot 7 passes,
// because names are not compared.
bool Document::keepsOrder(const std::vector<SessionChange>& changes) const {
    if (m_main.serviceCount() != m_committed.serviceCount()) {
        return false;
    }
    for (const SessionChange& c : changes) {
        if (c.kind == SessionChange::Kind::Services) {
            if (c.movedServices) {
                return false;
            }
            // The reported range is clamped to existing slots: first 3 and last INT_MAX with 10
            // services check slots 3 to 9.
            for (int s = std::max(c.first, 0); s <= std::min(c.last, m_main.serviceCount() - 1); ++s) {
                const core::ServiceRecord& a = m_committed.service(s);
                const core::ServiceRecord& b = m_main.service(s);
                bool same = a.transponderIndex() == b.transponderIndex() && a.serviceType() == b.serviceType() &&
                            a.scrambled() == b.scrambled() && a.locked() == b.locked() &&
                            a.providerName() == b.providerName() && a.language() == b.language();
                for (int i = 0; i < 4 && same; ++i) {
                    same = a.caSystem(i) == b.caSystem(i);
                }
                if (!same) {
                    return false;
                }
            }
        } else if (c.kind != SessionChange::Kind::FavouriteList && c.kind != SessionChange::Kind::Titles) {
            return false;
        }
    }
    return true;
}

void Document::followData(const std::vector<SessionChange>& changes, const views::ViewState& view, bool orderKept,
                          const views::ViewCatalog* catalogue) {
    m_views.setMessages(viewMessages(m_messages));
    // The services written, and whether a transponder or satellite changed (which moves services between places).
    const SessionChange* services = nullptr;
    bool places = false;
    for (const SessionChange& c : changes) {
        if (c.kind == SessionChange::Kind::Services) {
            services = &c;
        } else if (c.kind == SessionChange::Kind::Transponders || c.kind == SessionChange::Kind::Satellites ||
                   c.kind == SessionChange::Kind::Reload) {
            places = true;
        }
    }
    // Services that only left or came, everything else as it was or a satellite gone with its transponders: the
    // views may keep their catalogue.
    const bool onlyMoves = services != nullptr && services->movedServices && services->survivorsKept &&
                           (!places || services->deletedSatellite >= 0);
    m_views.followData(view, orderKept, onlyMoves ? services->movedServices.get() : nullptr,
                       onlyMoves ? services->deletedSatellite : -1, !places, catalogue);
    if (m_updateShown) {
        // The update lists show main services where they have twins: they follow what changed in the main
        // database, and only the lists whose rows changed are reported.
        const std::uint8_t lists = m_updateFavourites.followMain(
            m_main, services != nullptr ? services->movedServices.get() : nullptr,
            services != nullptr ? services->first : 0, services != nullptr ? services->last : -1, places);
        for (int k = 0; k < favourites::FavouriteWorkingLists::kListCount; ++k) {
            if ((lists >> k) & 1) {
                m_pendingUpdateLists.push_back(SessionChange::favouriteList(SessionChange::Database::Update, k));
            }
        }
    }
    if (m_dependent != nullptr) {
        m_dependent->mainDataChanged();
    }
}

void Document::replaceMain(core::ChannelDatabase& loaded, LoadedFile file) {
    // The caller's object receives the previous main database.
    std::swap(m_main, loaded);
    m_mainFile = std::move(file);
    m_loaded = true;
    m_main.normalise();
    m_favourites.fill(m_main);
    m_views.setMessages(viewMessages(m_messages));
    // A freshly loaded file is browsed by transponder: first satellite, first transponder, its channels.
    m_views.pcByChange(views::PageTransponder);
    m_views.Fill_All();
    if (m_updateShown) {
        m_updateFavourites.fillUpdate(m_update, m_main);
    }
    if (m_dependent != nullptr) {
        m_dependent->mainDataChanged();
    }
    // The committed copies are taken after normalising and filling, so the first step compares
    // against normalised data. Clearing the history makes the loaded file the base that undo
    // cannot go past.
    m_committed = m_main;
    m_committedFavourites = m_favourites;
    m_history.clear();
    notify(SessionChange::of(SessionChange::Kind::Reload));
}

void Document::replaceUpdate(core::ChannelDatabase& loaded, LoadedFile file) {
    // The update database is filled against the current main database, because the update lists
    // show main services where they have twins.
    std::swap(m_update, loaded);
    m_updateFile = std::move(file);
    m_updateShown = true;
    m_update.normalise();
    m_updateFavourites.fillUpdate(m_update, m_main);
    if (m_dependent != nullptr) {
        m_dependent->updateReplaced();
    }
    notify(SessionChange::of(SessionChange::Kind::Reload, SessionChange::Database::Update));
}

void Document::replaceUpdateUnshown(core::ChannelDatabase& loaded) {
    // The data is swapped in, but hideUpdate clears its file, its lists and its shown flag.
    std::swap(m_update, loaded);
    hideUpdate();
}

void Document::hideUpdate() {
    m_updateFile = LoadedFile{};
    m_updateShown = false;
    m_updateFavourites.reset();
    if (m_dependent != nullptr) {
        m_dependent->updateHidden();
    }
    notify(SessionChange::of(SessionChange::Kind::Reload, SessionChange::Database::Update));
}

void Document::mainSaved(LoadedFile file) {
    m_mainFile = std::move(file);
    // Marks the current history position as the saved one.
    m_history.setClean();
    notify(SessionChange::of(SessionChange::Kind::Saved));
}

core::ChannelDatabase Document::databaseToSave() const {
    // The stored lists are rebuilt from the working lists in a copy: writing never changes the database.
    core::ChannelDatabase out = m_main;
    m_favourites.rebuild(out);
    return out;
}

bool Document::runStep(const StepOptions& options, const std::function<std::optional<StepReport>(Workspace&)>& op) {
    const views::ViewState viewBefore = m_views.state();
    Workspace workspace{m_main, m_favourites, m_update};
    std::optional<StepReport> report;
    std::string failure;
    try {
        // The op changes m_main and m_favourites directly through the workspace.
        report = op(workspace);
    } catch (const std::exception& e) {
        failure = e.what();
    }
    if (!report) {
        // All or nothing: a refused or failed step leaves no trace. What it may have touched is not known, so the
        // whole committed state comes back (refusals are rare, and mostly come before anything was written).
        m_main = m_committed;
        m_favourites = m_committedFavourites;
        // Only a thrown exception produces a failure text, prefixed with the step's name, as in
        // "Clean-up: ..."; a plain refusal reports nothing here.
        if (!failure.empty() && m_failureReport) {
            m_failureReport(options.text + ": " + failure);
        }
        return false;
    }
    // The report limits which tables and service ranges are compared against the committed state.
    DocumentDelta delta = DocumentDelta::recordStep(m_committed, m_main, *report, m_committedFavourites, m_favourites);
    // Nothing changed: the step counts as done, but it is not recorded and no observer is told.
    if (delta.empty()) {
        return true;
    }
    std::vector<SessionChange> changes = delta.changes();
    // Order only matters when the database itself was touched; a change to favourites alone never
    // keeps order.
    const bool orderKept = delta.touchesDatabase() && keepsOrder(changes);
    const int servicesBefore = m_committed.serviceCount();
    // Only the touched parts are copied into the committed state; checkHistory then verifies that
    // the committed state equals the live one.
    delta.copyTouched(m_main, m_favourites, m_committed, m_committedFavourites);
    checkHistory(options.text);
    ViewFollow follow;
    follow.orderKept = orderKept;
    // A step that switched the model puts back another table: it is shown afresh either way.
    const bool keepCatalogues = !delta.switchesModel();
    if (delta.touchesDatabase()) {
        // The views still show the data before the step.
        if (keepCatalogues) {
            // Undo puts back (before - after) services: deleting 5 of 100 puts back 5. The
            // catalogue is kept only when that count exceeds kMostAddedFollowed.
            follow.catalogueBefore = catalogueToKeep(servicesBefore - m_main.serviceCount(), servicesBefore);
        }
        // The views follow from the view before the step, with no kept catalogue, and afterRebuild
        // may then change the selection.
        followData(changes, viewBefore, orderKept);
        if (options.afterRebuild) {
            options.afterRebuild(m_views);
        }
        checkViews(options.text);
        if (keepCatalogues) {
            follow.catalogueAfter = catalogueToKeep(m_main.serviceCount() - servicesBefore, m_main.serviceCount());
        }
    } else {
        // Only favourites or titles changed, so the views keep their lists and refresh only their
        // favourite notes.
        m_views.refreshFavouriteNotes();
    }
    // The view state is taken after afterRebuild, so redo returns to the selection the step ended
    // with.
    m_history.push(std::make_unique<RecordedStep>(*this, options.text, options.mergeId, std::move(delta), viewBefore,
                                                  m_views.state(), std::move(follow)));
    notifyAll(changes);
    notify(SessionChange::of(SessionChange::Kind::Selection));
    return true;
}

bool Document::runEdit(const StepOptions& options, edit::EditResult& result,
                       const std::function<edit::EditResult(Workspace&)>& edit, EditScope scope) {
    const bool ran = runStep(options, [&](Workspace& w) -> std::optional<StepReport> {
        result = edit(w);
        if (!result.ok()) {
            return std::nullopt;
        }
        switch (scope) {
        case EditScope::Record:
            // A satellite lives in the config block and a transponder in its table: both are compared whole.
            return StepReport::moving(result.change, 0);
        case EditScope::Service: {
            StepReport r = StepReport::moving(result.change);
            // A service edit reports only its own slot and no transponders. If services were
            // renumbered from an earlier slot, the range runs from there to the end: slot 12
            // renumbered from 8 reports 8 onwards.
            r.withServices(result.slot, result.slot).withoutTransponders();
            if (result.renumberedFrom >= 0) {
                r.withServices(std::min(result.slot, result.renumberedFrom), std::numeric_limits<int>::max());
            }
            return r;
        }
        case EditScope::Deletion:
        case EditScope::ServiceDeletion: {
            StepReport r = StepReport::moving(result.change);
            // Only Deletion reports transponders; ServiceDeletion leaves the transponder table out
            // of the comparison.
            r.transponders = scope == EditScope::Deletion;
            r.deletedSatellite = result.deletedSatellite;
            if (result.renumberedFrom >= 0) {
                r.withServices(result.renumberedFrom, std::numeric_limits<int>::max());
            }
            return r;
        }
        }
        return StepReport::whole(result.change);
    });
    // runStep returns true for a step that changed nothing, so the edit's own result decides as
    // well.
    return ran && result.ok();
}

std::shared_ptr<const views::ViewCatalog> Document::catalogueToKeep(int servicesPutBack, int servicesShown) const {
    // Built over every service of the data shown (the order then holds them all), the catalogue is what the data
    // alone gives.
    if (servicesPutBack <= views::kMostAddedFollowed || !m_views.catalogueUnfiltered() ||
        m_views.displayOrder().size() != std::min<int>(servicesShown, static_cast<int>(m_main.serviceCapacity()))) {
        return nullptr;
    }
    return std::make_shared<const views::ViewCatalog>(m_views.catalog());
}

std::vector<std::uint8_t> Document::favouriteMarks() const {
    // Marks are sized by service capacity, not by count, so every slot has one.
    return m_favourites.marksBySlot(m_main.serviceCapacity());
}

void Document::checkHistory(const std::string& step) const {
    if (m_checkHistory && !historyMatchesData()) {
        std::fprintf(stderr, "orbedit: the step \"%s\" changed more than it reported\n", step.c_str());
        std::abort();
    }
}

void Document::checkViews(const std::string& step) const {
    if (!m_checkHistory) {
        return;
    }
    const auto fail = [&step](const char* what) {
        std::fprintf(stderr, "orbedit: after \"%s\" the views' %s is not what the data gives\n", step.c_str(), what);
        std::abort();
    };
    // What a fresh fill shows with the same selections and filter made again.
    views::ViewModel fresh(m_main);
    fresh.setMessages(viewMessages(m_messages));
    fresh.setFavouriteMarks([this] { return favouriteMarks(); });
    fresh.Fill_All();
    fresh.restore(m_views.state());
    if (!(fresh.catalog() == m_views.catalog())) {
        fail("catalogue");
    }
    if (fresh.displayOrder().serviceSlots() != m_views.displayOrder().serviceSlots()) {
        fail("display order");
    }
    if (fresh.tvGrid().serviceSlots() != m_views.tvGrid().serviceSlots() ||
        fresh.radioGrid().serviceSlots() != m_views.radioGrid().serviceSlots()) {
        fail("grid");
    }
    const std::pair<const views::ListModel&, const views::ListModel&> lists[] = {
        {fresh.satList(), m_views.satList()},   {fresh.tpList(), m_views.tpList()},
        {fresh.chanList(), m_views.chanList()}, {fresh.provList(), m_views.provList()},
        {fresh.caIdList(), m_views.caIdList()}, {fresh.lgList(), m_views.lgList()},
    };
    for (const auto& [a, b] : lists) {
        if (a.entries() != b.entries() || a.header() != b.header()) {
            fail("list");
        }
    }
}

bool Document::historyMatchesData() const {
    // The slots beyond the counts hold no data: steps look at the tables up to their counts.
    const auto same = [](const core::ChannelDatabase& a, const core::ChannelDatabase& b) {
        return a.model() == b.model() && a.serviceCount() == b.serviceCount() &&
               a.transponderCount() == b.transponderCount() && a.satelliteCount() == b.satelliteCount() &&
               std::ranges::equal(a.configOf().bytes(), b.configOf().bytes()) &&
               std::ranges::equal(a.serviceTable().first(a.serviceCount()), b.serviceTable().first(b.serviceCount())) &&
               std::ranges::equal(a.transponderTable().first(a.transponderCount()),
                                  b.transponderTable().first(b.transponderCount()));
    };
    if (!same(m_main, m_committed)) {
        return false;
    }
    for (int k = 0; k <= favourites::FavouriteWorkingLists::kBin; ++k) {
        if (m_favourites.grid(k).rows() != m_committedFavourites.grid(k).rows()) {
            return false;
        }
    }
    for (int k = 0; k < favourites::FavouriteWorkingLists::kListCount; ++k) {
        if (m_favourites.title(k) != m_committedFavourites.title(k) ||
            m_favourites.titleShown(k) != m_committedFavourites.titleShown(k)) {
            return false;
        }
    }
    return true;
}

void Document::applyStep(const DocumentDelta& delta, bool forward, const views::ViewState& view, bool orderKept,
                         const views::ViewCatalog* catalogue) {
    // Moves both the live and the committed state to the other side of the delta, so they stay
    // equal for the next step's comparison.
    delta.applyCatchingUp(forward, m_main, m_favourites, m_committed, m_committedFavourites);
    const std::vector<SessionChange> changes = delta.changes(forward);
    checkHistory(forward ? "redo" : "undo");
    if (delta.touchesDatabase()) {
        // Unlike runStep, the catalogue kept with the step is handed to the views here.
        followData(changes, view, orderKept, catalogue);
        checkViews(forward ? "redo" : "undo");
    } else {
        m_views.refreshFavouriteNotes();
    }
    notifyAll(changes);
    notify(SessionChange::of(SessionChange::Kind::Selection));
}

} // namespace orbedit::app
