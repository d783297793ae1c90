// Files on the drive folders: attributes kept in user.DOSATTRIB, folders, and text in Windows-1252.
#include "core/error.h"
#include "platform/posix/cp1252.h"
#include "tests/platform_posix/posix_fixture.h"

namespace vk::test {
namespace {

using Files = PosixDrivesTest;

struct AttributeCase {
    const char* dos; // empty: no attribute at all
    bool hidden, system, readonly;
};

TEST_F(Files, AttributesComeFromTheExtendedAttributeInHexOrDecimal) {
    const AttributeCase cases[] = {
        {"", false, false, false},        {"0x2", true, false, false},  {"0x6", true, true, false},
        {"6", true, true, false},         {"0x21", false, false, true}, {"0X22", true, false, false},
        {"garbage", false, false, false},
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
    EXPECT_EQ(system.files->read_text("t.txt"), "\"ÄÖü\"€‚Ÿ?\r\n");
    EXPECT_THROW(system.files->read_text("missing.txt"), Error);
    EXPECT_THROW(system.files->read_text("e:\\tools"), Error);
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
    EXPECT_EQ(system.drives->letters(), (std::vector<char>{'d', 'e'}));
    EXPECT_EQ(system.drives->label('d'), "");
    EXPECT_EQ(system.drives->label('E'), "STICK");
    EXPECT_EQ(system.drives->label('q'), "");
    EXPECT_EQ(system.screen->size_twips().width, 15360);
    EXPECT_EQ(system.screen->size_twips().height, 11520);
}

TEST_F(Files, VolumesComeFromTheConfigOrTheFolderItself) {
    const platform::Volume e_volume = system.drives->volume('E');
    EXPECT_TRUE(e_volume.ready);
    EXPECT_EQ(e_volume.label, "STICK");
    EXPECT_EQ(e_volume.file_system, "NTFS");
    EXPECT_GT(e_volume.total_bytes, 0u);
    EXPECT_NE(e_volume.serial, system.drives->volume('d').serial);
    EXPECT_FALSE(system.drives->volume('x').ready) << "an unmapped drive";

    auto config = config_for(e, d);
    config.volumes['d'] = {
        .ready = true, .label = "", .serial = 7, .file_system = "FAT32", .free_bytes = 10, .total_bytes = 100};
    platform::posix::PosixServices fat{config};
    const platform::Volume d_volume = fat.system().drives->volume('d');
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

} // namespace
} // namespace vk::test
