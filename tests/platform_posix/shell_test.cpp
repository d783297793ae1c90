// The shell's copy on the drive folders: whole trees, wildcards, replacing, copying a drive into itself.
#include "tests/platform_posix/posix_fixture.h"
#include <map>

namespace vk::test {
namespace {

using Copy = PosixDrivesTest;

constexpr std::uint32_t kFoCopy = 2;
constexpr std::uint16_t kCopyFlags = 0x50; // the backup run's NOCONFIRMATION | ALLOWUNDO

// Every entry below `root` by relative path: file content, or "<dir>", plus its DOS attribute text.
std::map<std::string, std::string> tree(const std::filesystem::path& root) {
    std::map<std::string, std::string> entries;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        const std::string attr = platform::posix::read_dos_text(entry.path().string());
        entries[std::filesystem::relative(entry.path(), root).string()] =
            (entry.is_directory() ? std::string("<dir>") : bytes(entry.path())) + "|" + attr;
    }
    return entries;
}

class CopyTree : public Copy {
  protected:
    CopyTree() {
        std::filesystem::remove_all(e / "tools");
        std::string binary;
        for (int i = 0; i < 70000; ++i)
            binary += static_cast<char>(i * 7 % 256);
        put(e / "a.txt", "alpha");
        put(e / "hidden.txt", "h");
        set_dos(e / "hidden.txt", "0x2");
        put(e / "+Vemo" / "+Vemokeep" / "+Vemokeep_initialen.txt", "\r\n");
        set_dos(e / "+Vemo", "0x6");
        put(e / "n1" / "n2" / "deep.bin", binary);
        put(e / "Ümlaut ä" / "größe.txt", "ß");
        std::filesystem::create_directories(e / "empty");
    }
};

TEST_F(CopyTree, CopiesEverythingBelowTheDriveRootByteExact) {
    const auto before = tree(e);
    const auto outcome =
        system.shell->file_operation(0, kFoCopy, list({"\\*.*"}), list({"d:\\+Vemokeep\\2024-01-31"}), kCopyFlags);
    EXPECT_EQ(outcome.code, 0);
    EXPECT_FALSE(outcome.any_aborted);
    EXPECT_EQ(tree(d / "+Vemokeep" / "2024-01-31"), before);
    EXPECT_EQ(tree(e), before) << "source untouched";
}

TEST_F(CopyTree, ADriveCopiedIntoAFolderOnItselfLeavesTheNewCopyOut) {
    const auto before = tree(e);
    const auto outcome =
        system.shell->file_operation(0, kFoCopy, list({"\\*.*"}), list({"e:\\+Vemokeep\\2024-01-31"}), kCopyFlags);
    EXPECT_EQ(outcome.code, 0);
    EXPECT_EQ(tree(e / "+Vemokeep" / "2024-01-31"), before);
}

TEST_F(CopyTree, PatternsAndListsNameOnlyWhatTheyMatch) {
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {list({"e:\\*.TXT"}), {"a.txt", "hidden.txt"}},
        {list({"\\N?"}), {"n1", "n1/n2", "n1/n2/deep.bin"}},
        {list({"e:\\A.TXT", "\\empty"}), {"a.txt", "empty"}},
        {list({"\\n1\\n2\\*"}), {"deep.bin"}},
    };
    int run = 0;
    for (const auto& [from, expected] : cases) {
        const std::string to = "d:\\run" + std::to_string(++run);
        EXPECT_EQ(system.shell->file_operation(0, kFoCopy, from, list({to}), kCopyFlags).code, 0) << to;
        std::vector<std::string> names;
        for (const auto& [name, content] : tree(d / ("run" + std::to_string(run))))
            names.push_back(name);
        EXPECT_EQ(names, expected) << to;
    }
}

