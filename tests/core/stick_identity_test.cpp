// The stick identity file and case folding of names.
#include "core/stick_identity.h"
#include "core/text.h"
#include <gtest/gtest.h>

using namespace vk;

TEST(StickIdentity, ReadsBackWhatItMadeAndNothingElse) {
    const auto made = stick_identity::make(
        std::string("\x00\x01\xAB\xFF\x10\x20\x30\x40\x50\x60\x70\x80\x90\xA0\xB0\xC0", 16), 0x1A2B3C4D);
    EXPECT_EQ(made.id, "0001ABFF102030405060708090A0B0C0");
    const std::string text = stick_identity::write(made);
    EXPECT_EQ(stick_identity::read(text), made);
    EXPECT_NE(text.find("Serial=1A2B-3C4D\r\n"), std::string::npos);
    const auto replaced = [&](std::string_view from, std::string_view to) {
        std::string t = text;
        return t.replace(t.find(from), from.size(), to);
    };
    for (const std::string& bad :
         {std::string(), replaced("Identity=00", "Identity=0"), replaced("Identity=00", "Identity=0g"),
          replaced("Identity=00", "Identity=0a"), replaced("Serial=1A2B-", "Serial=1A2B"),
          replaced("Serial=", "Other=1\r\nSerial="), text + "Identity=0001ABFF102030405060708090A0B0C0\r\n"})
        EXPECT_FALSE(stick_identity::read(bad)) << bad;
}

TEST(TextFolding, NamesThatDifferOnlyInCase) {
    struct Case {
        const char* a;
        const char* b;
        bool same;
    };
    const Case cases[] = {
        {"Report.TXT", "report.txt", true},
        {"\xC3\x84rger", "\xC3\xA4rger", true}, // Ärger, ärger
        {"\xC5\x81\xC3\x93"
         "DZ",
         "\xC5\x82\xC3\xB3"
         "dz",
         true},                                         // ŁÓDZ, łódz
        {"\xD0\x9F\xD0\xB8", "\xD0\xBF\xD0\x98", true}, // Пи, пИ
        {"\xCE\xA3", "\xCF\x82", true},                 // Σ, final ς
        {"\xC3\xBF", "\xC5\xB8", true},                 // ÿ, Ÿ
        {"a\xC3\x97", "a\xC3\xB7", false},              // × and ÷ are no letters
        {"file1", "file2", false},
        {"\xC3\xA4", "a", false},
        {"\xFF", "\xC3\xBF", false}, // a stray byte is not the letter it would be in Latin-1
    };
    for (const Case& c : cases)
        EXPECT_EQ(text::folded_name(c.a) == text::folded_name(c.b), c.same) << c.a << " / " << c.b;
}
