// The real Win32 services with UTF-8 as the ANSI code page: every character reaches the "A" entry points as it is.
#include "platform/system.h"
#include "platform/win32/ansi.h"
#include "tests/support/scratch.h"
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <windows.h>

namespace vk {
namespace {

namespace fs = std::filesystem;

std::string bytes_of(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

constexpr const char* kMixed = "\u00C4\u03A9\u2603\U0001F600"; // Latin-1, Greek, BMP symbol, beyond the BMP

class Utf8AnsiCodePage : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_EQ(GetACP(), static_cast<UINT>(CP_UTF8)) << "the manifest's activeCodePage"; }
    test::ScratchDir dir;
    std::unique_ptr<platform::SystemServices> services = platform::make_system_services();
    platform::System sys = services->system();
};

TEST_F(Utf8AnsiCodePage, EveryScalarValueIsHeld) {
    const std::pair<char32_t, bool> cases[] = {
        {U'a', true},          {U'\u00E4', true},         {U'\u03A9', true},           {U'\u65E5', true},
        {U'\U0001F600', true}, {char32_t{0xD800}, false}, {char32_t{0x110000}, false},
    };
    for (const auto& [cp, held] : cases)
        EXPECT_EQ(sys.shell->ansi_holds(cp), held) << static_cast<unsigned>(cp);
}

TEST_F(Utf8AnsiCodePage, TextNamesAndSettingsKeepEveryCharacter) {
    const std::string name = dir.path(std::string(kMixed) + ".txt");
    const std::string text = std::string("\"") + kMixed + "\"\r\n";
    sys.files->write_text(name, text);
    const fs::path on_disk =
        dir.native() / fs::path(std::u8string(reinterpret_cast<const char8_t*>(kMixed))).concat(".txt");
    ASSERT_TRUE(fs::exists(on_disk)) << "the name went through the wrong code page";
    EXPECT_EQ(bytes_of(on_disk), text);
    EXPECT_EQ(sys.files->read_text(name, 64), text);
    EXPECT_EQ(sys.files->read_unicode_text(name, 64), text) << "no mark: ANSI, which is UTF-8 here";

    const std::string ini = dir.path("s.ini");
    sys.profile->write_string("S", "K", kMixed, ini);
    EXPECT_EQ(sys.profile->get_string("S", "K", 256, ini), kMixed);
}

} // namespace
} // namespace vk
