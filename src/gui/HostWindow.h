#pragma once

#include <QDialog>
#include <QPointer>

class QEventLoop;
class QVBoxLayout;

namespace orbedit::gui {

// The modal host window: shows one editing panel at a time. Panels live hidden in a container (`Tab4`) and
// are lent to the host while it shows them, so each panel keeps its own signals and state.
class TForm3 : public QDialog {
    Q_OBJECT
public:
    TForm3(QWidget* container, QWidget* parent);
    ~TForm3() override;

    // Shows `panel` modally and returns once the host is closed (Esc, CloseInCommon, or another
    // ShowInCommon). A call while a panel is shown first puts that panel back.
    void ShowInCommon(QWidget* panel, int tag);
    // Puts the shown panel back into its container and closes the host.
    void CloseInCommon();

    int shownTag() const { return m_tag; }
    QWidget* shownPanel() const { return m_panel; }
    QWidget* container() const { return m_container; }

    // A panel with this property set to true may be resized in the host; others are shown at their laid-out size.
    static constexpr const char* kResizableProperty = "hostResizable";
    // A panel with this property set to true is working: Esc and the close button wait until it is done.
    static constexpr const char* kBusyProperty = "hostBusy";

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void restorePanel();
    void focusFirstField();
    bool panelBusy() const;

    QPointer<QWidget> m_container;
    QPointer<QWidget> m_panel;
    QVBoxLayout* m_layout = nullptr;
    QEventLoop* m_loop = nullptr;
    int m_tag = 0;
};

// The non-modal window of the sorting and filter panel (`panOpt`): the panel moves between the hidden
// container `Tab5` and this window.
class TForm6 : public QDialog {
    Q_OBJECT
public:
    TForm6(QWidget* container, QWidget* parent);

    // Moves the panel into this window and shows it, or back into its container when it is shown here.
    void togglePanel(QWidget* panel);
    bool isShowingPanel() const { return m_panel != nullptr && isVisible(); }

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void restorePanel();

    QPointer<QWidget> m_container;
    QPointer<QWidget> m_panel;
    QVBoxLayout* m_layout = nullptr;
};

} // namespace orbedit::gui
