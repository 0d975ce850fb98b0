// orbedit-cli: the scriptable companion of the editor. Every command loads and writes channel files exactly as
// the editor's own commands do.
#include "app/EditorSession.h"
#include "cli/CleanCommand.h"
#include "cli/CliArguments.h"
#include "cli/CliInputs.h"
#include "cli/CliUser.h"
#include "cli/CompareCommand.h"
#include "cli/ConvertCommand.h"
#include "cli/DatabaseJson.h"
#include "cli/EditCommand.h"
#include "cli/MergeCommand.h"
#include "cli/TransferCommands.h"
#include "cli/U2cCommand.h"
#include "core/AtomicFile.h"
#include "core/EmptyModelFiles.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QJsonDocument>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <new>

using namespace orbedit;

namespace {

constexpr int kOk = 0;
constexpr int kRefused = 1;
constexpr int kUsage = 2;

const char* const kHelp = R"(Usage: orbedit-cli COMMAND [options]

Commands:
  empty --model N -o OUT          Write the empty channel file of receiver model N (1, 2 or 3).
  info FILE [--model N] [--json]  Load FILE as the editor's open command does and describe it.
                                  --model N answers the model dialog if it is shown (else "Cancel").
                                  --json prints one JSON object with the model, the satellites in use,
                                  the transponders, the services and the five favourite lists.
  save FILE -o OUT [--model N]    Load FILE, then write OUT with the editor's writer, exactly as
                                  "Sauvegarder dans fichier" would after changing nothing.
  edit FILE --actions ACTIONS.json -o OUT [--model N]
                                  Load FILE, run the JSON array of editing actions in order as a user
                                  would (select the entry, run the command, set the given controls,
                                  press Apply; confirmations are answered Yes), then write OUT as save
                                  does. Actions ("do"): add-satellite, change-satellite, delete-satellite
                                  ("slot"), add-transponder ("satellite"), change-transponder,
                                  delete-transponder ("slot"), add-channel ("transponder"),
                                  change-channel, delete-channel ("slot"), undo, redo. Control values
                                  are strings as typed or picked: satellite name, position ("19,2"),
                                  direction (West/East), lnb (Universal/Normal/User), low, high, diseqc
                                  (None/ToneBurst/Switch 1.0/Switch 1.1/Motor/Goto X), port (Port A..D);
                                  transponder frequency (MHz), symbolRate, polarization
                                  (Horizontal/Vertical), fec (None, 1/2 .. 7/8, Auto); channel name,
                                  provider, serviceId, pcrPid, videoPid, audioPid, type (TV/Radio/Data),
                                  ca (Free To Air/Scrambled), locked (true/false), favourites ([1..5],
                                  the ticked boxes), favouriteTitle (change-channel). An absent key
                                  leaves the control as the command left it. A refused action stops
                                  the run (exit 1, OUT not written); bad JSON or an unknown action or
                                  key exits 2.
  clean FILE -o OUT [--empty-transponders] [--keep-empty-tv] [--keep-empty-radio] [--data]
        [--locked] [--log LOG] [--model N]
                                  Load FILE, run the clean-up of " Rafraîchir et Nettoyer" and write OUT
                                  like save. The options set the panel's boxes: --empty-transponders
                                  ticks "Supprimer les transpondeurs vides", --keep-empty-tv and
                                  --keep-empty-radio untick the TV and radio boxes (ticked by default),
                                  --data and --locked tick those boxes. LOG gets the log as "Save log
                                  file" writes it; stdout gets "N channels and M transponders deleted".
  convert FILE --to-model N -o OUT [--model N]
                                  Convert FILE to receiver model N as "Charger un fichier ZCN à
                                  convertir" does and write the converted database OUT like save.
                                  FILE of model N already is a usage error.
  u2c PACKAGE --model N -o OUT [--no-empty-transponders] [--clean [--log LOG]]
                                  Convert a U2C package to a channel file of model N as "Ouvrir un
                                  fichier U2C" does: OUT is what it writes into its new file.
                                  --no-empty-transponders unticks "Convert empty transponders ?".
                                  --clean applies that path's clean-up (empty transponders and data
                                  channels too) and writes the result like save; LOG gets its log. A
                                  missing or damaged package exits 1 with "File PATH not found or
                                  corrupt".
  receive --port DEV --type T [-o OUT]
                                  Receive a file from the receiver on the serial port DEV (switch the
                                  receiver on after starting). T is channels, data, netconfig or logo.
                                  The file is stored in Datas/ as internal_channel.zcn (or the next
                                  free name), or moved to OUT; its path is printed on stdout.
  send --port DEV FILE            Send a receiver file (channel, data, network configuration, logo,
                                  main software or full flash file, told apart by its header).
  send --port DEV --database FILE Load the channel file FILE as the open command does, write it again
                                  and send it, as "Sauvegarder dans le démodulateur" does.
                                  Transfers print their log on stderr and write it to pexa_upload.log
                                  (receive) or pexa_download.log (send) in the current folder.
  compare MAIN UPDATE [--json] [--model N] [--update-model N]
                                  Load MAIN as the open command does and UPDATE as "Open a ZCN File to
                                  update" does, and print every update satellite as the update tab shows
                                  it: its main twin, its transponders (new, empty = exists without
                                  channels, plain) and the TV and radio channels the main file lacks.
                                  --update-model N answers the model dialog for UPDATE.
  merge MAIN UPDATE -o OUT --satellite U [--satellite U ...] [--no-tv] [--no-radio]
        [--model N] [--update-model N]
                                  Merge the update satellites in slots U, in the order given, each with
                                  every new and every empty transponder ticked, as "Start Update for"
                                  does; write OUT as "Sauvegarder dans fichier" does. --no-tv and
                                  --no-radio leave those channels out. When the main file already has
                                  80 satellites, a new one is refused: the warning is printed, exit 1,
                                  nothing is written.

