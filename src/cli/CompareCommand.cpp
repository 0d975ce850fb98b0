/*
 * Prints the comparison of a main file and an update file, either as one JSON line or as a
 * readable table. run lets UpdateInputs parse the arguments and load both files into one
 * EditorSession. It then passes the session's main and update databases to update::compareUpdate.
 * json and table only format the resulting satellites and never touch the session.
 */
#include "cli/CompareCommand.h"

#include "cli/CliUser.h"
#include "cli/UpdateInputs.h"

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <sstream>

namespace orbedit::cli {

namespace {

constexpr int kOk = 0;
constexpr int kRefused = 1;
constexpr int kUsage = 2;

// A JSON string; `text` is UTF-8.
std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        // A quote or backslash gets a backslash in front. Bytes from 0x80 up pass through
        // unchanged, so UTF-8 text stays intact.
        if (c == '"' || c == '\\') {
            out += '\\';
            out += ch;
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += ch;
        }
    }
    return out + '"';
}

std::string numbers(const std::vector<int>& values) {
    std::string out = "[";
    for (std::size_t i = 0; i < values.size(); ++i) {
        // Comma-separated with no spaces: {3, 7} gives [3,7], and an empty vector gives [].
        out += (i > 0 ? "," : "") + std::to_string(values[i]);
    }
    return out + ']';
}

} // namespace

std::string CompareCommand::json(const std::vector<update::SatelliteComparison>& satellites) {
    // Written by hand so that the keys keep the documented order.
    std::string out = "{\"satellites\":[";
    for (std::size_t s = 0; s < satellites.size(); ++s) {
        const update::SatelliteComparison& sat = satellites[s];
        out += s > 0 ? "," : "";
        // A negative mainSlot is written as null. "new" and "mainSlot" are written independently
        // of each other.
        out += "{\"slot\":" + std::to_string(sat.slot) + ",\"name\":" + quoted(sat.name) +
               ",\"position\":" + quoted(sat.position) + ",\"new\":" + (sat.isNew ? "true" : "false") +
               ",\"mainSlot\":" + (sat.mainSlot >= 0 ? std::to_string(sat.mainSlot) : "null") + ",\"transponders\":[";
        for (std::size_t t = 0; t < sat.transponders.size(); ++t) {
            const update::TransponderComparison& tp = sat.transponders[t];
            out += t > 0 ? "," : "";
            out += "{\"slot\":" + std::to_string(tp.slot) + ",\"key\":" + quoted(tp.key) +
                   ",\"fec\":" + quoted(tp.fec) + ",\"state\":" + quoted(update::stateName(tp.state)) + "}";
        }
        out += "],\"tv\":" + numbers(sat.tv) + ",\"radio\":" + numbers(sat.radio) + "}";
    }
    return out + "]}\n";
}

std::string CompareCommand::table(const std::vector<update::SatelliteComparison>& satellites) {
    std::ostringstream out;
    int newSatellites = 0;
    for (const update::SatelliteComparison& sat : satellites) {
        newSatellites += sat.isNew ? 1 : 0;
    }
    // The first line gives the total and how many are new, for example "12 update satellites, 3
    // new".
    out << satellites.size() << " update satellites, " << newSatellites << " new\n";
    for (const update::SatelliteComparison& sat : satellites) {
        // One counter per state, indexed by each state's integer value, as are the three counts
        // printed below.
        int counts[3] = {0, 0, 0};
        for (const update::TransponderComparison& tp : sat.transponders) {
            ++counts[static_cast<int>(tp.state)];
        }
        out << "\nSatellite " << sat.slot << " \"" << sat.name << "\" " << sat.position << ": ";
        if (sat.isNew) {
            out << "new\n";
        } else {
            out << "main satellite " << sat.mainSlot << '\n';
        }
        out << "  " << sat.transponders.size() << " transponders: " << counts[static_cast<int>(update::EntryState::New)]
            << " new, " << counts[static_cast<int>(update::EntryState::Empty)] << " empty, "
            << counts[static_cast<int>(update::EntryState::Plain)] << " plain\n";
        for (const update::TransponderComparison& tp : sat.transponders) {
            char line[96];
            // The key is padded to 16 columns and the FEC to 5, so the state names line up.
            std::snprintf(line, sizeof line, "    %4d  %-16s %-5s %s\n", tp.slot, tp.key.c_str(), tp.fec.c_str(),
                          update::stateName(tp.state));
            out << line;
        }
        out << "  new channels: " << sat.tv.size() << " TV, " << sat.radio.size() << " radio\n";
    }
    return out.str();
}

int CompareCommand::run(const QCommandLineParser& parser, const QStringList& args) {
    UpdateInputs inputs;
    std::string error;
    // A parse error goes to stderr, prefixed with the command name, and exits with 2.
    if (!inputs.parse(parser, args, error)) {
        std::cerr << "orbedit-cli: compare " << error << " (see orbedit-cli --help)\n";
        return kUsage;
    }
    CliUser user;
    user.verbose = parser.isSet("verbose");
    app::EditorSession session(user, app::AppFolders::under(std::filesystem::current_path()));
    // A failed load exits with 1 without printing anything here.
    if (!inputs.load(session, user)) {
        return kRefused;
    }
    // Computed once and used by whichever format is chosen.
    const std::vector<update::SatelliteComparison> satellites =
        update::compareUpdate(session.mainDb(), session.updateDb());
    std::cout << (parser.isSet("json") ? json(satellites) : table(satellites));
    return kOk;
}

} // namespace orbedit::cli
