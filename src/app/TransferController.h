#pragma once

#include <string>

namespace orbedit::app {

// What a transfer leaves for the loaders (mode 0 idle .. 5 receive a file of a chosen type).
struct TransferState {
    int transferMode = 0;
    bool fileReceived = false;
    std::string receivedFilePath;
    bool skipModelWarning = false;
};

// The transfer state of the window: the transfer dialog reports into it, the loaders and the transfer commands
// read it.
class TransferController {
public:
    const TransferState& state() const { return m_state; }

    void setTransferMode(int mode) { m_state.transferMode = mode; }
    // What the dialog received; an empty path keeps the one before.
    void setReceivedFile(bool received, const std::string& path);
    void setFileReceived(bool received) { m_state.fileReceived = received; }
    void clearReceivedFile() { m_state.receivedFilePath.clear(); }
    // Loads started elsewhere than from a menu skip the model warning before the database is sent.
    void setSkipModelWarning(bool skip) { m_state.skipModelWarning = skip; }

private:
    TransferState m_state;
};

} // namespace orbedit::app
