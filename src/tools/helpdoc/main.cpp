// orbedit-helpdoc: writes a program's manual page and its bash completion from its --help text, so that both
// follow the help (the one place where commands and options are described) without being edited by hand.
//
//   orbedit-helpdoc man HELP TEMPLATE OUT             the template's %USAGE%, %DESCRIPTION% and %SECTIONS% lines
//                                                     replaced by the help's usage, paragraphs and sections
//   orbedit-helpdoc completion HELP NAME OUT          a bash completion for a "NAME COMMAND [options]" tool
//
// Build tool only; it is not installed.
#include "HelpText.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

using namespace orbedit::helpdoc;

namespace {

// Reads the whole file in binary mode and returns false only when it cannot be opened.
bool readFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

// Truncates the file and reports success from the stream's state after the flush, so a failed open
// or write returns false.
bool writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out.flush());
}

// The search resumes after the inserted text, so a replacement that contains `what` is not scanned
// again and cannot loop.
void replaceAll(std::string& s, const std::string& what, const std::string& with) {
    for (std::size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + with.size())) {
        s.replace(at, what.size(), with);
    }
}

// Text for a roff text line: backslashes escaped, every character beyond ASCII as its Unicode escape (the page
// then renders the same whatever the reader's locale), and the hyphens of options as minus signs so that they
// can be copied into a shell.
std::string roffText(const std::string& text) {
    std::string out;
    bool optionWord = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // Decides at the start of each word whether it is an option: the word's leading brackets
        // and quotes are skipped and the next character is tested for '-'. A space ends the word.
        if (i == 0 || text[i - 1] == ' ') {
            const std::size_t b = text.find_first_not_of("[(\"'", i);
            optionWord = b != std::string::npos && text[b] == '-';
        } else if (c == ' ') {
            optionWord = false;
        }
        if (c == '\\') {
            out += "\\e";
        } else if (c == '-' && optionWord) {
            out += "\\-";
        } else if (c >= 0x80) {
            // Decodes UTF-8: the lead byte gives the number of continuation bytes, and each adds
            // its low six bits. Example: "é" is C3 A9, giving (0x03 << 6) | 0x29 = 0xE9, written
            // as \[u00E9].
            unsigned code = 0;
            int more = 0;
            if ((c & 0xE0) == 0xC0) {
                code = c & 0x1F;
                more = 1;
            } else if ((c & 0xF0) == 0xE0) {
                code = c & 0x0F;
                more = 2;
            } else if ((c & 0xF8) == 0xF0) {
                code = c & 0x07;
                more = 3;
            }
            // Stops at the end of the text if a sequence is cut short.
            for (; more > 0 && i + 1 < text.size(); --more) {
                code = (code << 6) | (static_cast<unsigned char>(text[++i]) & 0x3F);
            }
            char buf[16];
            std::snprintf(buf, sizeof buf, "\\[u%04X]", code);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    // roff reads a line starting with '.' or '\'' as a request; the zero-width \& in front keeps
    // it as text.
    if (!out.empty() && (out[0] == '.' || out[0] == '\'')) {
        out.insert(0, "\\&");
    }
    return out;
}

// Any word with a capital first letter, such as FILE or N, counts as a placeholder.
bool isPlaceholder(const std::string& word) {
    return !word.empty() && std::isupper(static_cast<unsigned char>(word[0]));
}

// A usage term: the command name and options in bold, placeholders in italics, brackets as they are.
std::string roffTerm(const std::string& term, bool commandFirst) {
    std::istringstream words(term);
    std::string out;
    bool first = true;
    for (std::string w; words >> w; first = false) {
        std::size_t b = 0;
        while (b < w.size() && (w[b] == '[' || w[b] == '(' || w[b] == '|')) {
            ++b;
        }
        std::size_t e = w.size();
        while (e > b && (w[e - 1] == ']' || w[e - 1] == ')' || w[e - 1] == ',' || w[e - 1] == '|')) {
            --e;
        }
        const std::string core = w.substr(b, e - b);
        std::string shown = roffText(core);
        if (!core.empty() && (core[0] == '-' || (first && commandFirst))) {
            shown = "\\fB" + shown + "\\fR";
        } else if (isPlaceholder(core)) {
            shown = "\\fI" + shown + "\\fR";
        } else if (core.size() > 2 && core.front() == '<' && core.back() == '>') {
            shown = "\\fI" + roffText(core.substr(1, core.size() - 2)) + "\\fR";
        }
        if (!out.empty()) {
            out += ' ';
        }
        out += roffText(w.substr(0, b)) + shown + roffText(w.substr(e));
    }
    return out;
}

std::string upper(std::string s) {
    for (char& c : s) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return s;
}

// Writes each section as .SH with its title in capitals, then its paragraph if it has one. Each
// entry follows as .TP with the term line and then its description. Only in COMMANDS is each
// term's first word set in bold as a command name.
std::string manSections(const HelpText& help) {
    std::string out;
    for (const HelpSection& s : help.sections) {
        out += ".SH " + upper(s.title) + "\n";
        if (!s.text.empty()) {
            out += roffText(s.text) + "\n";
        }
        const bool commands = upper(s.title) == "COMMANDS";
        for (const HelpEntry& e : s.entries) {
            out += ".TP\n" + roffTerm(e.term, commands) + "\n";
            if (!e.text.empty()) {
                out += roffText(e.text) + "\n";
            }
        }
    }
    return out;
}

int writeMan(const std::string& helpPath, const std::string& templatePath, const std::string& outPath) {
    std::string helpText;
    std::string page;
    if (!readFile(helpPath, helpText) || !readFile(templatePath, page)) {
        std::cerr << "orbedit-helpdoc: cannot read " << helpPath << " or " << templatePath << '\n';
        return 1;
    }
    const HelpText help = HelpText::parse(helpText);
    // A file without a usage line or a section is refused, so a wrong input path cannot produce an
    // empty page.
    if (help.usage.empty() || help.sections.empty()) {
        std::cerr << "orbedit-helpdoc: " << helpPath << " is not a help text (no usage line or no section)\n";
        return 1;
    }
    // The program as the help names it, without the folder it was started from.
    const std::size_t space = help.usage.find(' ');
    const std::string program = help.usage.substr(0, space);
    // With no '/' in the name, rfind returns npos and npos + 1 wraps to 0, keeping the whole name.
    // "./build/orbedit-cli" becomes "orbedit-cli".
    std::string usage = ".B " + roffText(program.substr(program.rfind('/') + 1)) + "\n";
    if (space != std::string::npos) {
        usage += roffTerm(help.usage.substr(space + 1), false) + "\n";
    }
    std::string description;
    for (const std::string& p : help.description) {
        description += ".PP\n" + roffText(p) + "\n";
    }
    // The markers match only when a newline follows them in the template, and every occurrence is
    // replaced.
    replaceAll(page, "%USAGE%\n", usage);
    replaceAll(page, "%DESCRIPTION%\n", description);
    replaceAll(page, "%SECTIONS%\n", manSections(help));
    return writeFile(outPath, page) ? 0 : 1;
}

// What an option's value completes to, from the placeholder the usage gives it.
std::string valueCompletion(const std::string& placeholder) {
    // Maps the placeholder name to a completion kind, and any other placeholder completes file
    // names. These strings must match the kind list of the case arms written later exactly.
    if (placeholder == "N") {
        return "words 1 2 3";
    }
    if (placeholder == "T") {
        return "words channels data netconfig logo";
    }
    if (placeholder == "DEV") {
        return "devices";
    }
    if (placeholder == "U") {
        return "none";
    }
    return "files";
}

std::string shellWords(const std::vector<std::string>& words) {
    std::string out;
    for (const std::string& w : words) {
        out += (out.empty() ? "" : " ") + w;
    }
    return out;
}

// Reads commands and their options from the Commands section and global options from the terms of
// the Options section. It then writes a bash function that finds the command among the words typed
// so far, skipping option values, and completes values, commands or options from that. Returns 1
// when the file cannot be read, lists no commands, or the output cannot be written.
int writeCompletion(const std::string& helpPath, const std::string& name, const std::string& outPath) {
    std::string helpText;
    if (!readFile(helpPath, helpText)) {
        std::cerr << "orbedit-helpdoc: cannot read " << helpPath << '\n';
        return 1;
    }
    const HelpText help = HelpText::parse(helpText);
    const HelpSection* commands = help.section("Commands");
    if (commands == nullptr || commands->entries.empty()) {
        std::cerr << "orbedit-helpdoc: " << helpPath << " lists no commands\n";
        return 1;
    }
    std::vector<std::string> global;
    if (const HelpSection* options = help.section("Options")) {
        for (const HelpEntry& e : options->entries) {
            for (const std::string& o : optionsIn(e.term)) {
                global.push_back(o);
            }
        }
    }
    // Command names in help order (a command listed twice, as "send" is, gathers the options of both lines), and
    // for each option that takes a value, what the value completes to.
    std::vector<std::string> names;
    std::vector<std::vector<std::string>> optionsOf;
    std::vector<std::pair<std::string, std::string>> values;
    for (const HelpEntry& e : commands->entries) {
        // The command is the first word of the term. k finds an earlier entry with that name, so
        // lines for the same command share one options list, gathered from both the term and the
        // description.
        const std::string command = e.term.substr(0, e.term.find(' '));
        std::size_t k = 0;
        while (k < names.size() && names[k] != command) {
            ++k;
        }
        if (k == names.size()) {
            names.push_back(command);
            optionsOf.emplace_back();
        }
        for (const std::string& o : optionsIn(e.term + " " + e.text)) {
            if (std::find(optionsOf[k].begin(), optionsOf[k].end(), o) == optionsOf[k].end()) {
                optionsOf[k].push_back(o);
            }
        }
        // Pairs each word with the one before it. An option followed by a placeholder takes a
        // value, unless the option closed its own bracket, as in "[--tv] FILE". "[--model N]"
        // marks --model with "words 1 2 3", and the first kind found for an option is kept.
        std::istringstream words(e.term);
        std::string previous;
        for (std::string w; words >> w; previous = w) {
            const auto strip = [](std::string s) {
                while (!s.empty() && (s.front() == '[' || s.front() == '(')) {
                    s.erase(0, 1);
                }
                while (!s.empty() && (s.back() == ']' || s.back() == ')' || s.back() == ',')) {
                    s.pop_back();
                }
                return s;
            };
            const std::string option = strip(previous);
            const std::string value = strip(w);
            // !option.empty() comes first, so previous.back() is never read on an empty word such
            // as the one before the first.
            if (!option.empty() && option[0] == '-' && isPlaceholder(value) && previous.back() != ']') {
                bool known = false;
                for (const auto& [o, kind] : values) {
                    known = known || o == option;
                }
                if (!known) {
                    values.emplace_back(option, valueCompletion(value));
                }
            }
        }
    }
    // Non-alphanumeric characters become '_' so that the name is a valid shell function name:
    // "orbedit-cli" gives "_orbedit_cli".
    std::string fn = "_" + name;
    for (char& c : fn) {
        if (!std::isalnum(static_cast<unsigned char>(c))) {
            c = '_';
        }
    }
    std::ostringstream s;
    s << "# bash completion for " << name << ", written by the build from `" << name << " --help`.\n"
      << fn << "() {\n"
      << "    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]}\n"
      << "    local commands=\"" << shellWords(names) << "\"\n"
      << "    local global=\"" << shellWords(global) << "\"\n"
      << "    local valued=\"";
    // The script's loop skips the word after any option in this list, so a value such as a file
    // name is not taken for the command.
    for (std::size_t i = 0; i < values.size(); ++i) {
        s << (i ? " " : "") << values[i].first;
    }
    s << "\"\n"
      << "    # The command is the first word that is neither an option nor an option's value.\n"
      << "    local command=\"\" i word\n"
      << "    for ((i = 1; i < COMP_CWORD; i++)); do\n"
      << "        word=${COMP_WORDS[i]}\n"
      << "        if [[ \" $valued \" == *\" $word \"* ]]; then\n"
      << "            ((i++))\n"
      << "        elif [[ $word != -* ]]; then\n"
      << "            command=$word\n"
      << "            break\n"
      << "        fi\n"
      << "    done\n"
      << "    case $prev in\n";
    // Writes one case arm per kind, in a fixed order, with its options joined by '|', and leaves
    // out kinds that no option uses. The "none" arm returns without setting COMPREPLY, so nothing
    // is offered for such a value.
    for (const std::string kind : {"words 1 2 3", "words channels data netconfig logo", "devices", "none", "files"}) {
        std::vector<std::string> options;
        for (const auto& [o, k] : values) {
            if (k == kind) {
                options.push_back(o);
            }
        }
        if (options.empty()) {
            continue;
        }
        std::string pattern;
        for (const std::string& o : options) {
            pattern += (pattern.empty() ? "" : "|") + o;
        }
        s << "    " << pattern << ")\n";
        if (kind.rfind("words ", 0) == 0) {
            // substr(6) drops the "words " prefix, leaving the word list for compgen -W.
            s << "        mapfile -t COMPREPLY < <(compgen -W \"" << kind.substr(6) << "\" -- \"$cur\")\n";
        } else if (kind == "devices") {
            // Globs on the word typed so far, or on /dev/tty when nothing is typed yet.
            s << "        mapfile -t COMPREPLY < <(compgen -G \"${cur:-/dev/tty}*\")\n";
        } else if (kind == "files") {
            s << "        compopt -o filenames 2>/dev/null\n"
              << "        mapfile -t COMPREPLY < <(compgen -f -- \"$cur\")\n";
        }
        s << "        return\n"
          << "        ;;\n";
    }
    s << "    esac\n"
      << "    if [[ -z $command ]]; then\n"
      << "        mapfile -t COMPREPLY < <(compgen -W \"$commands $global\" -- \"$cur\")\n"
      << "        return\n"
      << "    fi\n"
      << "    local options=\"\"\n"
      << "    case $command in\n";
    // One arm per command sets its options. Before any command is typed, the script offers the
    // commands together with the global options.
    for (std::size_t k = 0; k < names.size(); ++k) {
        s << "    " << names[k] << ") options=\"" << shellWords(optionsOf[k]) << "\" ;;\n";
    }
    s << "    esac\n"
      << "    if [[ $cur == -* ]]; then\n"
      << "        mapfile -t COMPREPLY < <(compgen -W \"$options $global\" -- \"$cur\")\n"
      << "    else\n"
      << "        compopt -o filenames 2>/dev/null\n"
      << "        mapfile -t COMPREPLY < <(compgen -f -- \"$cur\")\n"
      << "    fi\n"
      << "}\n"
      << "complete -F " << fn << " " << name << "\n";
    return writeFile(outPath, s.str()) ? 0 : 1;
}

} // namespace

// Takes exactly four arguments. A wrong call prints the usage and returns 2, while 1 from the
// writers means a read, parse or write failure.
int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 4 && args[0] == "man") {
        return writeMan(args[1], args[2], args[3]);
    }
    if (args.size() == 4 && args[0] == "completion") {
        return writeCompletion(args[1], args[2], args[3]);
    }
    std::cerr << "usage: orbedit-helpdoc man HELP TEMPLATE OUT\n"
                 "       orbedit-helpdoc completion HELP NAME OUT\n";
    return 2;
}
