/*
 * Reads the MAIN and UPDATE arguments and the two model options shared by compare and merge, then
 * loads both files into one editor session. MAIN goes through the open command and UPDATE through
 * the update open command, each with its own model answer. Any refusal is printed with a label
 * naming which file it concerns.
 */
#include "cli/UpdateInputs.h"

#include "cli/CliArguments.h"
#include "cli/CliInputs.h"

#include <iostream>

namespace orbedit::cli {

namespace {

// An absent option leaves `into` untouched and succeeds. A present one must parse as an integer
// from 1 to 3, so "4" or "x" fail.
bool modelValue(const QCommandLineParser& parser, const char* option, std::optional<int>& into) {
    if (!parser.isSet(option)) {
        return true;
    }
    bool ok = false;
    const int m = parser.value(option).toInt(&ok);
    if (!ok || m < 1 || m > 3) {
        return false;
    }
    into = m;
    return true;
}

} // namespace

void printRefusal(const CliUser& user, const std::string& file) {
    for (const std::string& m : user.messages) {
        std::cerr << (file.empty() ? std::string() : file + ": ") << m << '\n';
    }
    if (!user.lastStatus.empty()) {
        std::cerr << "status: " << user.lastStatus << '\n';
    }
}

bool UpdateInputs::parse(const QCommandLineParser& parser, const QStringList& args, std::string& error) {
    // Three means the command name plus MAIN and UPDATE.
    if (args.size() != 3) {
        error = "needs MAIN and UPDATE";
        return false;
    }
    if (!modelValue(parser, "model", m_model) || !modelValue(parser, "update-model", m_updateModel)) {
        error = "--model and --update-model take 1, 2 or 3";
        return false;
    }
    m_main = CliArguments::bytes(args.at(1));
    m_update = CliArguments::bytes(args.at(2));
    return true;
}

bool UpdateInputs::load(app::EditorSession& session, CliUser& user) const {
    // UPDATE needs no such check: the update open command refuses what is not a plain file with its own texts.
    if (CliInputs::refuseChannelFile(m_main)) {
        return false;
    }
    user.openFile = m_main;
    user.answerModelWith(m_model);
    if (!session.OpenClick(app::Sender::MenuEntry)) {
        printRefusal(user, "MAIN " + m_main);
        return false;
    }
    // Messages are cleared between the two opens so that a refusal of UPDATE does not repeat what
    // MAIN's open left behind.
    user.messages.clear();
    user.openFile = m_update;
    user.answerModelWith(m_updateModel);
    if (!session.M_OpenClick(app::Sender::MenuEntry)) {
        printRefusal(user, "UPDATE " + m_update);
        return false;
    }
    user.messages.clear();
    return true;
}

} // namespace orbedit::cli