Options:
  -v, --verbose                   Print every status-bar text on stderr.
  -h, --help                      Show this help.

Exit status: 0 on success, 1 when a file is refused (the message and the last status text are printed
on stderr), 2 for usage errors.
)";

int usage(const QString& error) {
    if (!error.isEmpty()) {
        std::cerr << "orbedit-cli: " << cli::CliArguments::bytes(error) << "\n\n";
    }
    std::cerr << kHelp;
    return kUsage;
}

int refused(const cli::CliUser& user) {
    for (const std::string& m : user.messages) {
        std::cerr << m << '\n';
    }
    if (!user.lastStatus.empty()) {
        std::cerr << "status: " << user.lastStatus << '\n';
    }
    return kRefused;
}

std::optional<int> modelOption(const QCommandLineParser& p, bool& bad) {
    if (!p.isSet("model")) {
        return std::nullopt;
    }
    bool ok = false;
    const int m = p.value("model").toInt(&ok);
    if (!ok || m < 1 || m > 3) {
        bad = true;
        return std::nullopt;
    }
    return m;
}

int runEmpty(const QCommandLineParser& p) {
    bool bad = false;
    const auto model = modelOption(p, bad);
    if (bad || !model || !p.isSet("output")) {
        return usage("empty needs --model 1|2|3 and -o OUT");
    }
    const auto bytes = core::EmptyModelFiles::file(static_cast<core::ReceiverModel>(*model));
    const std::string output = cli::CliArguments::bytes(p.value("output"));
    const core::AtomicFile::Status status = core::AtomicFile::write(output, bytes);
    if (status != core::AtomicFile::Status::Ok) {
        std::cerr << "Cannot write " << output << ": " << core::AtomicFile::reason(status) << '\n';
        return kRefused;
    }
    return kOk;
}

// Sets up the scripted user from the common options; false when --model is not 1, 2 or 3.
bool prepareUser(const QCommandLineParser& p, const QStringList& args, cli::CliUser& user) {
    bool bad = false;
    user.verbose = p.isSet("verbose");
    user.model = modelOption(p, bad);
    user.openFile = cli::CliArguments::bytes(args.at(1));
    return !bad;
}

// Loads FILE into a session the way the editor's open command does.
bool load(app::EditorSession& session) {
    return session.OpenClick(app::Sender::MenuEntry);
}

app::AppFolders cliFolders() {
    return app::AppFolders::under(std::filesystem::current_path());
}

int runInfo(const QCommandLineParser& p, const QStringList& args) {
    if (args.size() != 2) {
        return usage("info needs exactly one FILE");
    }
    cli::CliUser user;
    if (!prepareUser(p, args, user)) {
        return usage("--model takes 1, 2 or 3");
    }
    if (cli::CliInputs::refuseChannelFile(*user.openFile)) {
        return kRefused;
    }
    app::EditorSession session(user, cliFolders());
    if (!load(session)) {
        return refused(user);
    }
    if (p.isSet("json")) {
        std::cout << QJsonDocument(cli::databaseToJson(session.mainDb())).toJson(QJsonDocument::Compact).toStdString()
                  << '\n';
    } else {
        std::cout << cli::databaseSummary(session.mainDb());
    }
    return kOk;
}

