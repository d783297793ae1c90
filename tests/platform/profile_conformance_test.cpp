// The profile-string functions as the settings file uses them, against whatever services this build has.
#include "platform/system.h"
#include "tests/support/scratch.h"
#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>

namespace vk {
namespace {

class ProfileConformance : public ::testing::Test {
  protected:
    std::string bytes(const std::string& name = "a.ini") const {
        std::ifstream in(dir.native() / name, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    void put(std::string_view content, const std::string& name = "a.ini") const {
        std::ofstream(dir.native() / name, std::ios::binary) << content;
    }
    std::string get(std::string_view section, std::string_view key, std::size_t capacity = 256) {
        return profile.get_string(section, key, capacity, ini);
    }

    test::ScratchDir dir;
    std::unique_ptr<platform::SystemServices> services = platform::make_system_services();
    platform::Profile& profile = *services->system().profile;
    std::string ini = dir.path("a.ini");
};

struct WriteCase {
    const char* name;
    std::optional<std::string> before; // no file when empty
    const char* section;
    const char* key;
    const char* value;
    std::string after;
};

TEST_F(ProfileConformance, WritesOnlyWhatItMustAndKeepsTheRestByteForByte) {
    const std::string two = "[S]\r\nK=V\r\n[T]\r\nX=1\r\n";
    const std::string three = "[S]\r\nK=V\r\nK2=W\r\n[T]\r\nX=1\r\n";
    const WriteCase cases[] = {
        {"new file", std::nullopt, "S", "K", "V", "[S]\r\nK=V\r\n"},
        {"empty file", "", "S", "K", "V", "[S]\r\nK=V\r\n"},
        {"section appended", "[S]\r\nK=V\r\n", "T", "X", "1", two},
        {"key at the end of its section", two, "S", "K2", "W", three},
        {"replaced in place", three, "S", "K", "VVV", "[S]\r\nK=VVV\r\nK2=W\r\n[T]\r\nX=1\r\n"},
        {"names without case, stored spelling kept", three, "t", "x", "-1", "[S]\r\nK=V\r\nK2=W\r\n[T]\r\nX=-1\r\n"},
        {"key after a last line without line end", "[S]\r\nK=V", "S", "K2", "W", "[S]\r\nK=V\r\nK2=W\r\n"},
        {"section after a last line without line end", "[S]\r\nK=V", "T", "K", "W", "[S]\r\nK=V\r\n[T]\r\nK=W\r\n"},
        {"byte-order mark kept", "\xEF\xBB\xBF[S]\r\nK=V\r\n", "S", "K", "W", "\xEF\xBB\xBF[S]\r\nK=W\r\n"},
        {"the program's own file", "[Hauptform]\r\nDrive1=2\r\n[frmLanguages]\r\nOption2=0\r\nOption1=-1\r\n",
         "Hauptform", "Drive1", "1", "[Hauptform]\r\nDrive1=1\r\n[frmLanguages]\r\nOption2=0\r\nOption1=-1\r\n"},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(dir.native() / "a.ini");
        if (c.before)
            put(*c.before);
        profile.write_string(c.section, c.key, c.value, ini);
        EXPECT_EQ(bytes(), c.after);
    }
}

TEST_F(ProfileConformance, ReadsBackWhatItWroteWithoutRegardToCase) {
    profile.write_string("frmLanguages", "Option2", "0", ini);
    profile.write_string("frmLanguages", "Option1", "-1", ini);
    profile.write_string("Hauptform", "Drive1", "2", ini);
    EXPECT_EQ(get("FRMLANGUAGES", "option1"), "-1");
    EXPECT_EQ(get("frmlanguages", "OPTION2"), "0");
    EXPECT_EQ(get("hauptform", "drive1"), "2");
}

TEST_F(ProfileConformance, WriteIntoAMissingFolderMakesNothing) {
    const std::string missing = dir.path("missing/a.ini");
    EXPECT_NO_THROW(profile.write_string("S", "K", "V", missing));
    EXPECT_FALSE(std::filesystem::exists(dir.native() / "missing"));
    EXPECT_EQ(profile.get_string("S", "K", 256, missing), "");
}

TEST_F(ProfileConformance, ValueIsCutToTheBufferLessOne) {
    std::string long_value;
    for (int i = 0; i < 300; ++i)
        long_value += static_cast<char>('a' + i % 26);
    profile.write_string("S", "K", long_value, ini);
    EXPECT_EQ(get("S", "K", 256), long_value.substr(0, 255));
    EXPECT_EQ(get("S", "K", 5), "abcd");
    EXPECT_EQ(get("S", "K", 1), "");
}

TEST_F(ProfileConformance, MissingSectionKeyOrValueReadsEmpty) {
    EXPECT_EQ(get("S", "K"), "") << "no file";
    put("[S]\r\nK=\r\nL=1\r\n[T]\r\nM=2\r\n");
    EXPECT_EQ(get("S", "K"), "") << "empty value";
    EXPECT_EQ(get("S", "M"), "") << "key of another section";
    EXPECT_EQ(get("U", "L"), "") << "no such section";
    EXPECT_EQ(get("S", "L"), "1");
}

// A settings file of exactly `size` bytes: one entry, then lines of comment.
std::string settings_of_size(std::size_t size) {
    std::string text = "[S]\r\nK=V\r\n";
    while (text.size() < size) {
        const std::size_t line = std::min<std::size_t>(size - text.size(), 64);
        text += line < 3 ? std::string(line, '\n') : ";" + std::string(line - 3, ' ') + "\r\n";
    }
    return text;
}

TEST_F(ProfileConformance, AFileLargerThanAnySettingsFileIsNeitherReadNorWritten) {
    put(settings_of_size(platform::kMaxSettingsBytes));
    EXPECT_EQ(get("S", "K"), "V");
    const std::string oversized = settings_of_size(platform::kMaxSettingsBytes + 1);
    put(oversized);
    EXPECT_EQ(get("S", "K"), "");
    profile.write_string("S", "K", "W", ini);
    profile.write_string("T", "K", "W", ini);
    EXPECT_EQ(bytes(), oversized);
}

struct ReadCase {
    const char* section;
    const char* key;
    const char* value;
};

TEST_F(ProfileConformance, ReadsHandEditedFiles) {
    put("; top\r\n"
        "  [H]  \r\n"
        "\r\n"
        "; comment\r\n"
        "; K8=commented\r\n"
        "  K1  =  v1  \r\n"
        "K2=\"quoted\"\r\n"
        "K3='single'\r\n"
        "K4=\"unmatched\r\n"
        "noequals\r\n"
        "K1=second\r\n"
        "K6 = \" spaced \" \r\n"
        "K7=a=b\r\n"
        "\r\n"
        "[ I ]\r\n"
        "Z=1\r\n");
    const ReadCase cases[] = {
        {"H", "K1", "v1"},          {"H", "K2", "quoted"}, {"H", "K3", "single"},
        {"H", "K4", "\"unmatched"}, {"H", "noequals", ""}, {"H", "K8", ""},
        {"H", "K6", " spaced "},    {"H", "K7", "a=b"},    {"I", "Z", "1"},
    };
    for (const ReadCase& c : cases)
        EXPECT_EQ(get(c.section, c.key), c.value) << c.section << "/" << c.key;
}

TEST_F(ProfileConformance, ReadsAnyLineEndAndAByteOrderMark) {
    const std::pair<const char*, std::string> files[] = {
        {"byte-order mark", "\xEF\xBB\xBF[S]\r\nK=V\r\nK2=W\r\n"},
        {"LF only", "[S]\nK=V\nK2=W\n"},
        {"CR only", "[S]\rK=V\rK2=W\r"},
    };
    for (const auto& [name, content] : files) {
        SCOPED_TRACE(name);
        put(content);
        EXPECT_EQ(get("S", "K"), "V");
        EXPECT_EQ(get("S", "K2"), "W");
    }
}

} // namespace
} // namespace vk
