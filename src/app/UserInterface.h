#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace orbedit::app {

enum class MessageKind { Information, Warning, Error, Confirmation };

// What a file dialog is asked to show. The filter keeps the "Caption (*.zcn)|*.ZCN" form of the message table.
struct FileDialogRequest {
    std::string title;
    std::string filter;
    int filterIndex = 1;
    std::string initialFolder;
    std::string fileName;
    std::string defaultSuffix;
    // Further folders the dialog offers to jump to (its side bar), such as those of the files that come with the
    // program.
    std::vector<std::string> places;
};

// The answer to the question about unsaved changes.
enum class SaveChoice { Save, Discard, Cancel };

// The only way commands talk to the user. Texts are UTF-8.
class UserInterface {
public:
    virtual ~UserInterface() = default;

    virtual void showStatus(const std::string& text) = 0;
    // A message box with one OK button.
    virtual void showMessage(const std::string& text, const std::string& title, MessageKind kind) = 0;
    // A Yes/No question; true only for Yes.
    virtual bool askYesNo(const std::string& text, const std::string& title, MessageKind kind) = 0;
    // The model dialog: returns the button result (6, 3, 3, 4 for the models, 7 for Cancel).
    virtual int chooseModel() = 0;
    virtual std::optional<std::string> chooseOpenFile(const FileDialogRequest& request) = 0;
    virtual std::optional<std::string> chooseSaveFile(const FileDialogRequest& request) = 0;
    // Unsaved changes: Save, Discard or Cancel.
    virtual SaveChoice askSaveDiscardCancel(const std::string& text, const std::string& title) = 0;
    // Shows an editing panel in the modal host window (tags 101, 102, 103; 0 for other panels).
    virtual void showPanel(int tag) { (void)tag; }
    // Closes the panel showPanel is showing (Apply and Cancel of the editing panels); showPanel then returns.
    virtual void closePanel() {}
    // The centred wait notice of long operations; an empty text with show false hides it.
    virtual void displayInfo(const std::string& text, bool show) {
        (void)text;
        (void)show;
    }
    // Runs `work` and returns when it is done. `work` touches only what it was handed (never the document or a
    // window), so a window may run it on a thread of its own and keep painting meanwhile; `poll` is then called on
    // this thread every so often, to show how far the work got, and once at the end in any case. An exception of
    // `work` comes out of this call.
    virtual void runWork(const std::function<void()>& work, const std::function<void()>& poll) {
        work();
        if (poll) {
            poll();
        }
    }
};

} // namespace orbedit::app
