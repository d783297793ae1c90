// UTF-8 as the ANSI code page (65001): text, settings and the shell's lists keep every character as it is.
#include "core/error.h"
#include "tests/platform_posix/posix_fixture.h"

namespace vk::test {
namespace {

class Utf8CodePage : public PosixDrivesTest {
  protected:
    static platform::posix::Config utf8_config(const std::filesystem::path& e, const std::filesystem::path& d) {
        auto config = config_for(e, d);
        config.code_page = platform::posix::kCodePageUtf8;
        return config;
    }
    platform::posix::PosixServices utf8_services{utf8_config(e, d)};
    platform::System utf8 = utf8_services.system();
};

constexpr const char* kMixed = "\"\u00C4\u03A9\u2603\U0001F600\"\r\n"; // Latin-1, Greek, BMP symbol, beyond the BMP

TEST_F(Utf8CodePage, TextIsTheUtf8BytesAsTheyAre) {
    utf8.files->write_text("t.txt", kMixed);
    EXPECT_EQ(bytes(e / "t.txt"), kMixed);
    EXPECT_EQ(utf8.files->read_text("t.txt", 64), kMixed);
    EXPECT_EQ(utf8.files->read_unicode_text("t.txt", 64), kMixed) << "no mark: ANSI, which is UTF-8 here";
    put(e / "bad.txt", "a\xFF\xC3");
    EXPECT_EQ(utf8.files->read_text("bad.txt", 64), "a\uFFFD\uFFFD") << "malformed bytes as the system reads them";
    // The same bytes under Windows-1252 are other characters.
    EXPECT_EQ(system.files->read_text("t.txt", 64),
              "\"\u00C3\u201E\u00CE\u00A9\u00E2\u02DC\u0192\u00F0\u0178\u02DC\u20AC\"\r\n");
}

TEST_F(Utf8CodePage, EveryScalarValueIsHeld) {
    const std::tuple<char32_t, bool, bool> cases[] = {
        // code point, held by 65001, held by 1252
        {U'a', true, true},
        {U'\u00E4', true, true},
        {U'\u20AC', true, true},
        {U'\u03A9', true, false},
        {U'\u65E5', true, false},
        {U'\U0001F600', true, false},
        {char32_t{0xD800}, false, false},
        {char32_t{0x110000}, false, false},
    };
    for (const auto& [cp, in_utf8, in_1252] : cases) {
        EXPECT_EQ(utf8.shell->ansi_holds(cp), in_utf8) << static_cast<unsigned>(cp);
        EXPECT_EQ(system.shell->ansi_holds(cp), in_1252) << static_cast<unsigned>(cp);
    }
}

TEST_F(Utf8CodePage, SettingsKeepEveryCharacterAndCutOnlyWholeOnes) {
    const std::string ini = "e:\\s.ini";
    utf8.profile->write_string("Stra\u00DFe", "Schl\u00FCssel", "\u2603\u03A9", ini);
    EXPECT_EQ(bytes(e / "s.ini"), "[Stra\u00DFe]\r\nSchl\u00FCssel=\u2603\u03A9\r\n");
    EXPECT_EQ(utf8.profile->get_string("STRA\u00DFE", "SCHL\u00DCSSEL", 256, ini), "\u2603\u03A9");
    // A buffer of 4 holds 3 bytes: the snowman; of 5, still only it, as half of the omega is no character.
    EXPECT_EQ(utf8.profile->get_string("Stra\u00DFe", "Schl\u00FCssel", 4, ini), "\u2603");
    EXPECT_EQ(utf8.profile->get_string("Stra\u00DFe", "Schl\u00FCssel", 5, ini), "\u2603");
    EXPECT_EQ(utf8.profile->get_string("Stra\u00DFe", "Schl\u00FCssel", 3, ini), "");
    utf8.profile->write_string("stra\u00DFe", "schl\u00FCssel", "neu", ini);
    EXPECT_EQ(bytes(e / "s.ini"), "[Stra\u00DFe]\r\nSchl\u00FCssel=neu\r\n") << "found without regard to case";
}

TEST_F(Utf8CodePage, TheShellsListKeepsNamesOutsideWindows1252) {
    // Under Windows-1252 the Greek name reaches the copy as "??.txt" and takes ab.txt along.
    put(e / "\u03A9\u03BC.txt", "greek");
    put(e / "ab.txt", "latin");
    EXPECT_EQ(utf8.shell->file_operation(0, 2, list({"e:\\\u03A9\u03BC.txt"}), list({"d:\\g"}), 0x50).code, 0);
    // One plain item: copied under the destination's name.
    EXPECT_EQ(bytes(d / "g"), "greek");
}

using Windows1252 = PosixDrivesTest;

TEST_F(Windows1252, SettingsNamesFoldAsTheCodePageHoldsTheirLetters) {
    const std::string ini = "e:\\s.ini";
    system.profile->write_string("\u00E9\u0161\u0153\u017E\u00FF", "k", "letters", ini);
    system.profile->write_string("\u00F7", "k", "division", ini);
    EXPECT_EQ(system.profile->get_string("\u00C9\u0160\u0152\u017D\u0178", "K", 256, ini), "letters");
    EXPECT_EQ(system.profile->get_string("\u00D7", "k", 256, ini), "")
        << "no letter: the multiplication sign is another";
}

TEST(CodePage, OnlyTheTwoThisBuildKnows) {
    platform::posix::Config config;
    config.drives = {{'c', "/"}};
    config.working_directory = "c:\\";
    config.code_page = 932;
    EXPECT_THROW(platform::posix::PosixServices{config}, Error);
}

} // namespace
} // namespace vk::test
