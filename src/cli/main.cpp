// orbedit-cli: the scriptable companion of the editor. Every command loads and writes channel files exactly as
// the editor's own commands do.
#include "cli/ApplyFavouritesCommand.h"
#include "cli/CleanCommand.h"
#include "cli/CliArguments.h"
#include "cli/CliCommon.h"
#include "cli/CompareCommand.h"
#include "cli/ConvertCommand.h"
#include "cli/EditCommand.h"
#include "cli/ExportCommand.h"
#include "cli/FileCommands.h"
#include "cli/ImportScanCommand.h"
#include "cli/MergeCommand.h"
#include "cli/TransferCommands.h"
#include "cli/U2cCommand.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>
#include <exception>
#include <iostream>
#include <new>

using namespace orbedit;

namespace {

using cli::kExitOk;
using cli::kExitRefused;
using cli::kExitUsage;

// Printed on stdout for --help and on stderr after every usage error. It is written by hand and
// not built from kOptions or kCommands, so a new command or option needs its lines here as well.
const char* const kHelp = R"help(Usage: orbedit-cli COMMAND [options]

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
  import-scan FILE TABLE -o OUT (--satellite S | --new-satellite) [--model N]
                                  Load FILE, add the transponders of the DVBv5 scan table TABLE (such as
                                  /usr/share/dvb/dvb-s/Astra-19.2E) to satellite slot S, or to a new
                                  satellite named and placed from TABLE's name (Astra-19.2E: "Astra",
                                  19,2 East), as "Import transponders from scan table..." does, and write
                                  OUT like save. A transponder the satellite has already (same
                                  polarisation, within 1 MHz) is not added again. stdout gets "N
                                  transponders added, M already present, K blocks skipped". An import
                                  beyond 200 transponders on the satellite, 3500 in all or 80
                                  satellites is refused whole (exit 1, nothing written).
  clean FILE -o OUT [--empty-transponders] [--keep-empty-tv] [--keep-empty-radio] [--data]
        [--locked] [--duplicates] [--log LOG] [--model N]
                                  Load FILE, run the clean-up of " Rafraîchir et Nettoyer" and write OUT
                                  like save. The options set the panel's boxes: --empty-transponders
                                  ticks "Supprimer les transpondeurs vides", --keep-empty-tv and
                                  --keep-empty-radio untick the TV and radio boxes (ticked by default),
                                  --data, --locked and --duplicates tick those boxes. LOG gets the log
                                  as "Save log file" writes it; stdout gets "N channels and M
                                  transponders deleted", and with --duplicates a second line "K of
                                  them duplicates".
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
  apply-favourites REF FILE -o OUT [--model N] [--ref-model N] [--report]
                                  Load FILE as the open command does and REF likewise (a channel file
                                  of any model, or a channel list written by export), replace FILE's
                                  five favourite lists by REF's as "Apply favourites from another
                                  file..." does, and write OUT as save does. Each REF entry is found by
                                  satellite position, transponder (polarization, frequency within
                                  1 MHz) and service ID, else by position and name, else by a name
                                  only one channel has. stdout: "list K: M of N entries matched" per
                                  list; --report adds "list K entry P: NAME (POSITION)" for each entry
                                  not found. --ref-model N answers the model dialog for REF.
  export FILE [-o OUT.csv] [--model N]
                                  Load FILE as the open command does and write its channel list as
                                  "Export channel list..." does (CSV, UTF-8, CRLF; one row per
                                  channel in slot order, with the favourite lists holding it) to OUT,
                                  or to stdout.

Options:
  -v, --verbose                   Print every status-bar text on stderr.
  -h, --help                      Show this help.
Each command takes only the options shown with it (and -v, -h); any other is a usage error.

Files: an OUT that exists is replaced as a save replaces it, and its previous version is kept as
OUT.bak. A symbolic link is written through only when you or the owner of its folder own it. A LOG
that is the same file as an input or an output is a usage error.

Exit status: 0 on success, 1 when a file is refused (the message and the last status text are printed
on stderr), 2 for usage errors.
)help";

