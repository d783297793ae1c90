// Windows-style paths onto the drive folders: drive map, root- and folder-relative, names without case.
#include "core/error.h"
#include "platform/posix/winpath.h"
#include "tests/platform_posix/posix_fixture.h"

namespace vk::test {
namespace {

using platform::posix::WinPath;

class WinPathTest : public PosixDrivesTest {
  protected:
    WinPathTest() {
        put(e / "+Vemo" / "+Vemokeep" / "+Vemokeep_initialen.txt", "\r\n");
        put(e / "tools" / "äb.txt", "x");
    }
    WinPath paths{{{'e', e.string()}, {'d', d.string() + "/"}}, "e:\\tools"};
};

TEST_F(WinPathTest, ResolvesThroughTheDriveMapAndTheWorkingDirectory) {
    const std::pair<const char*, std::filesystem::path> cases[] = {
        {"e:\\a\\b", e / "a" / "b"},
        {"E:/a/b", e / "a" / "b"},
        {"d:\\x", d / "x"},
        {"d:", d},
        {"\\x", e / "x"},
        {"/x\\y", e / "x" / "y"},
        {"sub\\f", e / "tools" / "sub" / "f"},
        {"e:f", e / "tools" / "f"},
        {"d:f", d / "f"},
        {".\\f", e / "tools" / "f"},
        {"e:\\\\a\\.\\b\\", e / "a" / "b"},
        {"e:\\", e},
    };
    for (const auto& [windows, linux] : cases)
        EXPECT_EQ(paths.resolve(windows), linux.string()) << windows;
}

TEST_F(WinPathTest, ReusesExistingNamesThatDifferOnlyInCase) {
    const std::pair<const char*, std::filesystem::path> cases[] = {
        {"\\+Vemo/+Vemokeep/+Vemokeep_Initialen.txt", e / "+Vemo" / "+Vemokeep" / "+Vemokeep_initialen.txt"},
        // Missing components keep the given spelling; the existing ones before them keep theirs.
        {"\\+VEMO\\+vemokeep\\New\\File.TXT", e / "+Vemo" / "+Vemokeep" / "New" / "File.TXT"},
        {"ÄB.TXT", e / "tools" / "äb.txt"},
        {"e:\\TOOLS", e / "tools"},
    };
    for (const auto& [windows, linux] : cases)
        EXPECT_EQ(paths.resolve(windows), linux.string()) << windows;
}

TEST_F(WinPathTest, RejectsUnknownDrivesParentStepsAndNuls) {
    for (const std::string& bad :
         {std::string("x:\\a"), std::string("\\a\\..\\b"), std::string("..\\b"), std::string("a\0b", 3)})
        EXPECT_THROW(paths.resolve(bad), Error) << bad;
    EXPECT_THROW(WinPath({{'e', e.string()}}, "q:\\"), Error);
}

TEST_F(WinPathTest, WritingThroughEitherNameKeepsTheStoredOne) {
    system.files->write_text("+Vemo/+Vemokeep/+Vemokeep_Initialen.txt", "\"AB\"\r\n");
    const auto folder = e / "+Vemo" / "+Vemokeep";
    EXPECT_EQ(bytes(folder / "+Vemokeep_initialen.txt"), "\"AB\"\r\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);
    EXPECT_EQ(system.files->read_text("\\+VEMO\\+VEMOKEEP\\+VEMOKEEP_INITIALEN.TXT", 64), "\"AB\"\r\n");
}

TEST(Wildcard, MatchesLikeTheShellWithoutCase) {
    using platform::posix::wildcard_match;
    const std::tuple<const char*, const char*, bool> cases[] = {
        {"*.*", "noextension", true},  {"*", "a.b", true},         {"*.txt", "A.TXT", true},
        {"*.txt", "a.txt.bak", false}, {"n?", "N1", true},         {"n?", "n12", false},
        {"?ber*", "Über.doc", true},   {"a*b*c", "aXbYbZc", true}, {"a*b*c", "aXbYbZ", false},
    };
    for (const auto& [pattern, name, match] : cases)
        EXPECT_EQ(wildcard_match(pattern, name), match) << pattern << " " << name;
}

} // namespace
} // namespace vk::test
