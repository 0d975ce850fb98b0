/*
 * Runs one whole receive or send for the dialog. Each call builds a fresh ReceiverLink, opens the
 * trimmed port name and synchronises. Then it either uploads and stores the received file, or
 * downloads a file that a supplier callback reads and checks only once the receiver has answered.
 * Every path, including std::exception caught at the two public entry points, ends in finish,
 * which stamps the time, removes the temp file and writes the collected log to the file chosen for
 * the transfer mode. The observer member is built around both the caller's observer and m_log.
 */
#include "link/TransferProcedure.h"

#include "core/AtomicFile.h"
#include "link/LinkCodes.h"
#include "link/OutgoingFileCheck.h"
#include "link/ReceivedFileStore.h"
#include "link/ReceiverLink.h"

#include <exception>
#include <system_error>

namespace orbedit::link {

namespace {

// Strips spaces, tabs, CR and LF from both ends, so " port \n" gives "port"; a name made only of
// those characters gives an empty string.
std::string trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) {
        return {};
    }
    const auto last = s.find_last_not_of(" \t\r\n");
    return s.substr(first, last - first + 1);
}

} // namespace

TransferProcedure::TransferProcedure(PortFactory factory, LinkClock& clock, LinkObserver& observer, TransferPaths paths)
    : m_factory(std::move(factory)), m_clock(clock), m_observer(observer, m_log), m_paths(std::move(paths)) {}

// A missing temp file is not an error: the error_code absorbs it. The result reports only whether
// the log file was written, and the timestamp line is logged before that write.
bool TransferProcedure::finish(int transferMode) {
    m_observer.log(TransferLog::timestampLine("Process finished: ", m_clock.nowMs()));
    std::error_code ec;
    std::filesystem::remove(m_paths.tempFile(), ec);
    return m_log.writeTo(m_paths.logFile(transferMode));
}

// Any std::exception from the steps is reported as a file error, the log is still written, and the
// caller gets a default outcome that says no file was received.
ReceiveOutcome TransferProcedure::receive(const std::string& portEntry, int typeIndex, int transferMode,
                                          const std::string& successText) {
    // Nothing below is expected to throw; running out of memory for a body is the case in mind.
    try {
        return receiveSteps(portEntry, typeIndex, transferMode, successText);
    } catch (const std::exception&) {
        m_observer.message("Problem writing to file.", "File Error");
        finish(transferMode);
        return {};
    }
}

// An exception here still logs the closing line and writes the log before false is returned.
bool TransferProcedure::send(const std::string& portEntry, const SendRequest& request) {
    try {
        return sendSteps(portEntry, request);
    } catch (const std::exception&) {
        m_observer.message("unkniwn", "Error erro err ....!");
        m_observer.log("End of Process...");
        finish(request.transferMode);
        return false;
    }
}

ReceiveOutcome TransferProcedure::receiveSteps(const std::string& portEntry, int typeIndex, int transferMode,
                                               const std::string& successText) {
    ReceiveOutcome outcome;
    // An index outside 0..3 falls back to 0, so both -1 and 7 pick the first receive type.
    const ReceiveType& type =
        kReceiveTypes.at(static_cast<std::size_t>(typeIndex < 0 || typeIndex > 3 ? 0 : typeIndex));
    ReceiverLink link(m_factory, m_clock, m_observer);
    // A failed open logs nothing itself, so the log written then holds only the finish line.
    if (!link.open(trimmed(portEntry))) {
        finish(transferMode);
        return outcome;
    }
    m_observer.log(TransferLog::timestampLine("Uploading operation started: ", m_clock.nowMs()));
    m_observer.log("Awaiting response from STB...");
    m_observer.repaintLog();
    if (!link.synchronise()) {
        finish(transferMode);
        return outcome;
    }
    UploadResult received = link.upload(type.code, type.requestTag);
    if (!received.ok) {
        finish(transferMode);
        return outcome;
    }

    // choosePath looks for a free name in the data directory; nullopt means every name in the
    // range is taken, and nothing is written.
    const auto path = ReceivedFileStore::choosePath(m_paths.data, type.suffix);
    if (!path) {
        const std::string text = "No free name left for the received file in " + m_paths.data.string() + " (internal" +
                                 std::string(type.suffix) + " to internal(999)" + std::string(type.suffix) +
                                 " exist). Nothing was overwritten.";
        m_observer.log(text);
        m_observer.message(text, "File Error");
        finish(transferMode);
        return outcome;
    }
    // NoFreeName at store time is reported the same way as a failed create.
    switch (ReceivedFileStore::store(*path, received.header, received.body)) {
    case ReceivedFileStore::Status::Ok:
        break;
    case ReceivedFileStore::Status::NoFreeName:
    case ReceivedFileStore::Status::CreateFailed:
        m_observer.message("File create error!!!", "File Error");
        finish(transferMode);
        return outcome;
    case ReceivedFileStore::Status::HeaderFailed:
        m_observer.message("File write error(header)!!!", "File Error");
        finish(transferMode);
        return outcome;
    case ReceivedFileStore::Status::BodyFailed:
        m_observer.message("File write error(data)!!!", "File Error");
        finish(transferMode);
        return outcome;
    }
    outcome.path = path->string();
    // Only transfer mode 5 shows a message box on success; every mode logs where the file was
    // saved.
    if (transferMode == 5) {
        m_observer.message(outcome.path + "\r\n" + successText, "Information");
    }
    outcome.fileReceived = true;
    m_observer.log("File saved in " + outcome.path);
    // Every type is saved and its path returned, but fileReceived stays true only for type index
    // 0.
    if (typeIndex != 0) {
        outcome.fileReceived = false;
    }
    finish(transferMode);
    return outcome;
}