int runSave(const QCommandLineParser& p, const QStringList& args) {
    if (args.size() != 2 || !p.isSet("output")) {
        return usage("save needs FILE and -o OUT");
    }
    cli::CliUser user;
    if (!prepareUser(p, args, user)) {
        return usage("--model takes 1, 2 or 3");
    }
    user.saveFile = cli::CliArguments::bytes(p.value("output"));
    if (cli::CliInputs::refuseChannelFile(*user.openFile)) {
        return kRefused;
    }
    app::EditorSession session(user, cliFolders());
    if (!load(session)) {
        return refused(user);
    }
    user.messages.clear();
    if (!session.SaveClick()) {
        return refused(user);
    }
    return kOk;
}

int run(int argc, char** argv) {
    QCommandLineParser p;
    p.addPositionalArgument("command", "empty, info, save, edit, clean, convert, u2c, receive, send, compare or merge");
    p.addOption({{"o", "output"}, "Output file.", "OUT"});
    p.addOption({"model", "Receiver model 1, 2 or 3.", "N"});
    p.addOption({"json", "Print JSON."});
    p.addOption({{"v", "verbose"}, "Print status texts."});
    p.addOption({"port", "Serial port of the receiver.", "DEV"});
    p.addOption({"type", "File type to receive.", "T"});
    p.addOption({"database", "Channel file to load and send.", "FILE"});
    p.addOption({"actions", "JSON file of editing actions.", "ACTIONS"});
    p.addOption({"update-model", "Receiver model of the update file.", "N"});
    p.addOption({"satellite", "Update satellite slot to merge.", "U"});
    p.addOption({"no-tv", "Merge no TV channels."});
    p.addOption({"no-radio", "Merge no radio channels."});
    p.addOption({"to-model", "Receiver model to convert to.", "N"});
    p.addOption({"log", "Clean-up log file.", "LOG"});
    p.addOption({"empty-transponders", "Delete empty transponders."});
    p.addOption({"keep-empty-tv", "Keep empty TV channels."});
    p.addOption({"keep-empty-radio", "Keep empty radio channels."});
    p.addOption({"data", "Delete empty data channels."});
    p.addOption({"locked", "Delete locked channels."});
    p.addOption({"no-empty-transponders", "Leave the package's empty transponders out."});
    p.addOption({"clean", "Clean the converted package up."});
    p.addOption({{"h", "help"}, "Show help."});
    if (!p.parse(cli::CliArguments::fromArgv(argc, argv))) {
        return usage(p.errorText());
    }
    if (p.isSet("help")) {
        std::cout << kHelp;
        return kOk;
    }
    const QStringList args = p.positionalArguments();
    if (args.isEmpty()) {
        return usage("no command given");
    }
    const QString command = args.first();
    if (command == "empty") {
        return runEmpty(p);
    }
    if (command == "info") {
        return runInfo(p, args);
    }
    if (command == "save") {
        return runSave(p, args);
    }
    if (command == "edit") {
        return cli::EditCommand::run(p, args);
    }
    if (command == "clean") {
        return cli::runClean(p, args);
    }
    if (command == "convert") {
        return cli::runConvert(p, args);
    }
    if (command == "u2c") {
        return cli::runU2c(p, args);
    }
    if (command == "receive") {
        return cli::runReceive(p, args);
    }
    if (command == "send") {
        return cli::runSend(p, args);
    }
    if (command == "compare") {
        return cli::CompareCommand::run(p, args);
    }
    if (command == "merge") {
        return cli::MergeCommand::run(p, args);
    }
    return usage("unknown command " + command);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("orbedit-cli");
    // Inputs are size-checked before they are read, so this is a last line: a tool reports and exits, it does
    // not abort.
    try {
        return run(argc, argv);
    } catch (const std::bad_alloc&) {
        std::cerr << "orbedit-cli: out of memory\n";
    } catch (const std::exception& e) {
        std::cerr << "orbedit-cli: " << e.what() << '\n';
    }
    return kRefused;
}
