#pragma once

#include "app/UserInterface.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>
#include <string>

class QDialog;
class QMessageBox;
class QWidget;

namespace orbedit::gui {

class TfmMain;

// The user as the Qt dialogs see him. Every modal question goes through one of the hooks first, so widget
// tests can answer without a dialog blocking (the way a password manager's GUI tests answer message boxes).
class GuiUser : public QObject, public app::UserInterface {
    Q_OBJECT
public:
    // Test hooks: when set, they replace the dialog they name.
    struct Hooks {
        std::function<void(const QString& text, const QString& title, app::MessageKind kind)> message;
        std::function<bool(const QString& text, const QString& title, app::MessageKind kind)> question;
        std::function<int()> model;
        std::function<app::SaveChoice(const QString& text, const QString& title)> saveChoice;
        std::function<std::optional<QString>(const app::FileDialogRequest& request, bool save)> file;
        // Any other modal dialog (about box, host window runs are not routed here).
        std::function<int(QDialog& dialog)> dialog;
    };

    explicit GuiUser(QObject* parent = nullptr);

    // The window that owns the dialogs and the status bar; set by TfmMain.
    void attach(TfmMain* window);
    TfmMain* window() const;

    Hooks& hooks() { return m_hooks; }

    void showStatus(const std::string& text) override;
    void showMessage(const std::string& text, const std::string& title, app::MessageKind kind) override;
    bool askYesNo(const std::string& text, const std::string& title, app::MessageKind kind) override;
    int chooseModel() override;
    std::optional<std::string> chooseOpenFile(const app::FileDialogRequest& request) override;
    std::optional<std::string> chooseSaveFile(const app::FileDialogRequest& request) override;
    app::SaveChoice askSaveDiscardCancel(const std::string& text, const std::string& title) override;
    void showPanel(int tag) override;
    void closePanel() override;
    void displayInfo(const std::string& text, bool show) override;
    // On a thread of its own; meanwhile the windows are painted and timers run, input waits.
    void runWork(const std::function<void()>& work, const std::function<void()>& poll) override;

    // Runs a modal dialog of the window (or hands it to the dialog hook); returns its result.
    int execDialog(QDialog& dialog);

    // The model dialog `msgx`: five buttons whose results are 6, 3, 3, 4 and 7.
    static QMessageBox* createModelDialog(QWidget* parent);
    // The result of the button the user clicked in a dialog made by createModelDialog (7 for anything else).
    static int modelDialogResult(const QMessageBox& box);

    // "Caption (*.zcn)|*.ZCN" -> "Caption (*.zcn *.ZCN)". Qt matches a pattern case-sensitively on Linux, so
    // both spellings are kept.
    static QString qtFilter(const QString& vclFilter);

    // The bytes of a path a dialog chose, as the file system knows them (file names need not be UTF-8).
    static std::string fileSystemPath(const QString& path);

signals:
    void statusChanged(const QString& text);
    // The wait notice of long operations (the views' information panel shows it).
    void displayInfoRequested(const QString& text, bool show);

private:
    std::optional<QString> chooseFile(const app::FileDialogRequest& request, bool save);
    QWidget* parentWidget() const;

    QPointer<TfmMain> m_window;
    Hooks m_hooks;
};

} // namespace orbedit::gui
