/*
 * Builds a main window over an editor session whose program folder is a temporary directory, with
 * settings kept in Pexa.ini there. Every dialog hook of the shared GuiUser is replaced in SetUp by
 * a lambda that records the request in a vector and answers from a deque the test filled
 * beforehand, taking the front each time. An empty queue answers as a refusal or cancel would. A
 * test queues answers, triggers a command, then checks the recorded messages, questions, file
 * requests and counters.
 */
#pragma once

#include "app/EditorSession.h"
#include "core/ChannelFileWriter.h"
#include "core/Crc32.h"
#include "core/EmptyModelFiles.h"
#include "gui/GuiUser.h"
#include "gui/HostWindow.h"
#include "gui/MainWindow.h"
#include "gui/ShellSettings.h"
#include "support/SampleDatabase.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace orbedit::testsupport {

// Seals the whole-file CRC again after a change inside a channel file.
inline void resealFile(std::vector<std::uint8_t>& bytes) {
    // The CRC covers everything after the first 64 bytes, so the buffer needs at least 64 bytes
    // for the subspan and the writes below.
    const std::uint32_t crc = core::crc32(std::span<const std::uint8_t>(bytes).subspan(64));
    // Stored most significant byte first: a CRC of 0x12345678 gives 0x12, 0x34, 0x56, 0x78 in
    // bytes 60 to 63.
    bytes[60] = static_cast<std::uint8_t>(crc >> 24);
    bytes[61] = static_cast<std::uint8_t>(crc >> 16);
    bytes[62] = static_cast<std::uint8_t>(crc >> 8);
    bytes[63] = static_cast<std::uint8_t>(crc);
}

// What the window showed through the dialog hooks.
struct ShownMessage {
    QString text;
    QString title;
    app::MessageKind kind;
};

// A main window over a session in a temporary program folder, its dialogs answered by hooks.
class ShellFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // The session gets the same user object whose hooks are set below, so its dialogs reach
        // those hooks.
        session = std::make_unique<app::EditorSession>(user, app::AppFolders::under(dir.path().toStdString()));
        // Tests read this file back with a second ShellSettings to check what the window stored on
        // disk.
        settings = std::make_unique<gui::ShellSettings>(dir.filePath(QStringLiteral("Pexa.ini")));
        window = std::make_unique<gui::TfmMain>(*session, user, settings.get());
        gui::GuiUser::Hooks& h = user.hooks();
        h.message = [this](const QString& text, const QString& title, app::MessageKind kind) {
            messages.push_back({text, title, kind});
        };
        // Queued answers are used in order; once they run out every question is answered no.
        h.question = [this](const QString& text, const QString& title, app::MessageKind kind) {
            questions.push_back({text, title, kind});
            if (answers.empty()) {
                return false;
            }
            const bool a = answers.front();
            answers.pop_front();
            return a;
        };
        // Once modelAnswers is empty this returns 7, the result the model dialog gives for its
        // Cancel button.
        h.model = [this] {
            ++modelDialogs;
            if (modelAnswers.empty()) {
                return 7;
            }
            const int a = modelAnswers.front();
            modelAnswers.pop_front();
            return a;
        };
        // Counts open and save dialogs apart. An empty queue returns nullopt, as a cancelled
        // dialog would, and a queued nullopt cancels just that one dialog.
        h.file = [this](const app::FileDialogRequest& request, bool save) -> std::optional<QString> {
            fileRequests.push_back(request);
            (save ? saveDialogs : openDialogs)++;
            if (files.empty()) {
                return std::nullopt;
            }
            const auto f = files.front();
            files.pop_front();
            return f;
        };
        // The recorded kind is always Warning, since this hook is given no kind. With no queued
        // choice the answer is Cancel.
        h.saveChoice = [this](const QString& text, const QString& title) {
            saveQuestions.push_back({text, title, app::MessageKind::Warning});
            if (saveChoices.empty()) {
                return app::SaveChoice::Cancel;
            }
            const app::SaveChoice c = saveChoices.front();
            saveChoices.pop_front();
            return c;
        };
        // Records the dialog's title and returns 1 without showing it.
        h.dialog = [this](QDialog& d) {
            dialogs.push_back(d.windowTitle());
            return 1;
        };
    }

    // The window was built over references to the session and settings, so it goes first, the
    // reverse of the order SetUp made them.
    void TearDown() override {
        window.reset();
        settings.reset();
        session.reset();
    }

    QString path(const QString& name) const { return dir.filePath(name); }

    // Runs `action` once the host window shows the panel named `panel`. Polled from the event loop, so that it
    // also runs from the loops of the panels and boxes shown before it, and never early while a long command
    // lets events in.
    void whenHostShows(const char* panel, std::function<void()> action) {
        gui::TForm3* host = &window->hostWindow();
        // Parenting the timer to the host deletes it with the host if the panel never shows.
        auto* timer = new QTimer(host);
        timer->setInterval(5);
        QObject::connect(timer, &QTimer::timeout, host, [host, timer, name = QString::fromLatin1(panel), action] {
            if (host->isVisible() && host->shownPanel() != nullptr && host->shownPanel()->objectName() == name) {
                // Stopping before the action keeps the timer from firing again while the action
                // runs an event loop of its own; deleteLater because the timer is still inside its
                // own timeout.
                timer->stop();
                timer->deleteLater();
                action();
            }
        });
        timer->start();
    }

    // Writes bytes to a file of the temporary folder and returns its path.
    QString writeFile(const QString& name, const std::vector<std::uint8_t>& bytes) const {
        QFile f(path(name));
        // EXPECT rather than ASSERT, because this function returns a value. The path is returned
        // even when the file could not be opened.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
        // Returns the full path, because the file was opened under path(name).
        return f.fileName();
    }

    // A channel file the writer builds from the sample database, for tests that need a file the
    // window can open.
    static std::vector<std::uint8_t> goodFile(core::ReceiverModel model = core::ReceiverModel::Model1) {
        const core::ChannelDatabase db = makeDatabase(model, 3, 12, 40, 5);
        return core::ChannelFileWriter::build(db).bytes;
    }

    QTemporaryDir dir;
    gui::GuiUser user;
    std::unique_ptr<app::EditorSession> session;
    std::unique_ptr<gui::ShellSettings> settings;
    std::unique_ptr<gui::TfmMain> window;

    // Vectors record what each hook was called with; the deques below hold scripted answers and
    // are consumed from the front.
    std::vector<ShownMessage> messages;
    std::vector<ShownMessage> questions;
    std::deque<bool> answers;
    std::vector<ShownMessage> saveQuestions;
    std::deque<app::SaveChoice> saveChoices;
    std::deque<int> modelAnswers;
    std::deque<std::optional<QString>> files;
    std::vector<app::FileDialogRequest> fileRequests;
    std::vector<QString> dialogs;
    // Count how often the model, open and save dialogs were asked for.
    int modelDialogs = 0;
    int openDialogs = 0;
    int saveDialogs = 0;
};

} // namespace orbedit::testsupport
