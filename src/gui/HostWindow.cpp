#include "gui/HostWindow.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QFontMetrics>
#include <QVBoxLayout>

namespace orbedit::gui {

namespace {

// The first widget of the panel that takes focus by Tab, in the panel's focus order.
QWidget* firstFocusable(QWidget* panel) {
    QWidget* w = panel->nextInFocusChain();
    for (int guard = 0; w != nullptr && w != panel && guard < 10000; ++guard, w = w->nextInFocusChain()) {
        if (panel->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(panel)) {
            return w;
        }
    }
    return nullptr;
}

void lend(QWidget* panel, QVBoxLayout* layout) {
    panel->setParent(layout->parentWidget());
    layout->addWidget(panel);
    panel->setEnabled(true);
    panel->show();
}

void giveBack(QWidget* panel, QWidget* container) {
    panel->hide();
    panel->setEnabled(false);
    panel->setParent(container);
}

} // namespace

TForm3::TForm3(QWidget* container, QWidget* parent)
    // A dialog of the main window stays in front of it without a stay-on-top hint; with one, the boxes it raises
    // would open behind it. No minimise or maximise button: the panel is answered, not put aside.
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_container(container) {
    setObjectName(QStringLiteral("Form3"));
    setModal(true);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
}

TForm3::~TForm3() {
    restorePanel();
}

void TForm3::ShowInCommon(QWidget* panel, int tag) {
    if (panel == nullptr) {
        return;
    }
    if (isVisible()) {
        CloseInCommon();
    }
    m_panel = panel;
    m_tag = tag;
    const QSize size = panel->sizeHint().isValid() ? panel->sizeHint().expandedTo(panel->minimumSize()) : panel->size();
    lend(panel, m_layout);
    setWindowTitle(panel->windowTitle());
    // A panel is shown at the size it is laid out for, unless it says it can use more room (a log, a preview):
    // a window that cannot be resized gets no resize handle or maximise button from the window manager.
    m_layout->setSizeConstraint(panel->property(kResizableProperty).toBool() ? QLayout::SetDefaultConstraint
                                                                             : QLayout::SetFixedSize);
    // The layout still holds the size limits of the panel shown before until it is activated again: a smaller
    // panel would otherwise open in a host window as large as the last one.
    m_layout->activate();
    resize(size);
    show();
    raise();
    activateWindow();
    focusFirstField();

    QEventLoop loop;
    m_loop = &loop;
    if (isVisible()) {
        loop.exec(QEventLoop::DialogExec);
    }
    if (m_loop == &loop) {
        m_loop = nullptr;
    }
    // Only this call's panel goes back: a nested ShowInCommon has already swapped it out.
    if (m_panel == panel) {
        restorePanel();
    }
}

void TForm3::CloseInCommon() {
    restorePanel();
    hide();
    if (m_loop != nullptr) {
        m_loop->exit(0);
        m_loop = nullptr;
    }
}

void TForm3::reject() {
    if (panelBusy()) {
        return;
    }
    CloseInCommon();
    setResult(QDialog::Rejected);
}

void TForm3::closeEvent(QCloseEvent* e) {
    // Esc and the window manager's close wait while a panel works; its command closes the host when it is done.
    if (panelBusy()) {
        e->ignore();
        return;
    }
    CloseInCommon();
    e->accept();
}

bool TForm3::panelBusy() const {
    return m_panel && m_panel->property(kBusyProperty).toBool();
}

void TForm3::restorePanel() {
    if (m_panel) {
        m_layout->removeWidget(m_panel);
        giveBack(m_panel, m_container);
    }
    m_panel = nullptr;
    m_tag = 0;
}

void TForm3::focusFirstField() {
    if (!m_panel) {
        return;
    }
    // A panel names its first field as its focus proxy (`eSatName`, `EditFreq`, `chName`).
    QWidget* field = m_panel->focusProxy();
    if (field == nullptr) {
        field = firstFocusable(m_panel);
    }
    if (field != nullptr) {
        field->setFocus(Qt::OtherFocusReason);
    }
}

TForm6::TForm6(QWidget* container, QWidget* parent)
    // A tool window of the main window stays in front of it; a stay-on-top hint would hide the boxes it raises.
    : QDialog(parent, Qt::Tool), m_container(container) {
    setObjectName(QStringLiteral("Form6"));
    setWindowTitle(QStringLiteral("Filter and Tri Options"));
    setModal(false);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
}

void TForm6::togglePanel(QWidget* panel) {
    if (panel == nullptr) {
        return;
    }
    if (m_panel == panel && isVisible()) {
        close();
        return;
    }
    restorePanel();
    m_panel = panel;
    lend(panel, m_layout);
    // Wide enough for the title bar to show the whole title beside the window manager's buttons, not an elided one.
    constexpr int kTitleBarButtons = 150;
    QFont titleFont = font();
    titleFont.setBold(true);
    setMinimumWidth(QFontMetrics(titleFont).horizontalAdvance(windowTitle()) + kTitleBarButtons);
    adjustSize();
    show();
    raise();
}

void TForm6::reject() {
    close();
}

void TForm6::closeEvent(QCloseEvent* e) {
    restorePanel();
    e->accept();
}

void TForm6::restorePanel() {
    if (m_panel) {
        m_layout->removeWidget(m_panel);
        giveBack(m_panel, m_container);
        // The filter panel stays usable while docked in its container.
        m_panel->setEnabled(true);
    }
    m_panel = nullptr;
}

} // namespace orbedit::gui
