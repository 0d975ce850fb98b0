/*
 * Tests the free text helpers behind the lists and grids: CA system names with a numeric fallback,
 * FEC names, satellite position text, the transponder key and column text, channel notes, and the
 * Windows-1252 letter test together with trimming and ASCII-only upper-casing. Each helper is
 * called directly on records built in place, with no database or view model.
 */
#include "views/ViewTexts.h"

#include <gtest/gtest.h>

using namespace orbedit;
using namespace orbedit::views;

TEST(ViewTexts, CaSystemNamesAndUnknownCodes) {
    const std::pair<int, const char*> cases[] = {
        {1, "Mediaguard"},   {5, "Viaccess"},      {6, "Irdeto"},      {9, "NDS"},          {11, "Conax"},
        {13, "CryptoWorks"}, {14, "PowerVu"},      {23, "beta crypt"}, {24, "Nagravision"}, {38, "BISS"},
        {74, "SHL Crypt"},   {254, "TPS Crypt 2"}, {2, "CaID 2"},      {255, "CaID 255"},
    };
    // Codes without a name, such as 2 and 255, fall back to "CaID " followed by the number.
    for (const auto& [code, name] : cases) {
        EXPECT_EQ(caSystemName(code), name) << code;
    }
}

TEST(ViewTexts, FecNames) {
    // FEC values 6 and 7 both read Auto.
    const char* const expected[] = {"None", "1/2", "2/3", "3/4", "5/6", "7/8", "Auto", "Auto"};
    for (int f = 0; f < 8; ++f) {
        EXPECT_EQ(fecName(f), expected[f]) << f;
    }
}

TEST(ViewTexts, PositionAndTransponderKey) {
    core::SatelliteRecord sat = core::SatelliteRecord::freeSlot();
    sat.setPosition(192);
    sat.setDirection(2);
    // Position 192 reads 19.2; direction 2 gives E, 1 gives W and 0 no letter, with the two blanks
    // kept.
    EXPECT_EQ(PositionText(sat), "19.2  E");
    sat.setPosition(50);
    sat.setDirection(1);
    EXPECT_EQ(PositionText(sat), "5.0  W");
    sat.setDirection(0);
    EXPECT_EQ(PositionText(sat), "5.0  ");

    core::TransponderRecord tp;
    tp.setFrequency(11778500);
    tp.setPolarization(1);
    tp.setSymbolRate(27500);
    tp.setFec(3);
    // 11778500 kHz shows as 11778, so the fraction is dropped; the key leaves out the FEC, which
    // the column text appends after the symbol rate.
    EXPECT_EQ(TransponderKey(tp), "11778 V 27500");
    EXPECT_EQ(transponderColumnText(tp), "11778 - V 27500 3/4");
    tp.setPolarization(0);
    EXPECT_EQ(TransponderKey(tp), "11778 H 27500");
}

TEST(ViewTexts, ChannelNotesMarksTypeScramblingLockAndFavourites) {
    struct Case {
        int type;
        bool scrambled;
        bool locked;
        std::array<bool, 5> favs;
        const char* notes;
    };
    // Type 0 reads as TV like type 1; each set favourite shows as [F n] counting from 1, so flags
    // 1 and 3 give [F1][F3].
    const Case cases[] = {
        {1, false, false, {}, "(TV)    UnLock "},
        {0, false, false, {}, "(TV)    UnLock "},
        {2, true, false, {true, false, true, false, false}, "(RA) $  UnLock [F1][F3]"},
        {3, false, true, {false, false, false, false, true}, "(DAT)    Lock   [F5]"},
    };
    for (const Case& c : cases) {
        core::ServiceRecord s = core::ServiceRecord::emptySlot();
        s.setServiceType(static_cast<std::uint8_t>(c.type));
        s.setScrambled(c.scrambled);
        s.setLocked(c.locked);
        EXPECT_EQ(channelNotes(s, c.favs), c.notes) << c.type;
    }
}

TEST(ViewTexts, LettersOfWindows1252) {
    EXPECT_TRUE(startsWithLetter("abc"));
    EXPECT_TRUE(startsWithLetter("\xC9toile")); // É
    EXPECT_FALSE(startsWithLetter("1TV"));
    EXPECT_FALSE(startsWithLetter(""));
    EXPECT_FALSE(startsWithLetter("\xD7x")); // ×
    EXPECT_EQ(trimBlanks("  a b \t"), "a b");
    // Only ASCII letters are upper-cased; 0xE9 stays as it is.
    EXPECT_EQ(upperAscii("fr\xE9"), "FR\xE9");
}
