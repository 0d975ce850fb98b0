/*
 * Runs a serial transfer with the receiver from a dialog that moves through three panels: p1 to
 * choose a port, p2 to start or cancel, and p3 to watch sign-in and progress. BtnStartUDClick
 * gathers the request, switches to p3 and starts a QThread that calls the TransferProcedure's
 * receive or send. The procedure reports through Bridge, which queues display updates to the
 * dialog's thread and blocks the worker for message boxes and database writes. When the thread
 * finishes, onWorkerDone frees it, returns to port choice and stores a received file in the
 * session. While a thread exists, closing, restarting and rebuilding are refused.
 */
#include "gui/transfer/TfmUpS.h"

#include "gui/GuiUser.h"
#include "link/LinkCodes.h"
#include "link/qt/QtSerialPort.h"
#include "link/qt/SerialPortNames.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QThread>
#include <QVBoxLayout>

namespace orbedit::gui {

namespace {

// This entry always sits at index 0 of cbu, so an index above 0 means a real port.
const QString kNothing = QStringLiteral("< nothing >");
const QString kPowerOn = QStringLiteral("3/ POWER ON or REBOOT your STB and wait ....");
const QString kProcessing = QStringLiteral("Processing! DO NOT TURN OFF the receiver!!");

// Converts using the string's own length rather than relying on a terminating null.
QString fromUtf8(const std::string& s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

QFrame* panel(const char* name, QWidget* parent) {
    auto* f = new QFrame(parent);
    f->setObjectName(QLatin1String(name));
    f->setFrameShape(QFrame::StyledPanel);
    return f;
}

} // namespace

// Carries what the worker reports to the dialog's thread. Display updates are queued; a message box and the
// writing of the database wait for the user interface thread, as they must.
class TfmUpS::Bridge : public link::LinkObserver {
public:
    explicit Bridge(TfmUpS* dialog) : m_dialog(dialog) {}