// An empty error prints only the help. Parse errors, a missing or unknown command and an option
// the command does not take all end here with exit 2.
int usage(const QString& error) {
    if (!error.isEmpty()) {
        std::cerr << "orbedit-cli: " << cli::CliArguments::bytes(error) << "\n\n";
    }
    std::cerr << kHelp;
    return kExitUsage;
}

// The options of orbedit-cli and the subcommands that take them.
//
// Every option is declared once in kOptions; every subcommand is a class that names itself (kName) and the long
// names of the options it accepts (options()). An option given to a subcommand that does not accept it is a usage
// error (exit 2) found before anything is read or written, so a script never has an option silently ignored.
// -v/--verbose and -h/--help go with every subcommand. A new subcommand is a class like those, one row of
// kCommands, and its new options in kOptions.
struct OptionSpec {
    // longName takes the last entry as the long name, so {"o", "output"} reports "output" whether
    // -o or --output was given.
    QStringList names; // the long name first
    const char* description;
    // Selects which QCommandLineOption constructor is used. With a value name the parser expects a
    // value after the option (as in "-o OUT"); without one the option is a flag that only isSet
    // can test.
    const char* valueName; // nullptr for a flag
};

// Every option is registered on the one parser whatever the command, so parse accepts any of them
// with any command. Whether the command takes an option is checked afterwards in run. A name may
// appear in only one entry, because longName stops at the first match.
const OptionSpec kOptions[] = {
    {{"o", "output"}, "Output file.", "OUT"},
    {{"model"}, "Receiver model 1, 2 or 3.", "N"},
    {{"json"}, "Print JSON.", nullptr},
    {{"v", "verbose"}, "Print status texts.", nullptr},
    {{"port"}, "Serial port of the receiver.", "DEV"},
    {{"type"}, "File type to receive.", "T"},
    {{"database"}, "Channel file to load and send.", "FILE"},
    {{"actions"}, "JSON file of editing actions.", "ACTIONS"},
    {{"update-model"}, "Receiver model of the update file.", "N"},
    {{"satellite"}, "Satellite slot (merge: of the update file; import-scan: of FILE).", "S"},
    {{"new-satellite"}, "Import into a new satellite named after the table.", nullptr},
    {{"no-tv"}, "Merge no TV channels.", nullptr},
    {{"no-radio"}, "Merge no radio channels.", nullptr},
    {{"to-model"}, "Receiver model to convert to.", "N"},
    {{"log"}, "Clean-up log file.", "LOG"},
    {{"empty-transponders"}, "Delete empty transponders.", nullptr},
    {{"keep-empty-tv"}, "Keep empty TV channels.", nullptr},
    {{"keep-empty-radio"}, "Keep empty radio channels.", nullptr},
    {{"data"}, "Delete empty data channels.", nullptr},
    {{"locked"}, "Delete locked channels.", nullptr},
    {{"duplicates"}, "Delete duplicate channels.", nullptr},
    {{"no-empty-transponders"}, "Leave the package's empty transponders out.", nullptr},
    {{"clean"}, "Clean the converted package up.", nullptr},
    {{"ref-model"}, "Receiver model of the reference file.", "N"},
    {{"report"}, "List the entries not found.", nullptr},
    {{"h", "help"}, "Show help.", nullptr},
};

// Accepted by every subcommand.
const QStringList kCommonOptions = {"verbose", "help"};

using RunFn = int (*)(const QCommandLineParser&, const QStringList&);

// `options` is compared with the long names that longName returns, so it must hold long names such
// as "output", not "o".
struct CommandSpec {
    const char* name;
    QStringList options; // long names of the options the subcommand accepts
    RunFn run;
};

// Builds a row from a command class's static members. A class without kName, options() or a run
// matching RunFn does not compile here.
template <class Command> CommandSpec spec() {
    return {Command::kName, Command::options(), Command::run};
}

