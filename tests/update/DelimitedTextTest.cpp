// The table text loader: separator detection, quoting, code 11, lines.
#include "update/DelimitedText.h"

#include <gtest/gtest.h>

#include <random>

using namespace orbedit;
using update::DelimitedText;

namespace {

using Fields = std::vector<std::string>;

struct SeparatorCase {
    const char* first;
    const char* second;
    char expected; // 0: none
};

TEST(DelimitedText, TheSeparatorIsPickedFromTheFirstTwoLines) {
    const SeparatorCase cases[] = {
        // Equally frequent in both lines.
        {"a;b;c", "d;e;f", ';'},
        {"a\tb\tc", "d\te\tf", '\t'},
        // The most frequent equal candidate wins over a less frequent one, the earlier one on a tie.
        {"a,b;c;d", "e,f;g;h", ';'},
        {"a,b;c", "d,e;f", ','},
        // Odd runs count once, even runs not at all: "--" does not vote for '-', "---" votes once.
        {"a--b;c", "d;e-f", ';'},
        {"a---b", "d-e", '-'},
        {"a---b|c", "d-e|f", '|'},
        // No equal odd-run count: every occurrence counts ("a--b" has two '-' as "c-d-e" has).
        {"a--b", "c-d-e", '-'},
        // Nothing equal: the candidate occurring most often in either line.
        {"a,b,c,d", "e,f;g;h", ','},
        {"a;b;c", "", ';'},
        {"x#y#z&w", "", '#'},
        {"x&y&z#w", "", '&'},
        {"plain text", "more text", 0},
    };
    for (const SeparatorCase& c : cases) {
        const std::optional<char> got = DelimitedText::detectSeparator(c.first, c.second);
        EXPECT_EQ(got.value_or(0), c.expected) << c.first << " / " << c.second;
    }
}

TEST(DelimitedText, QuotesDoubledQuotesAndCode11) {
    struct Case {
        const char* line;
        Fields expected;
    };
    const Case cases[] = {
        {"a;b;c", {"a", "b", "c"}},
        {"a;;c;", {"a", "", "c", ""}},
        {"\"a;b\";c", {"a;b", "c"}},
        {"\"say \"\"hi\"\"\";x", {"say \"hi\"", "x"}},
        {"\"quoted\"dropped;x", {"quoted", "x"}},
        {"ab\"c;d\"\"e", {"abc", "d\"e"}},
        {"\"open;to the end", {"open;to the end"}},
        {"a\x0B"
         "b;c",
         {"a\r\nb", "c"}},
        {"\"a\x0B"
         "b\";c",
         {"a\r\nb", "c"}},
        {" \"not quoted\" ;x", {" not quoted ", "x"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DelimitedText::splitLine(c.line, ';'), c.expected) << c.line;
    }
    EXPECT_EQ(DelimitedText::splitLine("a;b\"c", std::nullopt), Fields{"a;bc"});
}

TEST(DelimitedText, EveryLineIsARowAndSemicolonsAndTabsLoadAlike) {
    const std::optional<update::U2cTable> semi = DelimitedText::parse("h1;h2;h3\r\n1;\"x;y\";3\r\n\r\nlast;;\n");
    const std::optional<update::U2cTable> tabs = DelimitedText::parse("h1\th2\th3\n1\tx;y\t3\n\nlast\t\t");
    ASSERT_TRUE(semi && tabs);
    EXPECT_EQ(*semi, *tabs);
    ASSERT_EQ(semi->rowCount(), 4u);
    EXPECT_EQ(semi->cell(1, 1), "x;y");
    EXPECT_EQ(semi->fieldCount(2), 0u);
    EXPECT_EQ(semi->fieldCount(3), 1u) << "empty fields at the end of a row are not kept";
    EXPECT_EQ(semi->cell(3, 1), "");
    EXPECT_EQ(semi->cell(3, 7), "");
    EXPECT_EQ(semi->columnCount(), 3u);

    const std::optional<update::U2cTable> cr = DelimitedText::parse("a,b\rc,d\r");
    ASSERT_TRUE(cr);
    EXPECT_EQ(cr->rowCount(), 2u);
    EXPECT_EQ(cr->cell(1, 1), "d");
    EXPECT_FALSE(DelimitedText::parse(""));
}

TEST(DelimitedText, ZeroBytesArePlainAndTheEntryBoundIsExact) {
    using namespace std::string_literals;
    struct Case {
        std::string text;
        std::vector<Fields> rows;
    };
    const Case cases[] = {
        {"a\0b;c"s, {{"a\0b"s, "c"}}},
        {"\0"s, {{"\0"s}}},
        {"a;b\0"s, {{"a", "b\0"s}}},
        // No separator in the first two lines: every line is one field.
        {"\0\n\n;\0\r\n;"s, {{"\0"s}, {}, {";\0"s}, {";"}}},
        {"x;\0\"q\";\0"s, {{"x", "\0q"s, "\0"s}}},
    };
    for (const Case& c : cases) {
        const std::optional<update::U2cTable> t = DelimitedText::parse(c.text);
        ASSERT_TRUE(t);
        ASSERT_EQ(t->rowCount(), c.rows.size()) << c.text;
        for (std::size_t r = 0; r < c.rows.size(); ++r) {
            Fields got;
            for (std::size_t f = 0; f < t->fieldCount(r); ++f) {
                got.emplace_back(t->cell(r, f));
            }
            EXPECT_EQ(got, c.rows[r]) << c.text << " row " << r;
        }
    }

    // Every row and every kept cell counts ("a;b" and a row of kMax - 5 separators and "x" make exactly kMax);
    // empty cells at the end of a row do not.
    constexpr std::size_t kMax = update::U2cTable::kMaxEntries;
    const auto tooLarge = [](const std::string& text) {
        bool refused = false;
        const bool loaded = DelimitedText::parse(text, &refused).has_value();
        EXPECT_NE(loaded, refused);
        return refused;
    };
    EXPECT_FALSE(tooLarge(std::string(kMax, '\n')));
    EXPECT_TRUE(tooLarge(std::string(kMax + 1, '\n')));
    EXPECT_FALSE(tooLarge("a;b\n" + std::string(kMax - 5, ';') + "x"));
    EXPECT_TRUE(tooLarge("a;b\n" + std::string(kMax - 4, ';') + "x"));
    EXPECT_FALSE(tooLarge("a;b\n" + std::string(kMax - 5, ';') + "\"x"));
    EXPECT_TRUE(tooLarge("a;b\n" + std::string(kMax - 4, ';') + "\"x"));
    EXPECT_FALSE(tooLarge("a;b\n" + std::string(kMax + 5, ';')));
}

// The table is what reading the text line by line gives, whatever stands where: long texts of short fields with
// quotes, code 11, zero bytes, high bytes and every kind of line break at every place, also across the blocks the
// scan reads at once and in the short tail after the last of them.
TEST(DelimitedText, TheTableIsTheTextReadLineByLine) {
    std::mt19937 random(20261214);
    using namespace std::string_literals;
    const std::string anything = "abcXYZ019 ;;;;,,\t\"\x0B\r\n\n\n\xE9\xFF\0"s;
    const std::string plain = "abc019;;;;\n\r"s;
    for (int round = 0; round < 3000; ++round) {
        // Mostly plain fields, now and then anything.
        const std::string& alphabet = round % 4 == 0 ? anything : plain;
        std::string text(random() % 700, 'a');
        for (char& c : text) {
            c = alphabet[random() % alphabet.size()];
        }
        std::vector<std::string> lines;
        DelimitedText::forEachLine(text, [&](std::string_view l) { lines.emplace_back(l); });
        if (lines.empty()) {
            EXPECT_FALSE(DelimitedText::parse(text));
            continue;
        }
        const std::optional<char> separator =
            DelimitedText::detectSeparator(lines[0], lines.size() > 1 ? lines[1] : std::string());
        const std::optional<update::U2cTable> table = DelimitedText::parse(text);
        ASSERT_TRUE(table);
        ASSERT_EQ(table->rowCount(), lines.size()) << round;
        for (std::size_t r = 0; r < lines.size(); ++r) {
            Fields expected = lines[r].empty() ? Fields{} : DelimitedText::splitLine(lines[r], separator);
            while (!expected.empty() && expected.back().empty()) {
                expected.pop_back();
            }
            Fields got;
            for (std::size_t f = 0; f < table->fieldCount(r); ++f) {
                got.emplace_back(table->cell(r, f));
            }
            ASSERT_EQ(got, expected) << "round " << round << " row " << r;
        }
    }
}

} // namespace
