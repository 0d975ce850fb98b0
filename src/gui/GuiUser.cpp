/*
 * Answers the application's questions to the user with Qt. Each modal question (message, yes/no,
 * model choice, save/discard/cancel, file choice, any other dialog) first calls its hook in
 * m_hooks, and only when that hook is unset builds a Qt box parented by parentWidget(). Status
 * text goes to the attached window and to the statusChanged signal, while the wait notice only
 * leaves as displayInfoRequested. Paths chosen in a file dialog pass through fileSystemPath, so
 * callers get bytes the file system accepts. Until attach() is called, panels do nothing and boxes
 * open without a parent unless a modal widget is showing.
 */
#include "gui/GuiUser.h"

#include "gui/MainWindow.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <memory>
#include <system_error>

namespace orbedit::gui {

namespace {

// Every std::string from the application layer is taken as UTF-8 here.
QString fromUtf8(const std::string& s) {
    return QString::fromStdString(s);
}

// Confirmation gets the question mark. The NoIcon fallback only covers a value outside the four
// listed kinds.
QMessageBox::Icon iconOf(app::MessageKind kind) {
    switch (kind) {
    case app::MessageKind::Information:
        return QMessageBox::Information;
    case app::MessageKind::Warning:
        return QMessageBox::Warning;
    case app::MessageKind::Error:
        return QMessageBox::Critical;
    case app::MessageKind::Confirmation:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

// A caption of the model dialog paired with the number chooseModel hands back when it is clicked.
struct ModelButton {
    const char* caption;
    int result;
};

// The results are the toolkit's modal results: two buttons share 3 because both mean model 2.
constexpr ModelButton kModelButtons[] = {
    {"Lumen/Lumen E/TQ3S2", 6}, {"VX9/VX9 New", 3}, {"TQ3S/TQ2S", 3}, {"TQ2S Plus", 4}, {"Cancel", 7},
};

// Stored as a dynamic property on each model button, so the result is read back from
// clickedButton() without comparing captions.
const char* const kModelResultProperty = "orbeditModelResult";

} // namespace

GuiUser::GuiUser(QObject* parent) : QObject(parent) {}

void GuiUser::attach(TfmMain* window) {
    m_window = window;
}

TfmMain* GuiUser::window() const {
    return m_window;
}

// Walks from the active window up through its parents. If the chain reaches the main window, that
// active window (the main window or one of its dialogs) becomes the parent; otherwise the main
// window does.
QWidget* GuiUser::parentWidget() const {
    // A box belongs to the window that raised it: a box parented to the main window while a panel or a dialog is
    // shown in front of it would open behind that panel, which ignores clicks until the box is answered.
    if (QWidget* modal = QApplication::activeModalWidget(); modal != nullptr && modal->isVisible()) {
        return modal;
    }
    QWidget* active = QApplication::activeWindow();
    // With no window attached the loop does not run and the result is null, so the box has no
    // parent.
    for (QWidget* w = active; w != nullptr && m_window; w = w->parentWidget()) {
        if (w == m_window) {
            return active;
        }
    }
    return m_window;
}

// The signal is emitted even when no window is attached.
void GuiUser::showStatus(const std::string& text) {
    const QString t = fromUtf8(text);
    if (m_window) {
        m_window->setStatusText(t);
    }
    emit statusChanged(t);
}

// A hook gets the text as it came, still with "\r\n"; only the Qt box converts it.
void GuiUser::showMessage(const std::string& text, const std::string& title, app::MessageKind kind) {
    if (m_hooks.message) {
        m_hooks.message(fromUtf8(text), fromUtf8(title), kind);
        return;
    }
    // Texts built for the original toolkit separate their lines with "\r\n".
    QString shown = fromUtf8(text);
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QMessageBox box(iconOf(kind), fromUtf8(title), shown, QMessageBox::Ok, parentWidget());
    box.exec();
}

// No is the default button, so pressing Enter without choosing answers false.
bool GuiUser::askYesNo(const std::string& text, const std::string& title, app::MessageKind kind) {
    if (m_hooks.question) {
        return m_hooks.question(fromUtf8(text), fromUtf8(title), kind);
    }
    QMessageBox box(iconOf(kind), fromUtf8(title), fromUtf8(text), QMessageBox::Yes | QMessageBox::No, parentWidget());
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

// The caller owns the returned box. Rich text is set so that "<br>" breaks the line.
QMessageBox* GuiUser::createModelDialog(QWidget* parent) {
    auto* box = new QMessageBox(parent);
    box->setObjectName(QStringLiteral("msgx"));
    box->setWindowTitle(QStringLiteral("VORN ZUX - Release 3.00"));
    box->setIcon(QMessageBox::Question);
    box->setTextFormat(Qt::RichText);
    box->setText(QStringLiteral("Auto-detection failed. Please select your model manually.<br>"
                                "Otherwise, click Cancel Button"));
    QPushButton* cancel = nullptr;
    for (const ModelButton& b : kModelButtons) {
        // Cancel is recognised by its result 7. It alone gets the reject role, so closing the box
        // counts as Cancel.
        const bool isCancel = b.result == 7;
        QPushButton* button = box->addButton(QString::fromLatin1(b.caption),
                                             isCancel ? QMessageBox::RejectRole : QMessageBox::AcceptRole);
        button->setProperty(kModelResultProperty, b.result);
        if (isCancel) {
            cancel = button;
        }
    }
    // Esc and Enter both land on Cancel, so a stray key press never picks a model.
    box->setEscapeButton(cancel);
    box->setDefaultButton(cancel);
    return box;
}

// For example, clicking "TQ3S/TQ2S" reads the property 3 and returns 3. If no button was clicked,
// or the property is missing or not a number, the result is 7, the same as Cancel.
int GuiUser::modelDialogResult(const QMessageBox& box) {
    const QAbstractButton* clicked = box.clickedButton();
    if (clicked == nullptr) {
        return 7;
    }
    bool ok = false;
    const int r = clicked->property(kModelResultProperty).toInt(&ok);
    return ok ? r : 7;
}

int GuiUser::chooseModel() {
    if (m_hooks.model) {
        return m_hooks.model();
    }
    // The unique_ptr deletes the box when this returns, after its result has been read.
    std::unique_ptr<QMessageBox> box(createModelDialog(parentWidget()));
    box->exec();
    return modelDialogResult(*box);
}

// Each description/pattern pair becomes one Qt filter, and the filters are joined by ";;". For
// "Caption (*.zcn)|*.ZCN": the description loses "(*.zcn)", the second part adds "*.ZCN", case
// variants give *.zcn and *.ZCN, and the result is "Caption (*.zcn *.ZCN)". With an odd number of
// parts, the last description uses only its own bracket.
QString GuiUser::qtFilter(const QString& vclFilter) {
    const QStringList parts = vclFilter.split(QLatin1Char('|'));
    QStringList filters;
    // Matches a final bracketed list without nested brackets; its contents are split on semicolons
    // and spaces.
    static const QRegularExpression trailingPatterns(QStringLiteral("\\s*\\(([^()]*)\\)\\s*$"));
    for (int i = 0; i < parts.size(); i += 2) {
        QString description = parts.at(i);
        QStringList patterns;
        const QRegularExpressionMatch m = trailingPatterns.match(description);
        if (m.hasMatch()) {
            patterns += m.captured(1).split(QRegularExpression(QStringLiteral("[;\\s]+")), Qt::SkipEmptyParts);
            // Truncated so the brackets are not shown twice once the merged list is appended.
            description.truncate(m.capturedStart());
        }
        if (i + 1 < parts.size()) {
            patterns += parts.at(i + 1).split(QRegularExpression(QStringLiteral("[;\\s]+")), Qt::SkipEmptyParts);
        }
        QStringList all;
        for (const QString& p : patterns) {
            // Each pattern is added as written, lower-cased and upper-cased; duplicates are
            // dropped and the first-seen order is kept. A pair with no patterns at all gets "*".
            for (const QString& v : {p, p.toLower(), p.toUpper()}) {
                if (!all.contains(v)) {
                    all << v;
                }
            }
        }
        if (all.isEmpty()) {
            all << QStringLiteral("*");
        }
        filters << QStringLiteral("%1 (%2)").arg(description.trimmed(), all.join(QLatin1Char(' ')));
    }
    return filters.join(QStringLiteral(";;"));
}

std::optional<QString> GuiUser::chooseFile(const app::FileDialogRequest& request, bool save) {
    if (m_hooks.file) {
        return m_hooks.file(request, save);
    }
    QFileDialog dialog(parentWidget(), fromUtf8(request.title), QFile::decodeName(request.initialFolder.c_str()),
                       qtFilter(fromUtf8(request.filter)));
    dialog.setObjectName(save ? QStringLiteral("SaveDialog1") : QStringLiteral("OpenDialog1"));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving accepts a name that does not exist yet; opening requires an existing file.
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!request.defaultSuffix.empty()) {
        dialog.setDefaultSuffix(fromUtf8(request.defaultSuffix));
    }
    const QStringList filters = dialog.nameFilters();
    // filterIndex counts from 1 over the converted filters, one per description/pattern pair. A
    // value of 0 or one past the end leaves Qt's own choice.
    if (request.filterIndex >= 1 && request.filterIndex <= filters.size()) {
        dialog.selectNameFilter(filters.at(request.filterIndex - 1));
    }
    if (!request.fileName.empty()) {
        dialog.selectFile(QFile::decodeName(request.fileName.c_str()));
    }
    // Places are appended after the dialog's default sidebar entries, skipping any already listed.
    if (!request.places.empty()) {
        QList<QUrl> sidebar = dialog.sidebarUrls();
        for (const std::string& place : request.places) {
            const QUrl url = QUrl::fromLocalFile(QFile::decodeName(place.c_str()));
            if (!sidebar.contains(url)) {
                sidebar.push_back(url);
            }
        }
        dialog.setSidebarUrls(sidebar);
    }
    // Wide enough that names, sizes and dates are read without dragging the columns; details, not icons.
    dialog.setViewMode(QFileDialog::Detail);
    const QWidget* owner = parentWidget();
    // Three quarters of the owner, clamped to 720–960 wide and 480–620 high. An owner of 1180×760
    // gives 885×570; one of 800×600 gives 720×480.
    const QSize room = owner != nullptr ? owner->size() : QSize(1180, 760);
    dialog.resize(std::min(960, std::max(720, room.width() * 3 / 4)),
                  std::min(620, std::max(480, room.height() * 3 / 4)));
    // Cancelling, or accepting with nothing selected, gives no path. Both modes pick a single
    // file, so the first selection is the only one.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().constFirst();
}

// On the quick path the name is returned as encoded when it holds no U+FFFD, or when it already
// exists. symlink_status does not follow links, so a dangling link counts as existing.
std::string GuiUser::fileSystemPath(const QString& path) {
    namespace fs = std::filesystem;
    const std::string encoded = QFile::encodeName(QDir::toNativeSeparators(path)).toStdString();
    std::error_code ec;
    if (!path.contains(QChar::ReplacementCharacter) || fs::exists(fs::symlink_status(encoded, ec))) {
        return encoded;
    }
    // Qt decodes names as UTF-8 and turns any other byte into U+FFFD, so the dialog hands back a name that does
    // not exist. Each such component is matched against its folder's entries as Qt shows them; only a single
    // match is taken, anything else stays as it came (and is then refused as a file that cannot be opened).
    const fs::path whole(encoded);
    // Rebuilt one component at a time from the root. For a relative path the root is empty and "."
    // is listed instead.
    fs::path found = whole.root_path();
    for (const fs::path& part : whole.relative_path()) {
        fs::path next = found / part;
        const QString shown = QFile::decodeName(part.c_str());
        if (shown.contains(QChar::ReplacementCharacter) && !fs::exists(fs::symlink_status(next, ec))) {
            int matches = 0;
            fs::path match;
            // With an error code the iterator ends at once on a folder it cannot read, so the
            // component is kept as given.
            for (const fs::directory_entry& e : fs::directory_iterator(found.empty() ? fs::path(".") : found, ec)) {
                if (QFile::decodeName(e.path().filename().c_str()) == shown) {
                    match = e.path().filename();
                    ++matches;
                }
            }
            if (matches == 1) {
                next = found / match;
            }
        }
        found = std::move(next);
    }
    // On POSIX this is the native byte string of the path.
    return found.string();
}

// Both choosers return nothing when the dialog is cancelled, and otherwise the path as file-system
// bytes.
std::optional<std::string> GuiUser::chooseOpenFile(const app::FileDialogRequest& request) {
    const auto f = chooseFile(request, false);
    if (!f) {
        return std::nullopt;
    }
    return fileSystemPath(*f);
}

std::optional<std::string> GuiUser::chooseSaveFile(const app::FileDialogRequest& request) {
    const auto f = chooseFile(request, true);
    if (!f) {
        return std::nullopt;
    }
    return fileSystemPath(*f);
}

void GuiUser::showPanel(int tag) {
    if (!m_window) {
        return;
    }
    // A tag with no hosted panel is ignored.
    if (QWidget* panel = m_window->hostedPanel(tag)) {
        m_window->ShowInCommon(panel, tag);
    }
}

void GuiUser::closePanel() {
    if (m_window) {
        m_window->CloseInCommon();
    }
}

app::SaveChoice GuiUser::askSaveDiscardCancel(const std::string& text, const std::string& title) {
    if (m_hooks.saveChoice) {
        return m_hooks.saveChoice(fromUtf8(text), fromUtf8(title));
    }
    QMessageBox box(QMessageBox::Warning, fromUtf8(title), fromUtf8(text),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parentWidget());
    box.setObjectName(QStringLiteral("UnsavedChanges"));
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    // Save is the default and Cancel the escape button. Any other result of exec() also counts as
    // Cancel.
    switch (box.exec()) {
    case QMessageBox::Save:
        return app::SaveChoice::Save;
    case QMessageBox::Discard:
        return app::SaveChoice::Discard;
    default:
        return app::SaveChoice::Cancel;
    }
}

// Shows nothing itself; whatever is connected to the signal shows or hides the notice.
void GuiUser::displayInfo(const std::string& text, bool show) {
    emit displayInfoRequested(fromUtf8(text), show);
}

// The work runs on a new thread while this thread spins a local event loop. poll runs on this
// thread every 40 ms (25 times a second), then once more after the work ends, so the last state is
// always shown. An exception thrown by the work is caught on the worker thread and rethrown here.
void GuiUser::runWork(const std::function<void()>& work, const std::function<void()>& poll) {
    // How often the window hears how far the work got: often enough for a bar to move smoothly.
    constexpr int kPollIntervalMs = 40;
    std::exception_ptr failure;
    // Capturing by reference holds because runWork never returns before thread->wait().
    std::unique_ptr<QThread> thread(QThread::create([&work, &failure] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
    }));
    QEventLoop loop;
    // Queued: `finished` comes from the worker; the quit waits in the queue if the work ends before exec().
    connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    QTimer timer;
    timer.setInterval(kPollIntervalMs);
    if (poll) {
        // The loop is the context object, so poll runs on this thread, not on the worker.
        connect(&timer, &QTimer::timeout, &loop, poll);
    }
    thread->start();
    timer.start();
    // Paints, timers and window-system events run; clicks and keys wait until the work is done, so nothing can
    // change what the work reads or start a second one.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    timer.stop();
    // The thread is joined before the unique_ptr destroys it, because a QThread must not be
    // destroyed while it is still running.
    thread->wait();
    if (poll) {
        poll();
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

// A set hook replaces exec() entirely, and its return value stands as the dialog's result.
int GuiUser::execDialog(QDialog& dialog) {
    if (m_hooks.dialog) {
        return m_hooks.dialog(dialog);
    }
    return dialog.exec();
}

} // namespace orbedit::gui
