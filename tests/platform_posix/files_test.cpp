// Files on the drive folders: attributes kept in user.DOSATTRIB, folders, and text in Windows-1252.
#include "core/error.h"
#include "platform/posix/cp1252.h"
#include "tests/platform_posix/posix_fixture.h"
#include <fcntl.h>
#include <limits>
#include <map>
#include <sys/stat.h>

namespace vk::test {
namespace {

using Files = PosixDrivesTest;

struct AttributeCase {
    const char* dos; // empty: no attribute at all
    bool hidden, system, readonly;
};

TEST_F(Files, AttributesComeFromTheExtendedAttributeInHexOrDecimal) {
    const AttributeCase cases[] = {
        {"", false, false, false},        {"0x2", true, false, false},          {"0x6", true, true, false},
        {"6", true, true, false},         {"0x21", false, false, true},         {"0X22", true, false, false},
        {"garbage", false, false, false}, {"0x", false, false, false},          {"0x2g", false, false, false},
        {"-2", false, false, false},      {"0xFFFFFFFFF", false, false, false}, // beyond 32 bits: no bits to trust
    };
    put(e / "f.txt", "x");
    for (const AttributeCase& c : cases) {
        SCOPED_TRACE(c.dos);
        set_dos(e / "f.txt", c.dos);
        const platform::Attributes a = system.files->attributes("f.txt");
        EXPECT_TRUE(a.exists);
        EXPECT_FALSE(a.folder);
        EXPECT_EQ(a.hidden, c.hidden);
        EXPECT_EQ(a.system, c.system);
        EXPECT_EQ(a.readonly, c.readonly);
    }
}

TEST_F(Files, ReadOnlyAlsoFromThePermissionsAndMissingEntriesDoNotExist) {
    put(e / "ro.txt", "x");
    std::filesystem::permissions(e / "ro.txt",
                                 std::filesystem::perms::owner_write | std::filesystem::perms::group_write |
                                     std::filesystem::perms::others_write,
                                 std::filesystem::perm_options::remove);
    EXPECT_TRUE(system.files->attributes("RO.TXT").readonly);
    EXPECT_TRUE(system.files->attributes("e:\\tools").folder);
    EXPECT_FALSE(system.files->attributes("nothing\\here").exists);
    EXPECT_FALSE(system.files->attributes("ro.txt\\below").exists);
    EXPECT_THROW(system.files->attributes("x:\\"), Error);
}

TEST_F(Files, SetHiddenOnlyClearsEverythingElse) {
    std::filesystem::create_directory(e / "+Vemo");
    set_dos(e / "+Vemo", "0x35"); // read-only, system, folder, archive
    std::filesystem::permissions(e / "+Vemo", std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    system.files->set_hidden_only("+vemo");
    const platform::Attributes a = system.files->attributes("+Vemo");
    EXPECT_TRUE(a.folder);
    EXPECT_TRUE(a.hidden);
    EXPECT_FALSE(a.system);
    EXPECT_FALSE(a.readonly);
    EXPECT_EQ(dos(e / "+Vemo"), "0x2");
}

TEST_F(Files, MakeFolderMakesOneLevelOnly) {
    system.files->make_folder("+Vemo");
    system.files->make_folder("+Vemo/+Vemokeep");
    EXPECT_TRUE(std::filesystem::is_directory(e / "+Vemo" / "+Vemokeep"));
    EXPECT_THROW(system.files->make_folder("+VEMO"), Error) << "exists";
    EXPECT_THROW(system.files->make_folder("a\\b"), Error) << "parent missing";
    EXPECT_FALSE(std::filesystem::exists(e / "a"));
}

TEST_F(Files, TextIsWindows1252OnDisk) {
    system.files->write_text("t.txt", "\"ÄÖü\"€‚Ÿ☃\r\n");
    EXPECT_EQ(bytes(e / "t.txt"), "\"\xC4\xD6\xFC\"\x80\x82\x9F?\r\n");
    EXPECT_EQ(system.files->read_text("t.txt", 1024), "\"ÄÖü\"€‚Ÿ?\r\n");
    EXPECT_THROW(system.files->read_text("missing.txt", 1024), Error);
    EXPECT_THROW(system.files->read_text("e:\\tools", 1024), Error);
}

TEST_F(Files, UnicodeTextComesBackWithoutItsMarkAndAFileWithoutOneReadsAsAnsi) {
    system.files->write_unicode_text("u.txt", "\u03A9\u2603 \u00C4\r\n");
    EXPECT_EQ(bytes(e / "u.txt"), "\xEF\xBB\xBF\u03A9\u2603 \u00C4\r\n");
    const std::pair<std::string, std::string> cases[] = {
        {bytes(e / "u.txt"), "\u03A9\u2603 \u00C4\r\n"},
        {"\xC4 \x80", "\u00C4 \u20AC"}, // no mark: Windows-1252
        {"\xEF\xBB\xBF", ""},           // the mark alone
        {"\xEF\xBB\xBF"
         "a\xFF",
         "a\uFFFD"},                  // a malformed byte behind the mark
        {"\xEF\xBB", "\u00EF\u00BB"}, // half a mark is text
    };
    for (const auto& [on_disk, read] : cases) {
        put(e / "c.txt", on_disk);
        EXPECT_EQ(system.files->read_unicode_text("c.txt", 64), read) << on_disk;
    }
    EXPECT_THROW(system.files->read_unicode_text("missing.txt", 64), Error);
}

TEST_F(Files, AFileLargerThanTheLimitIsUnreadable) {
    put(e / "three.txt", "abc");
    put(e / "marked.txt", "\xEF\xBB\xBF\xC3\xBC"); // the mark counts: five bytes
    EXPECT_EQ(system.files->read_text("three.txt", 3), "abc");
    EXPECT_THROW(system.files->read_text("three.txt", 2), Error);
    EXPECT_EQ(system.files->read_unicode_text("marked.txt", 5), "\u00FC");
    EXPECT_THROW(system.files->read_unicode_text("marked.txt", 4), Error);
    EXPECT_EQ(system.files->read_text("three.txt", std::numeric_limits<std::size_t>::max()), "abc");

    // Measured before it is read: a sparse file of 4 GiB fails at once, whatever it would take to read.
    std::filesystem::resize_file(put_empty(e / "huge.bin"), std::uintmax_t{4} << 30);
    EXPECT_THROW(system.files->read_text("huge.bin", 1 << 20), Error);
    EXPECT_THROW(system.files->read_unicode_text("huge.bin", 1 << 20), Error);
}

TEST(BoundedRead, AFileThatSaysItIsEmptyIsStillReadNoFurtherThanTheLimit) {
    // The kernel's files measure 0 bytes and give more when read, as a file that grows would.
    const auto services = platform::make_system_services();
    platform::Files& files = *services->system().files;
    ASSERT_EQ(std::filesystem::file_size("/proc/self/status"), 0u);
    EXPECT_THROW(files.read_text("/proc/self/status", 16), Error);
    EXPECT_NE(files.read_text("/proc/self/status", 1 << 20).find("Name:"), std::string::npos);
}

// 100-ns ticks since 1601-01-01 UTC: the Unix epoch is 116444736000000000 of them.
constexpr std::uint64_t kUnixEpochTicks = 116444736000000000u;

TEST_F(Files, ListingGivesTheLastWriteAndTellsLinksAndMountPoints) {
    put(e / "f.txt", "12345");
    std::filesystem::create_directory(e / "sub");
    put(e / "sub" / "in.txt", "x");
    std::filesystem::create_symlink(e / "f.txt", e / "link.txt");
    std::filesystem::create_directory_symlink(e / "sub", e / "linked");
    std::filesystem::create_symlink(e / "nowhere", e / "dangling");
    const auto set_time = [](const std::filesystem::path& entry, std::int64_t seconds, long nanoseconds) {
        const struct timespec times[2] = {{0, UTIME_OMIT}, {static_cast<time_t>(seconds), nanoseconds}};
        ASSERT_EQ(::utimensat(AT_FDCWD, entry.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << entry;
    };
    set_time(e / "f.txt", 1710000000, 123456789);
    set_time(e / "sub", -86400, 999999999); // the day before the epoch

    struct Want {
        bool folder, reparse;
        std::uint64_t size, modified;
    };
    std::map<std::string, Want> got;
    for (const platform::FolderEntry& entry : system.files->list_folder("e:\\"))
        if (entry.name != "tools")
            got[entry.name] = {entry.folder, entry.reparse, entry.size, entry.modified};
    const std::uint64_t f_ticks = kUnixEpochTicks + 17100000001234567u;
    const std::uint64_t sub_ticks = kUnixEpochTicks - 864000000000u + 9999999u;
    const std::map<std::string, Want> want = {
        {"f.txt", {false, false, 5, f_ticks}},
        {"sub", {true, false, 0, sub_ticks}},
        {"link.txt", {false, true, 5, f_ticks}}, // what it shows, marked as a link
        {"linked", {true, true, 0, sub_ticks}},
    };
    ASSERT_EQ(got.size(), want.size());
    for (const auto& [name, w] : want) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(got.contains(name));
        EXPECT_EQ(got[name].folder, w.folder);
        EXPECT_EQ(got[name].reparse, w.reparse);
        EXPECT_EQ(got[name].size, w.size);
        EXPECT_EQ(got[name].modified, w.modified);
    }
}

TEST(Listing, AFolderOnAnotherFileSystemIsAMountPoint) {
    struct stat root {
    }, proc{}, usr{};
    ASSERT_EQ(::stat("/", &root), 0);
    ASSERT_EQ(::stat("/proc", &proc), 0);
    ASSERT_EQ(::lstat("/usr", &usr), 0);
    if (proc.st_dev == root.st_dev || usr.st_dev != root.st_dev || !S_ISDIR(usr.st_mode))
        GTEST_SKIP() << "needs /proc mounted and /usr a folder of the root file system";
    const auto services = platform::make_system_services(); // drive c is "/"
    std::map<std::string, platform::FolderEntry> entries;
    for (platform::FolderEntry& entry : services->system().files->list_folder("c:\\"))
        entries[entry.name] = entry;
    ASSERT_TRUE(entries.contains("proc") && entries.contains("usr"));
    EXPECT_TRUE(entries["proc"].folder);
    EXPECT_TRUE(entries["proc"].reparse);
    EXPECT_TRUE(entries["usr"].folder);
    EXPECT_FALSE(entries["usr"].reparse);
}

TEST(Cp1252, EveryByteRoundTrips) {
    std::string all;
    for (int byte = 0; byte < 256; ++byte)
        all += static_cast<char>(byte);
    const std::string utf8 = platform::posix::cp1252_to_utf8(all);
    EXPECT_EQ(platform::posix::utf8_to_cp1252(utf8), all);
    EXPECT_EQ(platform::posix::utf8_to_cp1252("\xC3"), "?") << "cut-off sequence";
    EXPECT_EQ(platform::posix::utf8_to_cp1252("\xF0\x9F\x98\x80"), "?") << "outside the code page";
}

TEST_F(Files, ProgramFolderDrivesAndScreenComeFromTheConfig) {
    EXPECT_EQ(system.files->program_folder(), "e:\\");
    EXPECT_EQ(system.drives->list(), (std::vector<Drive>{*Drive::of('d'), *Drive::of('e')}));
    EXPECT_EQ(system.drives->label(*Drive::of('d')), "");
    EXPECT_EQ(system.drives->label(*Drive::of('E')), "STICK");
    EXPECT_EQ(system.drives->label(*Drive::of('q')), "");
    EXPECT_EQ(system.screen->size_twips().width, 15360);
    EXPECT_EQ(system.screen->size_twips().height, 11520);
}

TEST_F(Files, VolumesComeFromTheConfigOrTheFolderItself) {
    const platform::Volume e_volume = system.drives->volume(*Drive::of('E'));
    EXPECT_TRUE(e_volume.ready);
    EXPECT_EQ(e_volume.label, "STICK");
    EXPECT_EQ(e_volume.file_system, "NTFS");
    EXPECT_GT(e_volume.total_bytes, 0u);
    EXPECT_NE(e_volume.serial, system.drives->volume(*Drive::of('d')).serial);
    EXPECT_FALSE(system.drives->volume(*Drive::of('x')).ready) << "an unmapped drive";

    auto config = config_for(e, d);
    config.volumes['d'] = {
        .ready = true, .label = "", .serial = 7, .file_system = "FAT32", .free_bytes = 10, .total_bytes = 100};
    platform::posix::PosixServices fat{config};
    const platform::Volume d_volume = fat.system().drives->volume(*Drive::of('d'));
    EXPECT_EQ(d_volume.file_system, "FAT32");
    EXPECT_EQ(d_volume.free_bytes, 10u);
    EXPECT_EQ(d_volume.serial, 7u);
}

TEST(DefaultServices, DriveCIsTheRootAndTheProgramFolderHoldsThisExecutable) {
    const auto services = platform::make_system_services();
    const std::string folder = services->system().files->program_folder();
    std::string expected = "c:" + std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
    std::replace(expected.begin(), expected.end(), '/', '\\');
    EXPECT_EQ(folder, expected);
    EXPECT_TRUE(services->system().files->attributes(folder + "\\").folder);
    EXPECT_TRUE(services->system().files->attributes("/proc/self/exe").exists) << "a Linux absolute path works as is";
}

TEST(DefaultServices, RandomBytesHaveTheirSizeAndNeverRepeat) {
    const auto services = platform::make_system_services();
    platform::Random& random = *services->system().random;
    const std::string first = random.bytes(32);
    EXPECT_EQ(first.size(), 32u);
    EXPECT_NE(first, random.bytes(32));
    EXPECT_NE(first, std::string(32, '\0'));
    EXPECT_EQ(random.bytes(0), "");
    EXPECT_EQ(random.bytes(100000).size(), 100000u) << "more than one call of the kernel gives";
}

} // namespace
} // namespace vk::test