bool TransferProcedure::sendSteps(const std::string& portEntry, const SendRequest& request) {
    // Reset first, so a send that fails before the download reports None.
    m_flash = FlashReport::None;
    m_observer.log(TransferLog::timestampLine("Downloading process started: ", m_clock.nowMs()));
    m_observer.log("Awaiting response from STB...");
    m_observer.repaintLog();
    ReceiverLink link(m_factory, m_clock, m_observer);
    if (!link.open(trimmed(portEntry))) {
        finish(request.transferMode);
        return false;
    }
    if (!link.synchronise()) {
        finish(request.transferMode);
        return false;
    }

    // The supplier removes any old temp file first. Mode 3 has writeDatabase fill the temp file
    // and sends that, and the other modes send chosenFile; the read is capped at kMaxSendFile
    // bytes.
    auto supplier = [&]() -> std::optional<OutgoingFile> {
        const std::filesystem::path temp = m_paths.tempFile();
        std::error_code ec;
        std::filesystem::remove(temp, ec);
        auto unreadable = [&] {
            m_observer.log("Error - Unable to read the stream. ");
            m_observer.message("Unable to read the stream. Try Again !", "Reading Error");
            return std::nullopt;
        };
        if (request.transferMode == 3 && (!request.writeDatabase || !request.writeDatabase(temp))) {
            return unreadable();
        }
        // Checked before reading: a FIFO must not hang the transfer and a huge file must not exhaust memory.
        const core::AtomicFile::ReadResult read =
            core::AtomicFile::readChecked(request.transferMode == 3 ? temp : request.chosenFile, kMaxSendFile);
        // A file that is too large gets its own message; every other read failure is reported as
        // an unreadable stream.
        if (read.status == core::AtomicFile::ReadStatus::TooLarge) {
            m_observer.message("File too large: a receiver file is at most " + std::to_string(kMaxSendFile) + " bytes.",
                               "File Error");
            m_observer.log("File too large!!! Aborting !!");
            return std::nullopt;
        }
        if (!read.ok()) {
            return unreadable();
        }
        // split fails when the bytes cannot hold the 64-byte header; classify then decides the
        // type code that overrides the default 0.
        std::optional<OutgoingFile> file = OutgoingFileCheck::split(read.bytes);
        if (!file) {
            m_observer.message("File too short: a receiver file starts with a 64-byte header.", "File Error");
            m_observer.log("File too short (" + std::to_string(read.bytes.size()) + " bytes)!!! Aborting !!");
            return std::nullopt;
        }
        const std::optional<FileClass> kind = OutgoingFileCheck::classify(file->header);
        if (!kind) {
            m_observer.message("Uknown file!!!", "File Error");
            m_observer.log("Uknown file!!! Aborting !!");
            return std::nullopt;
        }
        m_observer.log(kind->logLine);
        file->typeCode = kind->typeCode;
        return file;
    };
    const bool ok = link.download(supplier);
    // The flash report is copied right after download, since download returns true even when the
    // flash write failed.
    m_flash = link.flashReport();
    finish(request.transferMode);
    return ok;
}

} // namespace orbedit::link
