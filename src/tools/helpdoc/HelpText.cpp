/*
 * Turns --help text into a usage string, description paragraphs and sections. parse trims trailing
 * spaces and carriage returns, takes an optional leading "Usage: " line, then walks the lines. A
 * title line ending in ':' gathers the blank and indented lines after it into a body, and
 * parseSection splits that body into entries using the column found by descriptionColumn. A
 * "Title: text" line opening a paragraph becomes a section of its own, and other lines build
 * paragraphs that blank lines separate. optionsIn scans words for option tokens.
 */
#include "HelpText.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <sstream>

namespace orbedit::helpdoc {

namespace {

// A blank or all-space line gets its full length, so callers test in >= size to detect it.
std::size_t indentOf(const std::string& line) {
    const std::size_t first = line.find_first_not_of(' ');
    return first == std::string::npos ? line.size() : first;
}

std::string trim(const std::string& s) {
    const std::size_t b = s.find_first_not_of(' ');
    if (b == std::string::npos) {
        return {};
    }
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

void appendWords(std::string& to, const std::string& more) {
    const std::string t = trim(more);
    if (t.empty()) {
        return;
    }
    if (!to.empty()) {
        to += ' ';
    }
    to += t;
}

// "Commands:" and "Exit status:" qualify. A title holding a digit, dash or other punctuation does
// not.
bool isSectionTitle(const std::string& line) {
    if (line.empty() || line.back() != ':' || !std::isupper(static_cast<unsigned char>(line[0]))) {
        return false;
    }
    return std::all_of(line.begin(), line.end() - 1,
                       [](char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == ' '; });
}

// "Exit status: 0 on success ..." : a short capitalised title, a colon, then text on the same line.
bool splitTitledParagraph(const std::string& line, std::string& title, std::string& text) {
    // Only the first ": " is considered. The head must be letters and spaces with at most two
    // spaces, i.e. up to three words, so ordinary sentences containing a colon are rejected.
    const std::size_t colon = line.find(": ");
    if (colon == std::string::npos || colon == 0 || !std::isupper(static_cast<unsigned char>(line[0]))) {
        return false;
    }
    const std::string head = line.substr(0, colon);
    if (std::count(head.begin(), head.end(), ' ') > 2 || !std::all_of(head.begin(), head.end(), [](char c) {
            return std::isalpha(static_cast<unsigned char>(c)) || c == ' ';
        })) {
        return false;
    }
    title = head;
    text = line.substr(colon + 2);
    return true;
}

// The column where descriptions start in a section: the most frequent indentation of its continuation lines,
// or 0 when it has none (each entry is then split at its first run of two spaces).
std::size_t descriptionColumn(const std::vector<std::string>& lines) {
    // Entry lines at indent 2 and blank lines are not counted. Ties go to the smaller indentation,
    // because the map iterates in ascending order and only a strictly greater count replaces the
    // best.
    std::map<std::size_t, int> counts;
    for (const std::string& l : lines) {
        const std::size_t in = indentOf(l);
        if (in > 2 && in < l.size()) {
            ++counts[in];
        }
    }
    std::size_t best = 0;
    int bestCount = 0;
    for (const auto& [in, n] : counts) {
        if (n > bestCount) {
            best = in;
            bestCount = n;
        }
    }
    return best;
}

HelpSection parseSection(const std::string& title, const std::vector<std::string>& lines) {
    HelpSection s{title, {}, {}};
    const std::size_t col = descriptionColumn(lines);
    for (const std::string& line : lines) {
        const std::size_t in = indentOf(line);
        if (in >= line.size()) {
            continue;
        }
        if (in == 2) {
            HelpEntry e;
            std::size_t split = std::string::npos;
            // Splits at the column only when the term stops before it: a space just before col and
            // text at col. It also needs either a second space (a real gap) or a capitalised word
            // starting there, which covers a term padded to col - 1. Example: col 24 with "  -o
            // FILE" padded by spaces to column 24 splits at 24.
            if (col > 2 && line.size() > col && line[col - 1] == ' ' && line[col] != ' ' &&
                (line[col - 2] == ' ' ||
                 (std::isupper(static_cast<unsigned char>(line[col])) && col + 1 < line.size() &&
                  std::islower(static_cast<unsigned char>(line[col + 1]))))) {
                split = col;
            } else if (col == 0) {
                const std::size_t gap = line.find("  ", 2);
                if (gap != std::string::npos) {
                    split = gap;
                }
            }
            e.term = trim(line.substr(2, split == std::string::npos ? std::string::npos : split - 2));
            if (split != std::string::npos) {
                e.text = trim(line.substr(split));
            }
            s.entries.push_back(e);
        } else if (!s.entries.empty()) {
            HelpEntry& e = s.entries.back();
            // With a column, a line indented less than it continues the term while the entry has
            // no description yet. Every other line continues the description, including all lines
            // when col is 0.
            appendWords(col > 0 && in < col && e.text.empty() ? e.term : e.text, line);
        } else {
            // Indented lines before the first entry form the section's own paragraph text.
            appendWords(s.text, line);
        }
    }
    return s;
}

} // namespace

HelpText HelpText::parse(const std::string& help) {
    HelpText h;
    std::vector<std::string> lines;
    std::istringstream in(help);
    for (std::string line; std::getline(in, line);) {
        while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) {
            line.pop_back();
        }
        lines.push_back(line);
    }
    std::size_t i = 0;
    const std::string usage = "Usage: ";
    // Only the very first line may be the usage line; rfind with position 0 is a prefix test.
    if (i < lines.size() && lines[i].rfind(usage, 0) == 0) {
        h.usage = lines[i++].substr(usage.size());
    }
    std::string paragraph;
    const auto endParagraph = [&] {
        if (!paragraph.empty()) {
            h.description.push_back(paragraph);
            paragraph.clear();
        }
    };
    while (i < lines.size()) {
        const std::string& line = lines[i];
        std::string title;
        std::string text;
        if (isSectionTitle(line)) {
            endParagraph();
            std::vector<std::string> body;
            // The body takes blank lines and indented lines, and the first unindented non-empty
            // line ends it. parseSection skips the blank ones.
            for (++i; i < lines.size() && (lines[i].empty() || indentOf(lines[i]) > 0); ++i) {
                body.push_back(lines[i]);
            }
            h.sections.push_back(parseSection(line.substr(0, line.size() - 1), body));
            continue;
        }
        if (line.empty()) {
            endParagraph();
        } else if (paragraph.empty() && splitTitledParagraph(line, title, text)) {
            HelpSection s{title, {}, text};
            for (++i; i < lines.size() && !lines[i].empty() && !isSectionTitle(lines[i]); ++i) {
                appendWords(s.text, lines[i]);
            }
            h.sections.push_back(s);
            continue;
        } else {
            appendWords(paragraph, line);
        }
        ++i;
    }
    endParagraph();
    return h;
}

// Returns the first match. The pointer points into sections and stays valid only while that vector
// is unchanged.
const HelpSection* HelpText::section(const std::string& title) const {
    const auto lower = [](std::string s) {
        std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
        return s;
    };
    for (const HelpSection& s : sections) {
        if (lower(s.title) == lower(title)) {
            return &s;
        }
    }
    return nullptr;
}

// A word counts only if a dash is its first character after any leading [ ( " '. The option is the
// dashes plus the letters, digits and dashes after them. Rejected: more than two dashes, no letter
// right after the dashes, a single dash with more than one letter, or a trailing dash.
// "[--model=N]" gives "--model", "-abc" and "--" give nothing, and repeats are kept once in
// first-seen order.
std::vector<std::string> optionsIn(const std::string& text) {
    std::vector<std::string> found;
    std::istringstream words(text);
    for (std::string w; words >> w;) {
        const std::size_t b = w.find('-');
        if (b == std::string::npos || w.find_first_not_of("[(\"'", 0) != b) {
            continue;
        }
        std::size_t e = b;
        while (e < w.size() && w[e] == '-') {
            ++e;
        }
        const std::size_t dashes = e - b;
        while (e < w.size() && (std::isalnum(static_cast<unsigned char>(w[e])) || w[e] == '-')) {
            ++e;
        }
        const std::string option = w.substr(b, e - b);
        if (dashes > 2 || option.size() <= dashes || !std::isalpha(static_cast<unsigned char>(option[dashes])) ||
            (dashes == 1 && option.size() != 2) || option.back() == '-') {
            continue;
        }
        if (std::find(found.begin(), found.end(), option) == found.end()) {
            found.push_back(option);
        }
    }
    return found;
}

} // namespace orbedit::helpdoc
