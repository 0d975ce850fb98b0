#pragma once

#include <string>
#include <vector>

namespace orbedit::helpdoc {

// A program's --help text as the build reads it to write the manual page and the shell completion:
//
//   Usage: NAME ...                       the usage line
//   free text                             description paragraphs (optional)
//   Commands:                             a section: a title alone on its line, ending with ':'
//     term                 description    entries: the term indented by two spaces, the description in a
//     term continued                      column of its own; lines indented less than that column continue
//                          more text      the term, lines at the column continue the description
//   Exit status: text                     a trailing paragraph "Title: text" becomes a section of its own
struct HelpEntry {
    std::string term;
    std::string text;
};

struct HelpSection {
    std::string title;
    std::vector<HelpEntry> entries;
    std::string text; // a section given as one paragraph ("Exit status: ...")
};

struct HelpText {
    std::string usage; // after "Usage: "
    std::vector<std::string> description;
    std::vector<HelpSection> sections;

    static HelpText parse(const std::string& help);
    // The section of that title (case-insensitive), or nullptr.
    const HelpSection* section(const std::string& title) const;
};

// Words of a term or description that are options: "-o", "--model", "--no-tv" (surrounding brackets, quotes and
// punctuation stripped).
std::vector<std::string> optionsIn(const std::string& text);

} // namespace orbedit::helpdoc