    // Each callback copies its arguments into the queued lambda, so nothing refers to the worker's
    // stack once the lambda runs later.
    void log(const std::string& line) override {
        post([line](TfmUpS* d) { d->appendLog(fromUtf8(line)); });
    }
    void countdown(int s) override {
        post([s](TfmUpS* d) { d->m_tdp->setValue(s); });
    }
    void signedIn() override {
        post([](TfmUpS* d) {
            d->m_tdp->hide();
            d->m_lbu3->setText(kProcessing);
        });
    }
    void headerRead() override {
        post([](TfmUpS* d) { d->m_tdu->show(); });
    }
    void progressRange(int maximum) override {
        post([maximum](TfmUpS* d) {
            // Sending drives the top bar tdp, which served as the countdown before sign-in.
            // Receiving drives tdu. m_sending is read on the dialog's thread when the lambda runs.
            QProgressBar* bar = d->m_sending ? d->m_tdp : d->m_tdu;
            bar->setRange(0, maximum);
            bar->setValue(0);
            bar->show();
        });
    }
    void progress(int position) override {
        post([position](TfmUpS* d) { (d->m_sending ? d->m_tdp : d->m_tdu)->setValue(position); });
    }
    void message(const std::string& text, const std::string& caption) override {
        // The worker waits until the user has dismissed the box. A caption of exactly
        // "Information" gives an information box; any other caption gives an error box.
        QPointer<TfmUpS> d = m_dialog;
        QMetaObject::invokeMethod(
            m_dialog,
            [d, text, caption] {
                if (d) {
                    d->m_user.showMessage(text, caption,
                                          caption == "Information" ? app::MessageKind::Information
                                                                   : app::MessageKind::Error);
                }
            },
            Qt::BlockingQueuedConnection);
    }
    bool writeDatabase(const std::filesystem::path& target) {
        // ok can be captured by reference because the blocking call returns only after the lambda
        // has run on the dialog's thread.
        bool ok = false;
        QMetaObject::invokeMethod(
            m_dialog, [this, &ok, target] { ok = m_dialog->m_session.Create_NewFile(target, false); },
            Qt::BlockingQueuedConnection);
        return ok;
    }

private:
    // Every update is queued to the dialog's thread and carries a QPointer, so an update that
    // arrives after the dialog is gone does nothing.
    template <typename F> void post(F f) {
        QPointer<TfmUpS> d = m_dialog;
        QMetaObject::invokeMethod(
            m_dialog,
            [d, f] {
                if (d) {
                    f(d.data());
                }
            },
            Qt::QueuedConnection);
    }
    TfmUpS* m_dialog;
};

TfmUpS::TfmUpS(app::EditorSession& session, GuiUser& user, const app::TransferDialogSetup& setup, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_session(session), m_user(user),
      m_mode(setup.transferMode), m_factory(link::QtSerialPort::factory()),
      m_clock(std::make_shared<link::SystemClock>()), m_portNames(&link::serialPortNames),
      m_bridge(std::make_unique<Bridge>(this)) {
    setObjectName(QStringLiteral("TfmUpS"));
    build(setup);
}

TfmUpS::~TfmUpS() {
    // Waiting here keeps the procedure, clock and bridge that the worker uses alive until it has
    // ended.
    if (m_thread) {
        m_thread->wait();
    }
}

void TfmUpS::build(const app::TransferDialogSetup& setup) {
    setWindowTitle(fromUtf8(setup.caption));
    auto* layout = new QVBoxLayout(this);
    // A fixed-size constraint lets the dialog resize to fit as panels and the log are shown or
    // hidden.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    m_gpc = new QGroupBox(QStringLiteral(" Type "), this);
    m_gpc->setObjectName(QStringLiteral("gpc"));
    auto* types = new QGridLayout(m_gpc);
    m_types = new QButtonGroup(this);
    int column = 0;
    // Button ids count up from 0 in kReceiveTypes order, and checkedId is later passed to receive
    // as the type.
    for (const link::ReceiveType& t : link::kReceiveTypes) {
        auto* b =
            new QRadioButton(QString::fromLatin1(t.caption.data(), static_cast<qsizetype>(t.caption.size())), m_gpc);
        m_types->addButton(b, column);
        types->addWidget(b, 0, column++);
    }
    // Checking the first type means checkedId is normally 0 or above.
    m_types->button(0)->setChecked(true);
    m_gpc->setVisible(setup.showTypeGroup);
    layout->addWidget(m_gpc);

    m_p1 = panel("p1", this);
    auto* p1 = new QGridLayout(m_p1);
    m_lbu1 = new QLabel(QStringLiteral("1/  Check your cable and choice a port COM"), m_p1);
    m_lbu1->setObjectName(QStringLiteral("lbu1"));
    m_cbd = new QCheckBox(QStringLiteral("Show details  (recommended)"), m_p1);
    m_cbd->setObjectName(QStringLiteral("cbd"));
    m_cbd->setChecked(true);
    m_cbu = new QComboBox(m_p1);
    m_cbu->setObjectName(QStringLiteral("cbu"));
    m_cbu->setMinimumWidth(180);
    m_button2 = new QPushButton(QStringLiteral("Close"), m_p1);
    m_button2->setObjectName(QStringLiteral("Button2"));
    p1->addWidget(m_lbu1, 0, 0, 1, 2);
    p1->addWidget(m_cbu, 1, 0);
    p1->addWidget(m_button2, 1, 1);
    p1->addWidget(m_cbd, 2, 0, 1, 2);
    layout->addWidget(m_p1);

    m_p2 = panel("p2", this);
    auto* p2 = new QHBoxLayout(m_p2);
    m_lbu2 = new QLabel(fromUtf8(setup.step2Text), m_p2);
    m_lbu2->setObjectName(QStringLiteral("lbu2"));
    m_start = new QPushButton(fromUtf8(setup.startCaption), m_p2);
    m_start->setObjectName(QStringLiteral("BtnStartUD"));
    m_btnP2 = new QPushButton(QStringLiteral("Cancel"), m_p2);
    m_btnP2->setObjectName(QStringLiteral("BtnP2"));
    p2->addWidget(m_lbu2, 1);
    p2->addWidget(m_start);
    p2->addWidget(m_btnP2);
    m_p2->hide();
    layout->addWidget(m_p2);

    m_p3 = panel("p3", this);
    auto* p3 = new QVBoxLayout(m_p3);
    m_lbu3 = new QLabel(kPowerOn, m_p3);
    m_lbu3->setObjectName(QStringLiteral("lbu3"));
    m_tdp = new QProgressBar(m_p3);
    m_tdp->setObjectName(QStringLiteral("tdp"));
    m_tdp->setTextVisible(false);
    m_tdu = new QProgressBar(m_p3);
    m_tdu->setObjectName(QStringLiteral("tdu"));
    m_tdu->setTextVisible(true);
    m_tdu->setRange(0, 100);
    m_tdu->hide();
    p3->addWidget(m_lbu3);
    p3->addWidget(m_tdp);
    p3->addWidget(m_tdu);
    m_p3->hide();
    layout->addWidget(m_p3);

    m_memo = new QPlainTextEdit(this);
    m_memo->setObjectName(QStringLiteral("Memo1"));
    m_memo->setReadOnly(true);
    m_memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_memo->setFixedSize(460, 200);
    layout->addWidget(m_memo);

    // Changing the port shows or hides p2, and the details box shows or hides the log.
    connect(m_cbu, &QComboBox::currentIndexChanged, this, &TfmUpS::cbuChange);
    connect(m_cbd, &QCheckBox::toggled, m_memo, &QWidget::setVisible);
    connect(m_button2, &QPushButton::clicked, this, &QDialog::close);
    connect(m_start, &QPushButton::clicked, this, &TfmUpS::BtnStartUDClick);
    connect(m_btnP2, &QPushButton::clicked, this, &TfmUpS::BtnP2Click);

    rebuildProcedure();
    // refreshPorts ends with cbuChange(0), so the dialog opens with p2 hidden.
    refreshPorts();
}

void TfmUpS::rebuildProcedure() {
    if (running()) {
        return;
    }
    // The factory is reached through this, so setPortFactory takes effect without a rebuild. The
    // clock and bridge are bound as references, so setClock must rebuild.
    m_procedure = std::make_unique<link::TransferProcedure>(
        [this] { return m_factory ? m_factory() : nullptr; }, *m_clock, *m_bridge,
        link::TransferPaths{m_session.folders().program, m_session.folders().data});
}

void TfmUpS::setPortFactory(link::PortFactory factory) {
    m_factory = std::move(factory);
}

void TfmUpS::setClock(std::shared_ptr<link::LinkClock> clock) {
    // A null clock is ignored, and the clock cannot be swapped while a transfer runs.
    if (clock && !running()) {
        m_clock = std::move(clock);
        rebuildProcedure();
    }
}

void TfmUpS::refreshPorts() {
    if (running()) {
        return;
    }
    // Blocking signals keeps clear and addItems from calling cbuChange repeatedly; the single call
    // at the end hides p2. Without a port-name source, only "< nothing >" is listed.
    const QSignalBlocker block(m_cbu);
    m_cbu->clear();
    m_cbu->addItem(kNothing);
    m_cbu->addItems(m_portNames ? m_portNames() : QStringList());
    m_cbu->setCurrentIndex(0);
    cbuChange(0);
}

void TfmUpS::cbuChange(int index) {
    // An index of 0 ("< nothing >") or -1 (empty box) hides and disables p2.
    m_p2->setVisible(index > 0);
    m_p2->setEnabled(index > 0);
}

void TfmUpS::changeEvent(QEvent* e) {
    // Each activation relists the ports, so a port plugged in meanwhile appears. This also resets
    // the choice to "< nothing >".
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) {
        refreshPorts();
    }
    QDialog::changeEvent(e);
}

void TfmUpS::keyPressEvent(QKeyEvent* e) {
    // Escape is always consumed. It closes the dialog only when the port box has focus and no
    // transfer runs, so Escape elsewhere does not reject the dialog.
    if (e->key() == Qt::Key_Escape) {
        if (m_cbu->hasFocus() && !running()) {
            close();
        }
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void TfmUpS::closeEvent(QCloseEvent* e) {
    if (running()) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

void TfmUpS::reject() {
    if (!running()) {
        QDialog::reject();
    }
}

// A finished dialog leaves the upload bar, the log and the procedure's log empty.
void TfmUpS::done(int r) {
    if (running()) {
        return;
    }
    m_tdu->setValue(0);
    m_memo->clear();
    m_procedure->log().clear();
    QDialog::done(r);
}

QStringList TfmUpS::logLines() const {
    return m_memo->toPlainText().split('\n', Qt::SkipEmptyParts);
}

void TfmUpS::appendLog(const QString& line) {
    m_memo->appendPlainText(line);
}

void TfmUpS::startRunning() {
    m_memo->clear();
    m_procedure->log().clear();
    // tdp starts full on a 0..10 range and serves as the countdown bar. Bridge::countdown then
    // lowers it.
    m_tdp->setRange(0, 10);
    m_tdp->setValue(10);
    m_tdp->show();
    m_tdu->hide();
    m_tdu->setValue(0);
    m_p1->setEnabled(false);
    m_p2->hide();
    m_p3->show();
    m_memo->setVisible(m_cbd->isChecked());
}

void TfmUpS::BtnStartUDClick() {
    if (running() || m_cbu->currentIndex() <= 0) {
        return;
    }
    const std::string port = m_cbu->currentText().toStdString();
    // Modes 3 and 4 send, and every other mode receives. In mode 4 the user picks the file, and a
    // cancelled choice returns before the panels change.
    m_sending = m_mode == 3 || m_mode == 4;
    link::SendRequest request;
    request.transferMode = m_mode;
    if (m_sending) {
        m_memo->clear();
        if (m_mode == 4) {
            const auto chosen = app::chooseFileToSend(m_user, m_session.folders());
            if (!chosen) {
                return;
            }
            request.chosenFile = *chosen;
        }
        // The worker writes the database through the bridge, so Create_NewFile runs on the
        // dialog's thread while the worker waits.
        request.writeDatabase = [bridge = m_bridge.get()](const std::filesystem::path& target) {
            return bridge->writeDatabase(target);
        };
    } else {
        // Clearing the earlier received file means a failed receive cannot leave old data marked
        // as received.
        m_session.clearReceivedFile();
    }
    startRunning();

    // If no type is checked (id -1), type 0 is used.
    const int type = m_types->checkedId() < 0 ? 0 : m_types->checkedId();
    const int mode = m_mode;
    // These values are read on the dialog's thread and copied into the worker lambda.
    const std::string successText = m_session.messages().text("v_028");
    const bool receive = !m_sending;
    // The worker writes the outcome and the finished handler reads it; both lambdas share this one
    // object.
    auto result = std::make_shared<link::ReceiveOutcome>();
    m_thread = QThread::create([this, port, request, type, mode, successText, receive, result] {
        if (receive) {
            *result = m_procedure->receive(port, type, mode, successText);
        } else {
            m_procedure->send(port, request);
        }
    });
    // With this as the context object, the finished handler runs on the dialog's thread.
    connect(m_thread, &QThread::finished, this, [this, receive, result] { onWorkerDone(receive, *result); });
    m_thread->start();
}

void TfmUpS::onWorkerDone(bool receive, link::ReceiveOutcome outcome) {
    // m_thread is set to null before resetToPortChoice because refreshPorts does nothing while
    // running() is true.
    m_thread->wait();
    m_thread->deleteLater();
    m_thread = nullptr;
    resetToPortChoice();
    if (!receive) {
        emit transferFinished();
        return;
    }
    m_session.setReceivedFile(outcome.fileReceived, outcome.path);
    emit transferFinished();
    // The dialog closes by itself only when the session reports the file as received and the mode
    // is not 5.
    if (m_session.transfer().fileReceived && m_mode != 5) {
        accept();
    }
}

void TfmUpS::resetToPortChoice() {
    m_lbu3->setText(kPowerOn);
    m_tdu->setValue(0);
    m_p1->setEnabled(true);
    m_p2->hide();
    m_p2->setEnabled(false);
    m_p3->hide();
    refreshPorts();
    m_cbu->setFocus();
}

void TfmUpS::BtnP2Click() {
    if (running()) {
        return;
    }
    // Cancel in p2 lets the procedure finish with the current mode, then returns to port choice.
    // It is refused while a transfer runs.
    m_procedure->finish(m_mode);
    resetToPortChoice();
}

} // namespace orbedit::gui