TEST_F(CopyTree, OnePlainItemOntoAMissingDestinationTakesItsName) {
    std::filesystem::create_directories(d / "there");
    const std::pair<std::string, std::string> cases[] = {
        {list({"e:\\a.txt"}), "new1|alpha"},                    // a rename, as the shell does it
        {list({"e:\\a.txt", "e:\\empty"}), "new2/a.txt|alpha"}, // several items: a folder
        {list({"e:\\a.tx?"}), "new3/a.txt|alpha"},              // a wildcard: a folder
        {list({"e:\\a.txt"}), "there/a.txt|alpha"},             // an existing folder takes it in
    };
    int run = 0;
    for (const auto& [from, expected] : cases) {
        const std::string name = expected.substr(0, expected.find_first_of("/|"));
        const std::string to = "d:\\" + (name == "there" ? name : "new" + std::to_string(++run));
        EXPECT_EQ(system.shell->file_operation(0, kFoCopy, from, list({to}), kCopyFlags).code, 0) << to;
        const std::string file = expected.substr(0, expected.find('|'));
        EXPECT_EQ(bytes(d / file), expected.substr(expected.find('|') + 1)) << to;
    }
}

TEST_F(CopyTree, TheListIsReadThroughTheAnsiCodePage) {
    // A name Windows-1252 cannot hold reaches the copy as "?": a pattern that takes other names as well.
    put(e / "\xCE\xA9\xCE\xBC.txt", "greek");
    put(e / "ab.txt", "latin");
    EXPECT_EQ(
        system.shell->file_operation(0, kFoCopy, list({"e:\\\xCE\xA9\xCE\xBC.txt"}), list({"d:\\g"}), kCopyFlags).code,
        0);
    std::vector<std::string> names;
    for (const auto& [name, content] : tree(d / "g"))
        names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"ab.txt", "\xCE\xA9\xCE\xBC.txt"}));
    for (const auto& [cp, holds] : {std::pair{U'a', true},
                                    {U'\u00E4', true},
                                    {U'\u20AC', true},
                                    {U'\u03A9', false},
                                    {U'\u65E5', false},
                                    {U'\U0001F600', false}})
        EXPECT_EQ(system.shell->ansi_holds(cp), holds) << static_cast<unsigned>(cp);
}

TEST_F(CopyTree, ReplacesExistingFilesUnderTheirStoredNameWithOrWithoutConfirmationFlag) {
    for (const std::uint16_t flag_word : {std::uint16_t{0x50}, std::uint16_t{0x40}}) {
        put(d / "t" / "A.TXT", "old and longer");
        EXPECT_EQ(system.shell->file_operation(0, kFoCopy, list({"a.txt"}), list({"d:\\T"}), flag_word).code, 0);
        EXPECT_EQ(bytes(d / "t" / "A.TXT"), "alpha");
        EXPECT_FALSE(std::filesystem::exists(d / "t" / "a.txt"));
    }
}

TEST_F(CopyTree, AnEntryThatCannotBeCopiedFailsTheCallButNotTheRest) {
    // Tests run as root, so permissions cannot make a file unreadable: a dangling link and a device can't be read as
    // files.
    const std::pair<const char*, std::filesystem::path> unreadable[] = {
        {"dangling link", e / "nowhere"},
        {"device", "/dev/null"},
    };
    for (const auto& [name, target] : unreadable) {
        SCOPED_TRACE(name);
        std::filesystem::remove_all(d);
        std::filesystem::remove(e / "bad");
        std::filesystem::create_symlink(target, e / "bad");
        const auto outcome = system.shell->file_operation(0, kFoCopy, list({"\\*.*"}), list({"d:\\out"}), kCopyFlags);
        EXPECT_NE(outcome.code, 0);
        EXPECT_FALSE(outcome.any_aborted);
        EXPECT_EQ(bytes(d / "out" / "n1" / "n2" / "deep.bin").size(), 70000u);
        EXPECT_EQ(bytes(d / "out" / "a.txt"), "alpha");
    }
    EXPECT_NE(system.shell->file_operation(0, kFoCopy, list({"\\missing.txt"}), list({"d:\\out"}), kCopyFlags).code, 0);
    EXPECT_NE(system.shell->file_operation(0, kFoCopy, list({"x:\\*.*"}), list({"d:\\out"}), kCopyFlags).code, 0);
}

} // namespace
} // namespace vk::test
