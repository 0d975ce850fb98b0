#pragma once

#include "app/TransferCommands.h"
#include "link/LinkClock.h"
#include "link/SerialPort.h"
#include "link/TransferProcedure.h"

#include <QDialog>
#include <QStringList>

#include <functional>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QThread;

namespace orbedit::gui {

class GuiUser;

// The transfer dialog: choose a port, start, watch the receiver sign in and the file go through. The transfer
// runs on a worker thread so the window keeps painting; its log, countdown and progress are posted back here.
// While it runs the dialog cannot be closed and no second transfer can start.
class TfmUpS : public QDialog {
    Q_OBJECT
public:
    TfmUpS(app::EditorSession& session, GuiUser& user, const app::TransferDialogSetup& setup,
           QWidget* parent = nullptr);
    ~TfmUpS() override;

    // Seams: the port behind a name, the clock of the waits and the list of port names (QSerialPort, the
    // system clock and the ports present by default).
    void setPortFactory(link::PortFactory factory);
    void setClock(std::shared_ptr<link::LinkClock> clock);
    void setPortNames(std::function<QStringList()> names) { m_portNames = std::move(names); }

    // Fills `cbu` again ("< nothing >" and the ports present) and selects "< nothing >".
    void refreshPorts();
    bool running() const { return m_thread != nullptr; }
    QStringList logLines() const;

    void BtnStartUDClick();
    void BtnP2Click();
    // Closing is refused while a transfer runs.
    void reject() override;
    void done(int r) override;

signals:
    // The worker has ended and the dialog is back in its "choose a port" state.
    void transferFinished();

protected:
    void changeEvent(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    class Bridge;

    void build(const app::TransferDialogSetup& setup);
    void rebuildProcedure();
    void cbuChange(int index);
    void startRunning();
    void resetToPortChoice();
    void onWorkerDone(bool receive, link::ReceiveOutcome outcome);
    void appendLog(const QString& line);

    app::EditorSession& m_session;
    GuiUser& m_user;
    int m_mode = 0;
    link::PortFactory m_factory;
    std::shared_ptr<link::LinkClock> m_clock;
    std::function<QStringList()> m_portNames;
    std::unique_ptr<Bridge> m_bridge;
    std::unique_ptr<link::TransferProcedure> m_procedure;
    QThread* m_thread = nullptr;
    bool m_sending = false;

    QGroupBox* m_gpc = nullptr;
    QButtonGroup* m_types = nullptr;
    QFrame* m_p1 = nullptr;
    QLabel* m_lbu1 = nullptr;
    QCheckBox* m_cbd = nullptr;
    QComboBox* m_cbu = nullptr;
    QPushButton* m_button2 = nullptr;
    QFrame* m_p2 = nullptr;
    QLabel* m_lbu2 = nullptr;
    QPushButton* m_start = nullptr;
    QPushButton* m_btnP2 = nullptr;
    QFrame* m_p3 = nullptr;
    QLabel* m_lbu3 = nullptr;
    QProgressBar* m_tdp = nullptr;
    QProgressBar* m_tdu = nullptr;
    QPlainTextEdit* m_memo = nullptr;
};

} // namespace orbedit::gui
