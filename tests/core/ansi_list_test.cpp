// The backup's from-list through the ANSI entry point: what a "?" pattern may and surely matches, and which
// items name every root entry to copy exactly once.
#include "core/ansi_list.h"
#include "core/utf8.h"
#include <gtest/gtest.h>

namespace al = vk::ansi_list;

namespace {

// Windows-1252 holds ASCII and Latin-1 (the 0x80 row aside, which these cases do not need).
bool cp1252(char32_t cp) {
    return cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF);
}

// UTF-8 as the ANSI code page holds every character.
bool utf8_code_page(char32_t) {
    return true;
}

} // namespace

TEST(AnsiList, WhatAPatternMayAndSurelyMatches) {
    struct Case {
        const char* pattern;
        const char* name;
        bool may, surely;
    };
    const Case cases[] = {
        {"?????.txt", "\xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1.txt", true, true}, // the Greek name it stands for
        {"?????.txt", "NOTES.TXT", true, true},                                    // case does not count
        {"?????.txt", "ab.txt", true, false}, // Windows lets "?" before "." match nothing; others do not
        {"?????.txt", "abcdef.txt", false, false},
        {"?????.txt", "abcde.doc", false, false},
        {"??", "a", true, false}, // at the end as well
        {"??", "", true, false},
        {"??", "abc", false, false},
        {"a??b", "ab", false, false},  // in the middle "?" takes exactly one character
        {"a??b", "a.xb", true, false}, // Windows' "?" never takes a "."
        {"?E0F~1.TXT", "4E0F~1.TXT", true, true},
        {"?E0F~1.TXT", "4E0F~1.TX", false, false},
        {"x.?", "x", true, false},                     // a "." before a wildcard may match nothing
        {"?\xC3\xA9", "\xC3\xA9\xC3\x89", true, true}, // Latin-1 folds like ASCII
        {"?i", "a\xC4\xB1", true, false},              // letters may meet any non-ASCII letter (dotless i folds onto I)
        {"?1", "a\xC2\xB9", false, false},             // a digit only meets itself
        {"??", "\xF0\x9F\x98\x80", true, true},        // beyond the BMP a character is two units
        {"?", "\xF0\x9F\x98\x80", false, false},
    };
    for (const Case& c : cases) {
        const auto p = vk::utf8::to_utf16(c.pattern), n = vk::utf8::to_utf16(c.name);
        EXPECT_EQ(al::may_match(p, n), c.may) << c.pattern << " / " << c.name;
        EXPECT_EQ(al::surely_matches(p, n), c.surely) << c.pattern << " / " << c.name;
        if (c.surely) {
            EXPECT_TRUE(al::may_match(p, n)) << "sure but not possible: " << c.pattern << " / " << c.name;
        }
    }
}

TEST(AnsiList, ItemsNameEveryCopiedEntryOnce) {
    const std::string greek = "\xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1.txt"; // five Greek letters
    const std::string japan = "\xE6\x97\xA5\xE6\x9C\xAC";                     // two Japanese characters
    const std::string other_greek = "\xCE\xA8\xCE\xA8\xCE\xA8\xCE\xA8\xCE\xA8.txt";
    struct Case {
        const char* what;
        std::vector<al::RootEntry> root;
        std::vector<std::string> items; // empty: no list exists
        std::string unlistable = {};
    };
    const Case cases[] = {
        {"plain names stay plain, left-out entries stay out",
         {{"a.txt", ""},
          {"\xC3\x9C"
           "bersicht",
           ""},
          {"System Volume Information", "SYSTEM~1", false}},
         {"a.txt", "\xC3\x9C"
                   "bersicht"}},
        {"a name outside the code page becomes its pattern",
         {{greek, ""}, {"readme.txt", ""}},
         {"?????.txt", "readme.txt"}},
        {"a pattern that surely takes a plain entry too names it for both",
         {{greek, ""}, {"notes.txt", ""}},
         {"?????.txt"}},
        {"two names with one pattern: one item", {{greek, ""}, {other_greek, ""}}, {"?????.txt"}},
        {"a shorter name the pattern may take: the short name's pattern instead",
         {{greek, "4E0F~1.TXT"}, {"ab.txt", ""}},
         {"?E0F~1.TXT", "ab.txt"}},
        {"the pattern would take a left-out entry: the short name's",
         {{japan, "A5E6~1"}, {"$R", "", false}},
         {"?5E6~1"}},
        {"no short name and an entry in the way: no list", {{greek, ""}, {"ab.txt", ""}}, {}, greek},
        {"the pattern may take the backups on the stick", {{"\xCE\xA9", ""}, {"+Vemokeep", "", false}}, {"?"}},
        {"both patterns would take a left-out entry: no list",
         {{japan, "VEMOKE~1"}, {"$R", "XEMOKE~1", false}},
         {},
         japan},
    };
    for (const Case& c : cases) {
        const al::Choice choice = al::choose_items(c.root, cp1252);
        EXPECT_EQ(choice.items, c.items) << c.what;
        EXPECT_EQ(choice.unlistable, c.unlistable) << c.what;
        // With UTF-8 as the code page every name goes as it is, and a list always exists.
        std::vector<std::string> as_they_are;
        for (const al::RootEntry& entry : c.root)
            if (entry.copied)
                as_they_are.push_back(entry.name);
        const al::Choice utf8 = al::choose_items(c.root, utf8_code_page);
        EXPECT_EQ(utf8.items, as_they_are) << "UTF-8: " << c.what;
        EXPECT_EQ(utf8.unlistable, "") << "UTF-8: " << c.what;
    }
}

TEST(AnsiList, WhetherTheCodePageHoldsAName) {
    struct Case {
        const char* name;
        bool in_1252, in_utf8;
    };
    const Case cases[] = {
        {"", true, true},
        {"Sub\\b.txt", true, true},
        {"\xC3\x9C"
         "bersicht\\caf\xC3\xA9",
         true, true},                                              // Latin-1
        {"\xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1", false, true}, // Greek
        {"a\\\xF0\x9F\x98\x80.txt", false, true},                  // beyond the BMP
        {"a\xC3", false, false},                                   // cut short: no UTF-8
        {"\xED\xA0\x80", false, false},                            // an encoded surrogate
    };
    for (const Case& c : cases) {
        EXPECT_EQ(al::holds_name(c.name, cp1252), c.in_1252) << c.name;
        EXPECT_EQ(al::holds_name(c.name, utf8_code_page), c.in_utf8) << c.name;
    }
}
