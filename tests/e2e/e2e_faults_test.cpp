// The real exe under Wine where things go wrong on the stick: files it cannot read, paths too long for the old
// limits, damaged or write-protected settings and initials, and a stick that takes no writes at all.
#include "core/text.h"
#include "platform/win32/handles.h"
#include "tests/e2e/stick.h"
#include <gmock/gmock.h>
#include <optional>

namespace vk::e2e {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Whether the file system keeps writers out of this file, as Windows does for a read-only one.
bool refuses_writes(const std::wstring& path) {
    const platform::win32::FileHandle writer(CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    return !writer;
}

// The long form of a path, which the file functions take beyond MAX_PATH.
std::wstring long_form(const std::wstring& path) {
    return L"\\\\?\\" + path;
}

TEST_F(Stick, AFileLockedByAnotherProgramFailsTheBackupAndStaysAsItWas) {
    write_file(on_stick(L"note.txt"), "one file\r\n");
    make_folder(on_stick(L"Post"));
    write_file(on_stick(L"Post\\postfach.db"), random_bytes(200000, 13));
    write_file(on_stick(L"Post\\frei.txt"), "free\r\n");
    const Tree before = snapshot(stick_);

    // As a mail or database program holds its file: open for writing and shared with nobody.
    platform::win32::FileHandle lock(CreateFileW(on_stick(L"Post\\postfach.db").c_str(), GENERIC_READ | GENERIC_WRITE,
                                                 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(lock) << "cannot lock the file (error " << GetLastError() << ")";
    {
        const platform::win32::FileHandle other(CreateFileW(on_stick(L"Post\\postfach.db").c_str(), GENERIC_READ,
                                                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_FALSE(other) << "the lock does not keep others out, so this case shows nothing";
    }

    HWND main = start();
    ASSERT_TRUE(main);
    ASSERT_TRUE(back_up(main, L'd', kEnglish));
    expect_completion_view(main, kEnglish, false);
    click(control_with_text(main, kEnglish.command3));
    expect_program_ends();

    lock.close();
    EXPECT_THAT(differences(before, outside(snapshot(stick_), from_root(L"+Vemo"))), IsEmpty());
}

TEST_F(Stick, APathBeyond260CharactersIsRefusedBeforeTheCopy) {
    write_file(on_stick(L"note.txt"), "one file\r\n");
    std::wstring deep = on_stick(L"Projekte");
    make_folder(long_form(deep));
    for (int level = 1; level <= 7; ++level) {
        deep = path::join(deep, L"Unterordner mit einem recht langen Namen " + std::to_wstring(level));
        make_folder(long_form(deep));
    }
    const std::wstring file = path::join(deep, L"tief unten.bin");
    write_file(long_form(file), random_bytes(40000, 17));
    ASSERT_GT(file.size(), 260u);
    const Tree before = snapshot(long_form(stick_));

    HWND main = start();
    ASSERT_TRUE(main);
    ASSERT_TRUE(back_up(main, L'd', kEnglish));
    expect_completion_view(main, kEnglish, false);
    EXPECT_THAT(reason_line(main, kEnglish), ::testing::StartsWith(L"Path too long: E:\\Projekte"));
    EXPECT_THAT(names_in(target_), IsEmpty()) << "something was written on the target";
    click(control_with_text(main, kEnglish.command3));
    expect_program_ends();
    EXPECT_THAT(differences(before, outside(snapshot(long_form(stick_)), from_root(L"+Vemo"))), IsEmpty());
}

// Settings and initials files as a crash, a full stick or a hand edit leave them: the program must start, speak
// the language their content gives, back up and end.
constexpr wchar_t kStickDrive = L'*'; // the drive list's starting entry: the drive the program runs from

struct BadFiles {
    const char* name;
    std::optional<std::string> settings = std::nullopt; // no value: no settings file
    bool settings_read_only = false;
    std::optional<std::string> initials = std::nullopt; // no value: no initials file
    const MainTexts* texts = &kEnglish;
    wchar_t drive = L'c';           // selected at the start
    const wchar_t* suffix = L"";    // after the date in the backup folder's name
    bool initials_recreated = true; // afterwards the initials file holds CR LF alone, else its old bytes
    bool stores_drive = true;       // closing stores the chosen drive in the settings file
};

void PrintTo(const BadFiles& bad, std::ostream* out) {
    *out << bad.name;
}

std::vector<BadFiles> bad_files() {
    const std::string english = "[frmLanguages]\r\nOption2=0\r\nOption1=-1\r\n";
    // Up to a megabyte, the most the program reads of a settings file; one byte more and it reads none of it.
    constexpr std::size_t kSettingsLimit = 1u << 20;
    std::string big = "[Notizen]\r\n";
    for (int line = 0;; ++line) {
        const std::string next = "Zeile" + std::to_string(line) + "=" + std::string(60, 'x') + "\r\n";
        if (big.size() + next.size() + english.size() > kSettingsLimit)
            break;
        big += next;
    }
    const std::size_t pad = kSettingsLimit - big.size() - english.size(); // a comment line fills it up exactly
    big += pad >= 3 ? ";" + std::string(pad - 3, ' ') + "\r\n" : std::string(pad, '\n');
    big += english;
    const std::string too_big = big + "\r\n";
    return {
        // A settings file without language entries means German; without a drive entry the list stays put.
        {.name = "SettingsEmpty", .settings = "", .texts = &kGerman, .drive = kStickDrive},
        {.name = "SettingsBinary",
         .settings = "\x01" + random_bytes(4096, 21),
         .texts = &kGerman,
         .drive = kStickDrive},
        // Entries behind a megabyte of others are found all the same.
        {.name = "SettingsOfOneMegabyte", .settings = big, .drive = kStickDrive},
        // A larger file is left alone, read as an empty one and never written.
        {.name = "SettingsPastOneMegabyte",
         .settings = too_big,
         .texts = &kGerman,
         .drive = kStickDrive,
         .stores_drive = false},
        // A drive that is no number: drive C, as if there were no file.
        {.name = "SettingsDriveNotANumber", .settings = "[Hauptform]\r\nDrive1=abc\r\n" + english},
        // A stored -1 selects nothing: drive C, never a drive-relative backup onto the stick.
        {.name = "SettingsNothingSelected", .settings = "[Hauptform]\r\nDrive1=-1\r\n" + english},
        // A language that is no number: the language window falls back as for a missing file.
        {.name = "SettingsLanguageNotANumber", .settings = "[frmLanguages]\r\nOption1=yes\r\n", .drive = kStickDrive},
        // Closing cannot store the drive; the file keeps what it held.
        {.name = "SettingsReadOnly",
         .settings = "[frmLanguages]\r\nOption2=-1\r\nOption1=0\r\n",
         .settings_read_only = true,
         .texts = &kGerman,
         .drive = kStickDrive,
         .stores_drive = false},
        // The initials are the content without its first character and its last three, at most four of them.
        {.name = "InitialsEmpty", .initials = ""},
        {.name = "InitialsTooShort", .initials = "ABC"},
        {.name = "InitialsBinary",
         .initials = std::string(1, '\0') + "Q9x!" + random_bytes(2000, 29),
         .suffix = L"_Q9x!",
         .initials_recreated = false},
        {.name = "InitialsOfSixtyKilobytes",
         .initials = "\"WXYZ" + std::string(60000, 'a') + "\"\r\n",
         .suffix = L"_WXYZ",
         .initials_recreated = false},
        // Past 64 KiB it is no initials file: made anew, as an unreadable one is.
        {.name = "InitialsOfOneMegabyte", .initials = "\"WXYZ" + std::string(1u << 20, 'a') + "\"\r\n"},
        {.name = "InitialsWithoutQuotes", .initials = "ABCDEF", .suffix = L"_BC", .initials_recreated = false},
    };
}

class DamagedFiles : public Stick, public ::testing::WithParamInterface<BadFiles> {};

TEST_P(DamagedFiles, TheProgramStartsBacksUpAndEnds) {
    const BadFiles& bad = GetParam();
    write_file(on_stick(L"note.txt"), "one file\r\n");
    make_folder(in_home(L"+Vemo"), FILE_ATTRIBUTE_HIDDEN);
    make_folder(in_home(kProgramFolder));
    if (bad.settings)
        write_file(settings_path(), *bad.settings, bad.settings_read_only ? FILE_ATTRIBUTE_READONLY : 0);
    if (bad.initials)
        write_file(initials_path(), *bad.initials);
    const Tree before = snapshot(stick_);

    HWND main = start();
    ASSERT_TRUE(main);
    expect_idle_view(main, *bad.texts);
    const wchar_t drive = bad.drive == kStickDrive ? text::ascii_lower(letter_of(stick_)) : bad.drive;
    EXPECT_EQ(shown_entry(combo(main)).substr(0, 2), std::wstring(1, drive) + L":");

    ASSERT_TRUE(back_up(main, L'd', *bad.texts));
    expect_completion_view(main, *bad.texts, true);
    const Tree copied = snapshot(stick_);
    EXPECT_THAT(names_in(on_target(L"+Vemokeep")),
                ElementsAre(L"+Vemokeep_" + stamp_ + bad.suffix, L"+Vemokeep_" + stamp_ + bad.suffix + L".ini",
                            L"+Vemokeep_" + stamp_ + bad.suffix + L".sha256"));
    EXPECT_THAT(backup_differences(copied, snapshot(backup_folder(target_, bad.suffix))), IsEmpty());
    const int drive_position = position_of_drive(combo(main), L'd');
    click(control_with_text(main, bad.texts->command3));
    expect_program_ends();
    EXPECT_THAT(dialogs_, IsEmpty());

    EXPECT_THAT(differences(outside(before, from_root(L"+Vemo")), outside(snapshot(stick_), from_root(L"+Vemo"))),
                IsEmpty());
    EXPECT_EQ(read_file(initials_path()), bad.initials_recreated ? "\r\n" : *bad.initials);
    if (bad.settings_read_only) {
        EXPECT_TRUE(GetFileAttributesW(settings_path().c_str()) & FILE_ATTRIBUTE_READONLY);
        if (refuses_writes(settings_path()))
            EXPECT_EQ(read_file(settings_path()), *bad.settings) << "a read-only settings file was changed";
        else
            note("this file system lets a read-only file be written (as Wine does for root): its bytes show nothing");
    }
    if (!bad.stores_drive && !bad.settings_read_only) {
        EXPECT_EQ(read_file(settings_path()), *bad.settings) << "a settings file too large to read was changed";
    }
    if (bad.stores_drive) {
        EXPECT_THAT(settings(),
                    Contains(std::pair{std::string("Hauptform"),
                                       std::vector<std::string>{"Drive1=" + std::to_string(drive_position)}}));
    }
}

INSTANTIATE_TEST_SUITE_P(E2e, DamagedFiles, ::testing::ValuesIn(bad_files()),
                         [](const ::testing::TestParamInfo<BadFiles>& info) { return std::string(info.param.name); });

// Sticks with their lock switch on, as tests/e2e/run-e2e.sh fills them before it makes them read-only.
struct Locked {
    const char* name;
    const wchar_t* drive_variable;
    const MainTexts* texts;
    wchar_t drive; // selected at the start
    const wchar_t* suffix;
};

void PrintTo(const Locked& locked, std::ostream* out) {
    *out << locked.name;
}

class WriteProtectedStick : public Stick, public ::testing::WithParamInterface<Locked> {};

TEST_P(WriteProtectedStick, StartsBacksUpAndEnds) {
    const Locked& locked = GetParam();
    const std::wstring stick = env(locked.drive_variable);
    if (stick.empty() || !exists(stick + L"\\"))
        GTEST_SKIP() << "no such stick mapped: " << utf8(locked.drive_variable);
    const Tree before = snapshot(stick);
    ASSERT_TRUE(before.contains(kExeName));

    HWND main = start(stick);
    ASSERT_TRUE(main);
    expect_idle_view(main, *locked.texts);
    const wchar_t drive = locked.drive == kStickDrive ? text::ascii_lower(letter_of(stick)) : locked.drive;
    EXPECT_EQ(shown_entry(combo(main)).substr(0, 2), std::wstring(1, drive) + L":");
    ASSERT_TRUE(back_up(main, L'd', *locked.texts));
    expect_completion_view(main, *locked.texts, true);
    EXPECT_THAT(names_in(on_target(L"+Vemokeep")),
                ElementsAre(L"+Vemokeep_" + stamp_ + locked.suffix, L"+Vemokeep_" + stamp_ + locked.suffix + L".ini",
                            L"+Vemokeep_" + stamp_ + locked.suffix + L".sha256"));
    EXPECT_THAT(backup_differences(before, snapshot(backup_folder(target_, locked.suffix))), IsEmpty());
    // Closing tries to store the drive; that it cannot must not keep the program from ending.
    click(control_with_text(main, locked.texts->command3));
    expect_program_ends();
    EXPECT_THAT(dialogs_, IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(E2e, WriteProtectedStick,
                         ::testing::Values(
                             // Nothing stored, and the program's folders cannot be made: as on a first start.
                             Locked{"Bare", L"VEMOKEEP_E2E_LOCKED_STICK", &kEnglish, L'c', L""},
                             // Settings (German, no drive) and initials RO readable, but not writable.
                             Locked{"WithProgramFolder", L"VEMOKEEP_E2E_LOCKED_SETTINGS", &kGerman, kStickDrive,
                                    L"_RO"}),
                         [](const ::testing::TestParamInfo<Locked>& info) { return std::string(info.param.name); });

} // namespace
} // namespace vk::e2e
