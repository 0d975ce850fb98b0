/*
 * Wires the editing side of the main window. It builds the edit and scan-table command objects on
 * the window's session, creates the satellite, transponder and channel panels and registers them
 * with the window under their panel tags. It adds the Ajoute / Change / Supprime buttons under the
 * three browse lists and routes the lists' keys, clicks and double clicks to the matching command
 * methods. The window is its QObject parent, and the lambdas it connects hold raw pointers into
 * the command objects it owns.
 */
#include "gui/edit/EditPanels.h"

#include "app/EditCommands.h"
#include "app/EditSupport.h"
#include "app/ScanTableCommands.h"
#include "gui/MainWindow.h"
#include "gui/edit/ChannelPanelWidget.h"
#include "gui/edit/PanelFields.h"
#include "gui/edit/SatellitePanelWidget.h"
#include "gui/edit/TransponderPanelWidget.h"
#include "gui/views/BrowseListWidget.h"
#include "gui/views/BrowsePage.h"
#include "gui/views/BrowsePages.h"

#include <QAction>
#include <QBoxLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListView>
#include <QPushButton>

namespace orbedit::gui {

namespace {

// The list keys the editors answer, as the commands know them; 0 for any other key.
int listKey(int qtKey) {
    // Return and keypad Enter both count as the list's Return key; Insert and Delete map one to
    // one.
    switch (qtKey) {
    case Qt::Key_Insert:
        return app::listkey::kInsert;
    case Qt::Key_Delete:
        return app::listkey::kDelete;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return app::listkey::kReturn;
    default:
        return 0;
    }
}

} // namespace

// The window is the QObject parent, so it deletes this object; both command objects share the
// window's session.
EditPanels::EditPanels(TfmMain& window)
    : QObject(&window), m_window(window), m_commands(std::make_unique<app::EditCommands>(window.session())),
      m_scanTables(std::make_unique<app::ScanTableCommands>(window.session())) {
    setObjectName(QStringLiteral("EditPanels"));
    // The import lambda holds a raw pointer; the command object behind it lives as long as this
    // object.
    app::ScanTableCommands* scan = m_scanTables.get();
    window.setCommand(MenuCommand::ImportScan, [scan] { scan->mnuImportScanClick(); });
    const app::MessageTable& messages = window.session().messages();
    // The panels are created without a parent and handed to the window under their command group's
    // kPanelTag.
    m_satellite = new SatellitePanelWidget(m_commands->satellites(), messages);
    m_transponder = new TransponderPanelWidget(m_commands->transponders(), messages);
    m_channel = new ChannelPanelWidget(m_commands->channels(), messages);
    window.addHostedPanel(m_satellite, app::SatelliteCommands::kPanelTag);
    window.addHostedPanel(m_transponder, app::TransponderCommands::kPanelTag);
    window.addHostedPanel(m_channel, app::ChannelCommands::kPanelTag);

    BrowsePage* browse = window.browsePages().browsePage();
    BrowseListWidget* satList = browse->satList();
    BrowseListWidget* tpList = browse->tpList();
    BrowseListWidget* chanList = browse->chanList();
    app::EditCommands* c = m_commands.get();
    // Each button passes its tag to the group's setting click: 1 for Ajoute, 2 for Change, 3 for
    // Supprime.
    addButtons(satList, "BtnAddSat", "BtnChangeSat", "BtnDelSat",
               [c](int tag) { c->satellites().SatSettingClick(tag); });
    addButtons(tpList, "BtnAddTp", "BtnChangeTp", "BtnDelTp", [c](int tag) { c->transponders().TpSettingClick(tag); });
    addButtons(chanList, "BtnAddChan", "BtnChangeChan", "BtnDelChan",
               [c](int tag) { c->channels().ChanSettingClick(tag); });

    m_satList = satList->view();
    m_tpList = tpList->view();
    m_chanList = chanList->view();
    // The satellite list's context menu: the import into the satellite under the pointer, which the press of
    // the right button selected.
    if (QAction* import = window.action(MenuCommand::ImportScan)) {
        m_satList->setContextMenuPolicy(Qt::ActionsContextMenu);
        m_satList->addAction(import);
    }
    // The filter sees each view's key presses before the view does.
    for (QAbstractItemView* v : {m_satList, m_tpList, m_chanList}) {
        v->installEventFilter(this);
    }
    connect(satList, &BrowseListWidget::entryDoubleClicked, this, [c] { c->satellites().SatListDblClick(); });
    connect(tpList, &BrowseListWidget::entryDoubleClicked, this, [c] { c->transponders().TpListDblClick(); });
    // The channel list's selection is what the channel commands act on.
    connect(chanList, &BrowseListWidget::entryClicked, this,
            [c](int entry) { c->channels().ChanListItemClick(entry); });
    connect(browse, &BrowsePage::channelDoubleClicked, this, [c] { c->channels().ChanListItemDblClick(); });
}

EditPanels::~EditPanels() = default;

void EditPanels::addButtons(BrowseListWidget* list, const char* add, const char* change, const char* remove,
                            const std::function<void(int)>& click) {
    // Buttons go only under a list whose layout is a box layout; a list with any other layout gets
    // none.
    auto* layout = qobject_cast<QBoxLayout*>(list->layout());
    if (layout == nullptr) {
        return;
    }
    auto* row = new QHBoxLayout;
    row->setSpacing(4);
    const char* const names[] = {add, change, remove};
    const char* const captions[] = {"Ajoute", "Change", "Supprime"};
    for (int tag = 1; tag <= 3; ++tag) {
        QPushButton* b =
            panelfields::button(list, QString::fromLatin1(names[tag - 1]), QString::fromLatin1(captions[tag - 1]));
        // A click on a button leaves keyboard focus on the list, so the list's keys still reach
        // the filter.
        b->setFocusPolicy(Qt::NoFocus);
        // `click` is a reference parameter; the lambda keeps its own copy, which outlives this
        // call.
        connect(b, &QPushButton::clicked, this, [click, tag] { click(tag); });
        row->addWidget(b, 1);
    }
    layout->addLayout(row);
}

bool EditPanels::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // With Ctrl or Alt held, k is 0 and the key passes to the view (Ctrl+Delete, for example).
        // Shift is not checked, so Shift+Insert still adds.
        const int k = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier) ? 0 : listKey(key->key());
        if (k != 0) {
            if (watched == m_satList) {
                // The command's answer decides the event: true consumes it, and false lets the
                // view handle the key as usual.
                return m_commands->satellites().SatListKeyDown(k);
            }
            if (watched == m_tpList) {
                return m_commands->transponders().TpListKeyDown(k);
            }
            if (watched == m_chanList) {
                return m_commands->channels().ChanListKeyDown(k);
            }
        }
    }
    // Other events, and keys on a watched object that is none of the three lists, go on as the
    // base class decides.
    return QObject::eventFilter(watched, event);
}

EditPanels* installEditPanels(TfmMain& window) {
    // The constructor makes the window the parent, which is how the window comes to own the
    // result.
    return new EditPanels(window);
}

} // namespace orbedit::gui