// In the order of the help text.
const CommandSpec kCommands[] = {
    spec<cli::EmptyCommand>(),
    spec<cli::InfoCommand>(),
    spec<cli::SaveCommand>(),
    spec<cli::EditCommand>(),
    spec<cli::ImportScanCommand>(),
    spec<cli::CleanCommand>(),
    spec<cli::ConvertCommand>(),
    spec<cli::U2cCommand>(),
    spec<cli::ReceiveCommand>(),
    spec<cli::SendCommand>(),
    spec<cli::CompareCommand>(),
    spec<cli::MergeCommand>(),
    spec<cli::ApplyFavouritesCommand>(),
    spec<cli::ExportCommand>(),
};

// The long name of an option as the parser reports it (which may be its short name).
QString longName(const QString& given) {
    // Linear search over kOptions. For example, "v" maps to "verbose", and a name found in no
    // entry is returned unchanged.
    for (const OptionSpec& o : kOptions) {
        if (o.names.contains(given)) {
            return o.names.last();
        }
    }
    return given;
}

int run(int argc, char** argv) {
    // One parser serves every command. The "command" positional only feeds the help text: all
    // positional arguments, the command name included, are handed to the command, which is why
    // each command counts the name in args.size().
    QCommandLineParser p;
    QStringList commandNames;
    for (const CommandSpec& c : kCommands) {
        commandNames << QString::fromLatin1(c.name);
    }
    p.addPositionalArgument("command", commandNames.join(", "));
    for (const OptionSpec& o : kOptions) {
        p.addOption(o.valueName != nullptr ? QCommandLineOption(o.names, o.description, o.valueName)
                                           : QCommandLineOption(o.names, o.description));
    }
    // fromArgv converts the raw argv. parse fails on an option no entry declares, or on a value
    // option given no value (a trailing "-o"); the parser's error text and the help follow, with
    // exit 2.
    if (!p.parse(cli::CliArguments::fromArgv(argc, argv))) {
        return usage(p.errorText());
    }
    // Checked before the command is looked up, so "orbedit-cli merge --help" prints the whole help
    // on stdout and exits 0 even without MAIN or UPDATE.
    if (p.isSet("help")) {
        std::cout << kHelp;
        return kExitOk;
    }
    const QStringList args = p.positionalArguments();
    if (args.isEmpty()) {
        return usage("no command given");
    }
    // The first positional is the command. It is matched exactly against kName, so case matters.
    const QString command = args.first();
    for (const CommandSpec& c : kCommands) {
        if (command != QLatin1String(c.name)) {
            continue;
        }
        // optionNames lists the options as typed, short or long. Each is mapped to its long name
        // and must be in the command's list or the common ones. For example, "send --port X -o
        // out" exits 2 with "send takes no option --output", before any file or port is touched.
        for (const QString& given : p.optionNames()) {
            const QString name = longName(given);
            if (!c.options.contains(name) && !kCommonOptions.contains(name)) {
                return usage(QStringLiteral("%1 takes no option --%2").arg(command, name));
            }
        }
        // args is passed whole, command name at index 0, and the command's return value becomes
        // the process exit status.
        return c.run(p, args);
    }
    // Reached only when no row of kCommands matched the name.
    return usage("unknown command " + command);
}

} // namespace

int main(int argc, char** argv) {
    // The application object is created before anything else and lives until main returns, so
    // every command runs with a Qt application in place.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("orbedit-cli");
    // Inputs are size-checked before they are read, so this is a last line: a tool reports and exits, it does
    // not abort.
    try {
        // Any exception escaping the parser or a command ends up in one of the handlers below
        // instead of terminating the program.
        return run(argc, argv);
    } catch (const std::bad_alloc&) {
        // Caught before std::exception, which bad_alloc derives from; in the other order this
        // handler would never be reached.
        std::cerr << "orbedit-cli: out of memory\n";
    } catch (const std::exception& e) {
        std::cerr << "orbedit-cli: " << e.what() << '\n';
    }
    // Reached only after a caught exception, which exits 1 like a refused file rather than 2.
    return kExitRefused;
}
