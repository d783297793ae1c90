// The real Win32 services under Wine: a shell copy of a whole tree, files, profile strings, drives.
#include "core/drive.h"
#include "core/error.h"
#include "core/shell_record.h"
#include "platform/system.h"
#include "platform/win32/ansi.h"
#include "platform/win32/handles.h"
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <windows.h>
// after windows.h
#include <objbase.h>
#include <winioctl.h>

namespace vk {
namespace {

namespace fs = std::filesystem;

// The backup's copy: no question, the progress window shown.
constexpr std::uint16_t kCopyFlags = shell_record::kNoConfirmation | shell_record::kAllowUndo;

std::string bytes_of(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void put(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

// Relative path -> contents, folders as "<dir>".
std::map<std::string, std::string> tree(const fs::path& root) {
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string name = fs::relative(entry.path(), root).generic_string();
        entries[name] = entry.is_directory() ? "<dir>" : bytes_of(entry.path());
    }
    return entries;
}

class Win32Services : public ::testing::Test {
  protected:
    void SetUp() override {
        std::random_device random;
        root_ = fs::temp_directory_path() / ("vk-services-" + std::to_string(random()));
        fs::create_directories(root_);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::permissions(root_ / "ro.txt", fs::perms::owner_write, fs::perm_options::add, ignored);
        fs::remove_all(root_, ignored);
    }
    // Joined as text: a std::filesystem::path would reinterpret the UTF-8 bytes of a name.
    std::string at(const std::string& relative) const { return root_.string() + "\\" + relative; }

    std::unique_ptr<platform::SystemServices> services_ = platform::make_system_services();
    platform::System sys_ = services_->system();
    fs::path root_;
};

TEST_F(Win32Services, ShellCopiesAWholeTreeIntoAMissingFolder) {
    const fs::path src = root_ / "src";
    fs::create_directories(src / "sub" / "nested");
    fs::create_directories(src / "empty");
    put(src / "top.txt", "top\r\n");
    put(src / "sub" / "nested" / "bin.dat", std::string("\0\x01\xff\r\n\x1a end", 10));
    put(src / "sub" / ".hidden", "secret");
    sys_.files->set_hidden_only((src / "sub" / ".hidden").string());

    const std::string dest = at("dst\\new\\deeper");
    const auto outcome =
        sys_.shell->file_operation(0, shell_record::kCopy, shell_record::from_list(src.string() + "\\*.*"),
                                   shell_record::to_list(dest), kCopyFlags);
    EXPECT_EQ(outcome.code, 0);
    EXPECT_FALSE(outcome.any_aborted);

    const auto expected = tree(src);
    ASSERT_EQ(expected.size(), 6u);
    EXPECT_EQ(tree(dest), expected);
    EXPECT_TRUE(sys_.files->attributes(dest + "\\sub\\.hidden").hidden);
}

TEST_F(Win32Services, ShellCopyIntoAnImpossibleFolderIsFalse) {
    put(root_ / "a.txt", "a");
    put(root_ / "blocker", "a file where a folder would have to be");
    const auto outcome =
        sys_.shell->file_operation(0, shell_record::kCopy, shell_record::from_list(at("a.txt")),
                                   shell_record::to_list(at("blocker\\inside")), kCopyFlags | shell_record::kSilent);
    EXPECT_TRUE(outcome.code != 0 || outcome.any_aborted);
    EXPECT_FALSE(fs::exists(root_ / "blocker" / "inside"));
}

TEST_F(Win32Services, AttributesTellMissingFromPresent) {
    fs::create_directories(root_ / "folder");
    put(root_ / "file.txt", "x");
    put(root_ / "ghost.txt", "x");
    sys_.files->set_hidden_only(at("ghost.txt"));

    struct Case {
        std::string path;
        bool exists, folder, hidden;
    };
    for (const Case& c :
         {Case{at("nothing.txt"), false, false, false}, Case{at("no\\such\\folder\\file.txt"), false, false, false},
          Case{at("folder"), true, true, false}, Case{at("file.txt"), true, false, false},
          Case{root_.string() + "/file.txt", true, false, false}, Case{at("ghost.txt"), true, false, true}}) {
        const platform::Attributes a = sys_.files->attributes(c.path);
        EXPECT_EQ(a.exists, c.exists) << c.path;
        EXPECT_EQ(a.folder, c.folder) << c.path;
        EXPECT_EQ(a.hidden, c.hidden) << c.path;
    }
}

TEST_F(Win32Services, ListingGivesEveryEntryWithItsKindAndSize) {
    const fs::path folder = root_ / "list";
    fs::create_directories(folder / "sub");
    put(folder / "sub" / "inner.txt", "not listed");
    put(folder / "a.txt", "abc");
    put(folder / "big.bin", std::string(70000, 'x'));
    put(folder / "ghost.txt", "hidden");
    put(folder / L"\u03A9mega.txt", "outside the ANSI code page");
    put(folder / L"\U0001F600.txt", "beyond the BMP");
    // More entries than one batch of a search and than the first reserve.
    for (int i = 0; i < 300; ++i)
        put(folder / ("n" + std::to_string(i) + ".txt"), std::string(static_cast<std::size_t>(i), 'y'));
    sys_.files->set_hidden_only(at("list\\ghost.txt"));
    fs::create_directories(root_ / "empty");

    std::map<std::string, std::pair<bool, std::uint64_t>> want{{"sub", {true, 0}},
                                                               {"a.txt", {false, 3}},
                                                               {"big.bin", {false, 70000}},
                                                               {"ghost.txt", {false, 6}},
                                                               {"\xCE\xA9mega.txt", {false, 26}},
                                                               {"\xF0\x9F\x98\x80.txt", {false, 14}}};
    for (int i = 0; i < 300; ++i)
        want["n" + std::to_string(i) + ".txt"] = {false, static_cast<std::uint64_t>(i)};
    std::map<std::string, std::pair<bool, std::uint64_t>> got;
    for (const auto& entry : sys_.files->list_folder(at("list")))
        EXPECT_TRUE(got.emplace(entry.name, std::pair{entry.folder, entry.folder ? 0 : entry.size}).second)
            << entry.name;
    EXPECT_EQ(got, want);

    EXPECT_TRUE(sys_.files->list_folder(at("empty")).empty());
    EXPECT_EQ(sys_.files->list_folder(at("list\\sub\\")).size(), 1u);
    EXPECT_THROW(sys_.files->list_folder(at("missing")), Error);
}

TEST_F(Win32Services, ShortNamesAreListedOnlyWhenTaken) {
    fs::create_directories(root_ / "list");
    put(root_ / "list" / "A long file name.txt", "long");
    put(root_ / "list" / "SHORT.TXT", "8.3");
    // What the volume keeps as the long name's alias; empty where it keeps none.
    const std::wstring long_path = (root_ / "list" / "A long file name.txt").wstring();
    std::wstring alias(MAX_PATH, L'\0');
    alias.resize(GetShortPathNameW(long_path.c_str(), alias.data(), MAX_PATH));
    alias = fs::path(alias).filename().wstring();
    const std::string kept = alias == L"A long file name.txt" ? "" : platform::win32::from_wide(alias);

    std::map<std::string, std::string> taken, skipped;
    for (const auto& entry : sys_.files->list_folder(at("list"), platform::Files::ShortNames::Take))
        taken[entry.name] = entry.short_name;
    for (const auto& entry : sys_.files->list_folder(at("list")))
        skipped[entry.name] = entry.short_name;
    EXPECT_EQ(taken, (std::map<std::string, std::string>{{"A long file name.txt", kept}, {"SHORT.TXT", ""}}));
    EXPECT_EQ(skipped, (std::map<std::string, std::string>{{"A long file name.txt", ""}, {"SHORT.TXT", ""}}));
}

TEST_F(Win32Services, MakeFolderAndSetHiddenOnly) {
    sys_.files->make_folder(at("made"));
    EXPECT_TRUE(fs::is_directory(root_ / "made"));
    EXPECT_THROW(sys_.files->make_folder(at("missing\\parent")), Error);

    put(root_ / "ro.txt", "x");
    fs::permissions(root_ / "ro.txt", fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    ASSERT_TRUE(sys_.files->attributes(at("ro.txt")).readonly);
    sys_.files->set_hidden_only(at("ro.txt"));
    const platform::Attributes a = sys_.files->attributes(at("ro.txt"));
    EXPECT_TRUE(a.hidden);
    EXPECT_FALSE(a.readonly);
    EXPECT_FALSE(a.system);
    EXPECT_THROW(sys_.files->set_hidden_only(at("nothing.txt")), Error);
}

TEST_F(Win32Services, TextIsStoredInTheAnsiCodePage) {
    const std::string text = "\"Grüße\"\r\n"; // UTF-8 in the program
    const std::string name = "Grüße.txt";
    ASSERT_EQ(platform::win32::to_ansi("ü").size(), 1u) << "the test expects a single-byte ANSI code page";

    sys_.files->write_text(at(name), text);
    const fs::path on_disk = root_ / fs::path(std::u8string(u8"Grüße.txt"));
    ASSERT_TRUE(fs::exists(on_disk)) << "the file name went through the wrong code page";
    EXPECT_EQ(bytes_of(on_disk), platform::win32::to_ansi(text));
    EXPECT_EQ(bytes_of(on_disk).size(), text.size() - 2);
    EXPECT_EQ(sys_.files->read_text(at(name), 1024), text);

    sys_.files->write_text(at(name), ""); // replaces, never appends
    EXPECT_EQ(sys_.files->read_text(at(name), 1024), "");
    EXPECT_THROW(sys_.files->read_text(at("nothing.txt"), 1024), Error);

    put(root_ / "hidden.txt", "old");
    sys_.files->set_hidden_only(at("hidden.txt"));
    sys_.files->write_text(at("hidden.txt"), "new");
    EXPECT_EQ(bytes_of(root_ / "hidden.txt"), "new");
}

TEST_F(Win32Services, UnicodeTextComesBackWithoutItsMarkAndAFileWithoutOneReadsAsAnsi) {
    const std::string text = "\u03A9\u2603 \u00C4\r\n";
    sys_.files->write_unicode_text(at("u.txt"), text);
    EXPECT_EQ(bytes_of(root_ / "u.txt"), "\xEF\xBB\xBF" + text);
    EXPECT_EQ(sys_.files->read_unicode_text(at("u.txt"), 64), text);
    put(root_ / "plain.txt", platform::win32::to_ansi("\u00C4\u00FC"));
    EXPECT_EQ(sys_.files->read_unicode_text(at("plain.txt"), 64), "\u00C4\u00FC");
    put(root_ / "bad.txt", "\xEF\xBB\xBF"
                           "a\xFF");
    EXPECT_EQ(sys_.files->read_unicode_text(at("bad.txt"), 64), "a\uFFFD");
}

TEST_F(Win32Services, AFileLargerThanTheLimitIsUnreadable) {
    put(root_ / "three.txt", "abc");
    put(root_ / "marked.txt", "\xEF\xBB\xBF\xC3\xBC"); // the mark counts: five bytes
    EXPECT_EQ(sys_.files->read_text(at("three.txt"), 3), "abc");
    EXPECT_THROW(sys_.files->read_text(at("three.txt"), 2), Error);
    EXPECT_EQ(sys_.files->read_unicode_text(at("marked.txt"), 5), "\u00FC");
    EXPECT_THROW(sys_.files->read_unicode_text(at("marked.txt"), 4), Error);

    // Measured before it is read: a sparse file of 4 GiB fails at once, whatever it would take to read.
    {
        const platform::win32::FileHandle huge(CreateFileW((root_ / "huge.bin").wstring().c_str(), GENERIC_WRITE, 0,
                                                           nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(huge);
        DWORD ignored = 0;
        DeviceIoControl(huge.get(), FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &ignored, nullptr);
        LARGE_INTEGER size{};
        size.QuadPart = std::int64_t{4} << 30;
        ASSERT_TRUE(SetFilePointerEx(huge.get(), size, nullptr, FILE_BEGIN) && SetEndOfFile(huge.get()));
    }
    EXPECT_THROW(sys_.files->read_text(at("huge.bin"), 1 << 20), Error);
    EXPECT_THROW(sys_.files->read_unicode_text(at("huge.bin"), 1 << 20), Error);
}

// A FILETIME as the file system keeps it: 2024-03-09 10:15:03.1234567 UTC, and one before 1970.
constexpr std::uint64_t kFileTicks = 133544529031234567u;
constexpr std::uint64_t kFolderTicks = 116444736000000000u - 864000000000u + 9999999u;

void set_last_write(const fs::path& entry, std::uint64_t ticks) {
    const platform::win32::FileHandle handle(CreateFileW(entry.wstring().c_str(), FILE_WRITE_ATTRIBUTES,
                                                         FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                                         FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    ASSERT_TRUE(handle) << entry;
    FILETIME time{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
    ASSERT_TRUE(SetFileTime(handle.get(), nullptr, nullptr, &time)) << entry;
}

TEST_F(Win32Services, ListingGivesTheLastWriteThatWasSet) {
    fs::create_directories(root_ / "list" / "sub");
    put(root_ / "list" / "f.txt", "12345");
    set_last_write(root_ / "list" / "f.txt", kFileTicks);
    set_last_write(root_ / "list" / "sub", kFolderTicks);
    std::map<std::string, platform::FolderEntry> got;
    for (const auto& entry : sys_.files->list_folder(at("list")))
        got[entry.name] = entry;
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got["f.txt"].modified, kFileTicks);
    EXPECT_EQ(got["sub"].modified, kFolderTicks);
    EXPECT_FALSE(got["f.txt"].reparse);
    EXPECT_FALSE(got["sub"].reparse);
}

// VEMOKEEP_LINKED_FOLDER: a folder that the test run made with a link to a folder in it ("linked" -> "target"); under
// Wine a Linux symbolic link, which Wine shows as Windows shows a directory link. (Wine leaves VK_* variables out.)
TEST_F(Win32Services, AFolderLinkIsListedAsAReparsePoint) {
    const char* folder = std::getenv("VEMOKEEP_LINKED_FOLDER");
    if (!folder)
        GTEST_SKIP() << "VEMOKEEP_LINKED_FOLDER is not set";
    std::map<std::string, platform::FolderEntry> got;
    for (const auto& entry : sys_.files->list_folder(folder))
        got[entry.name] = entry;
    ASSERT_TRUE(got.contains("linked") && got.contains("target"));
    EXPECT_TRUE(got["linked"].folder);
    EXPECT_TRUE(got["linked"].reparse);
    EXPECT_FALSE(got["target"].reparse);
    // The Recycle Bin is asked through the link, of the volume the target is on.
    EXPECT_EQ(sys_.shell->has_recycle_bin(std::string(folder) + "\\linked"),
              sys_.shell->has_recycle_bin(std::string(folder) + "\\target"));
}

TEST_F(Win32Services, RandomBytesHaveTheirSizeAndNeverRepeat) {
    const std::string first = sys_.random->bytes(32);
    const std::string second = sys_.random->bytes(32);
    EXPECT_EQ(first.size(), 32u);
    EXPECT_EQ(second.size(), 32u);
    EXPECT_NE(first, second);
    EXPECT_NE(first, std::string(32, '\0'));
    EXPECT_EQ(sys_.random->bytes(0), "");
    EXPECT_EQ(sys_.random->bytes(100000).size(), 100000u);
}

TEST_F(Win32Services, ProgramFolderHoldsTheExe) {
    const std::string folder = sys_.files->program_folder();
    ASSERT_GE(folder.size(), 3u);
    if (folder.size() == 3)
        EXPECT_EQ(folder.substr(1), ":\\");
    else
        EXPECT_NE(folder.back(), '\\');
    EXPECT_TRUE(fs::exists(fs::path(folder) / "test_platform_win32.exe")) << folder;
}

TEST_F(Win32Services, ProfileStringsKeepToTheBuffer) {
    const std::string ini = at("settings.ini");
    sys_.profile->write_string("Hauptform", "Drive1", "d: [Daten]", ini);
    EXPECT_EQ(sys_.profile->get_string("Hauptform", "Drive1", 255, ini), "d: [Daten]");
    EXPECT_EQ(sys_.profile->get_string("Hauptform", "Drive1", 4, ini), "d: ");
    EXPECT_EQ(sys_.profile->get_string("Hauptform", "Other", 255, ini), "");
    EXPECT_EQ(sys_.profile->get_string("Nothing", "Drive1", 255, ini), "");
}

TEST_F(Win32Services, DrivesIncludeC) {
    const auto drives = sys_.drives->list();
    ASSERT_FALSE(drives.empty());
    const Drive c = *Drive::of('c');
    for (std::size_t i = 1; i < drives.size(); ++i)
        EXPECT_LT(drives[i - 1].letter(), drives[i].letter()) << "in the system's order";
    EXPECT_NE(std::find(drives.begin(), drives.end(), c), drives.end());
    EXPECT_EQ(sys_.drives->label(c), sys_.drives->volume(c).label) << "a label is the volume's";
}

TEST_F(Win32Services, VolumeOfCIsReadyAndAMissingDriveIsNot) {
    const platform::Volume c = sys_.drives->volume(*Drive::of('c'));
    EXPECT_TRUE(c.ready);
    EXPECT_FALSE(c.file_system.empty());
    EXPECT_GT(c.total_bytes, 0u);
    EXPECT_LE(c.free_bytes, c.total_bytes);
    const auto drives = sys_.drives->list();
    std::optional<Drive> missing;
    for (char letter = 'z'; letter > 'c' && !missing; --letter)
        if (std::find(drives.begin(), drives.end(), *Drive::of(letter)) == drives.end())
            missing = Drive::of(letter);
    ASSERT_TRUE(missing);
    EXPECT_FALSE(sys_.drives->volume(*missing).ready) << missing->path();
}

// Start-up leaves COM alone; the first shell call enters a single-threaded apartment on its thread, which the
// services leave when they end.
TEST_F(Win32Services, TheFirstShellCallEntersASingleThreadedApartment) {
    APTTYPE type{};
    APTTYPEQUALIFIER qualifier{};
    EXPECT_EQ(CoGetApartmentType(&type, &qualifier), CO_E_NOTINITIALIZED);
    EXPECT_TRUE(sys_.shell->has_recycle_bin(root_.string()));
    ASSERT_EQ(CoGetApartmentType(&type, &qualifier), S_OK);
    EXPECT_TRUE(type == APTTYPE_STA || type == APTTYPE_MAINSTA) << type;
    // Entered: a multi-threaded one can no longer be asked for on this thread.
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), RPC_E_CHANGED_MODE);
    services_.reset();
    EXPECT_EQ(CoGetApartmentType(&type, &qualifier), CO_E_NOTINITIALIZED);
}

// Wine's own answer holds for every fixed drive's root: what is asked is the path's volume, and a path that is
// not there has none.
TEST_F(Win32Services, RecycleBinOfAPathOnAFixedDriveThatIsThere) {
    fs::create_directories(root_ / "folder");
    put(root_ / "folder" / "file.txt", "x");
    char missing = 0;
    for (char letter = 'y'; letter > 'c' && !missing; --letter)
        if (GetDriveTypeA((std::string(1, letter) + ":\\").c_str()) == DRIVE_NO_ROOT_DIR)
            missing = letter;
    ASSERT_NE(missing, 0);
    const std::pair<std::string, bool> cases[] = {
        {"c:\\", true},
        {"C:\\windows", true},
        {at("folder"), true},
        {at("folder\\file.txt"), true},
        {at("nothing"), false},
        {at("folder\\nothing\\deeper"), false},
        {std::string(1, missing) + ":\\", false},
        {std::string(1, missing) + ":\\folder", false},
    };
    for (const auto& [path, has] : cases)
        EXPECT_EQ(sys_.shell->has_recycle_bin(path), has) << path;
}

} // namespace
} // namespace vk
