/*
 * Records what a transfer received; an empty path leaves the stored path untouched.
 */
#include "app/TransferController.h"

namespace orbedit::app {

void TransferController::setReceivedFile(bool received, const std::string& path) {
    if (!path.empty()) {
        m_state.receivedFilePath = path;
    }
    m_state.fileReceived = received;
}

} // namespace orbedit::app
