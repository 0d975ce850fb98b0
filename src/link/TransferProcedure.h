#pragma once

#include "link/LinkClock.h"
#include "link/LinkObserver.h"
#include "link/ReceiverLink.h"
#include "link/SerialPort.h"
#include "link/TransferLog.h"

#include <filesystem>
#include <functional>
#include <string>

namespace orbedit::link {

struct TransferPaths {
    std::filesystem::path program; // log files and the temporary stream file
    std::filesystem::path data;    // received files

    std::filesystem::path tempFile() const { return program / "stream.~tmp"; }
    std::filesystem::path logFile(int transferMode) const {
        return program / (transferMode == 3 || transferMode == 4 ? "pexa_download.log" : "pexa_upload.log");
    }
};

struct ReceiveOutcome {
    bool fileReceived = false; // set only for a stored channel file
    std::string path;          // the stored file, "" when nothing was stored
};

struct SendRequest {
    int transferMode = 3;                                            // 3 the main database, 4 a chosen file
    std::filesystem::path chosenFile;                                // mode 4
    std::function<bool(const std::filesystem::path&)> writeDatabase; // mode 3: writes the channel file
};

// The receive and send procedures of the transfer dialog, from choosing the port to the finishing step, without
// the dialog's widgets: they report through the observer and keep the transfer log.
class TransferProcedure {
public:
    TransferProcedure(PortFactory factory, LinkClock& clock, LinkObserver& observer, TransferPaths paths);

    // Receives a file of the type `typeIndex` (0 Channels, 1 Data, 2 Net Config, 3 Logo) and stores it.
    // `successText` follows the path in the information box of mode 5.
    ReceiveOutcome receive(const std::string& portEntry, int typeIndex, int transferMode,
                           const std::string& successText);
    // Sends the main database (mode 3) or a chosen file (mode 4) once the receiver signs in.
    bool send(const std::string& portEntry, const SendRequest& request);
    // Ends every transfer and the dialog's Cancel: time stamp, temporary file removed, log file written.
    bool finish(int transferMode);

    TransferLog& log() { return m_log; }
    // The receiver's answer at the end of the last send (None when it did not get that far).
    FlashReport lastFlashReport() const { return m_flash; }

private:
    ReceiveOutcome receiveSteps(const std::string& portEntry, int typeIndex, int transferMode,
                                const std::string& successText);
    bool sendSteps(const std::string& portEntry, const SendRequest& request);

    class Recorder : public LinkObserver {
    public:
        Recorder(LinkObserver& target, TransferLog& log) : m_target(target), m_log(log) {}
        void log(const std::string& line) override {
            m_log.add(line);
            m_target.log(line);
        }
        void countdown(int s) override { m_target.countdown(s); }
        void signedIn() override { m_target.signedIn(); }
        void headerRead() override { m_target.headerRead(); }
        void progressRange(int m) override { m_target.progressRange(m); }
        void progress(int p) override { m_target.progress(p); }
        void repaintLog() override { m_target.repaintLog(); }
        void message(const std::string& t, const std::string& c) override { m_target.message(t, c); }

    private:
        LinkObserver& m_target;
        TransferLog& m_log;
    };

    PortFactory m_factory;
    LinkClock& m_clock;
    TransferLog m_log;
    Recorder m_observer;
    TransferPaths m_paths;
    FlashReport m_flash = FlashReport::None;
};

} // namespace orbedit::link
