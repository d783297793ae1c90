// The real exe under Wine keeping the last backups: the keep-backups window in both languages and its storing,
// records beside the backups, the oldest going to Wine's Recycle Bin and coming back whole, and what is never touched.
#include "core/text.h"
#include "tests/e2e/stick.h"
#include <cstdio>
#include <gmock/gmock.h>
#include <map>

namespace vk::e2e {
namespace {

using ::testing::Contains;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::UnorderedElementsAreArray;

constexpr const wchar_t* kEnglishItem = L"Keep backups \u2026";
constexpr const wchar_t* kGermanItem = L"Sicherungen behalten \u2026";
constexpr const char* kKeepThree =
    "[frmLanguages]\r\nOption2=0\r\nOption1=-1\r\n[frmBackups]\r\nOption1=0\r\nOption2=-1\r\n"
    "Option3=0\r\n";
const std::wstring kOneRecycled = L"Moved to the Recycle Bin: 1 older backup";
const std::wstring kNoRecycleBin = L"No Recycle Bin: none removed";

std::uint64_t files_in(const std::wstring& folder) {
    std::uint64_t files = 0;
    for (const auto& [path, entry] : snapshot(folder))
        files += entry.folder ? 0 : 1;
    return files;
}

// The volume serial number as the system shows it: "4500-0000".
std::string serial_of(const std::wstring& drive) {
    DWORD serial = 0;
    GetVolumeInformationW((drive + L"\\").c_str(), nullptr, 0, &serial, nullptr, nullptr, nullptr, 0);
    char text[16];
    std::snprintf(text, sizeof text, "%04lX-%04lX", static_cast<unsigned long>(serial >> 16),
                  static_cast<unsigned long>(serial & 0xFFFF));
    return text;
}

class Keep : public Stick {
  protected:
    void SetUp() override {
        Stick::SetUp();
        write_file(on_stick(L"note.txt"), "one file\r\n");
        make_folder(on_stick(L"Docs"));
        write_file(on_stick(L"Docs\\a.bin"), random_bytes(5000, 3));
        make_folder(on_stick(L"+Vemo"));
        make_folder(on_stick(kProgramFolder));
        write_file(settings_path(), kKeepThree);
    }

    // One run from `from` (the stick unless told): a backup onto `drive`; whether it succeeded, and the line
    // about older backups ("" for none).
    std::pair<bool, std::wstring> run(wchar_t drive, const std::wstring& from = L"") {
        HWND main = start(from);
        if (!main || !back_up(main, drive, kEnglish))
            return {false, L"?"};
        const bool success = reports_success(main, kEnglish);
        shown_ = shown_texts(main);
        const std::wstring line = success ? reason_line(main, kEnglish) : L"";
        if (!line.empty()) {
            // Within the window: the whole line lies in the client area.
            HWND label = control_with_text(main, line);
            RECT client{}, box{};
            GetClientRect(main, &client);
            MapWindowPoints(main, nullptr, reinterpret_cast<POINT*>(&client), 2);
            GetWindowRect(label, &box);
            EXPECT_TRUE(box.left >= client.left && box.right <= client.right && box.top >= client.top &&
                        box.bottom <= client.bottom)
                << "the line leaves the window";
            // And the text, in the label's own font and wrapped as the label wraps it, within the label: nothing
            // cut off.
            HDC dc = GetDC(label);
            const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(label, WM_GETFONT, 0, 0)));
            RECT needed{0, 0, box.right - box.left, 0};
            DrawTextW(dc, line.c_str(), static_cast<int>(line.size()), &needed, DT_CALCRECT | DT_WORDBREAK);
            SelectObject(dc, old);
            ReleaseDC(label, dc);
            EXPECT_LE(needed.right, box.right - box.left) << "a word of the line is wider than its label";
            EXPECT_LE(needed.bottom, box.bottom - box.top) << "the line needs more than its label's height";
        }
        PostMessageW(main, WM_CLOSE, 0, 0);
        expect_program_ends();
        return {success, line};
    }

    std::vector<std::wstring> in_keep(const std::wstring& drive) const {
        return names_in(path::join(drive, L"+Vemokeep"));
    }
    std::wstring trash_ = env(L"VEMOKEEP_E2E_TRASH");
    std::vector<std::wstring> shown_; // what the last run's completion view showed
};

TEST_F(Keep, TheWindowSpeaksBothLanguagesFollowsTheChangeAndStoresOnCloseAndAtTheEnd) {
    write_file(settings_path(), "[frmLanguages]\r\nOption2=0\r\nOption1=-1\r\n");
    HWND main = start();
    ASSERT_TRUE(main);
    const auto item = program_->menu_item(main, kEnglishItem);
    ASSERT_TRUE(item) << "no menu item " << utf8(kEnglishItem);
    ExeProcess::choose(main, *item);
    HWND window = program_->wait_window(L"+Keep backups", 10s);
    ASSERT_TRUE(window) << "no keep-backups window";
    EXPECT_TRUE(GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
    EXPECT_FALSE(GetWindowLongW(window, GWL_STYLE) & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME));
    EXPECT_FALSE(GetWindow(window, GW_OWNER)) << "a window with an owner";
    HWND all = control_with_text(window, L"all");
    HWND three = control_with_text(window, L"the last 3");
    HWND ten = control_with_text(window, L"the last 10");
    ASSERT_TRUE(all && three && ten) << "option texts";
    EXPECT_TRUE(checked(all)) << "keeping all is the default";
    EXPECT_FALSE(checked(three) || checked(ten));
    click(three);
    EXPECT_TRUE(wait_until([&] { return checked(three) && !checked(all); }, 5s));

    // German chosen while the window is open: it follows at once.
    const auto change = program_->menu_item(main, L"Change Language");
    ASSERT_TRUE(change);
    ExeProcess::choose(main, *change);
    HWND languages = program_->wait_window(L"+Languages", 10s);
    ASSERT_TRUE(languages);
    click(control_with_text(languages, L"German"));
    // Read from outside while the program re-labels: the last of its texts settles the change.
    EXPECT_TRUE(wait_until([&] { return control_with_text(window, L"die letzten 10") != nullptr; }, 5s));
    EXPECT_EQ(text_of(window), L"+Sicherungen behalten");
    EXPECT_TRUE(control_with_text(window, L"alle"));
    EXPECT_TRUE(checked(control_with_text(window, L"die letzten 3")));
    EXPECT_TRUE(program_->menu_item(main, kGermanItem)) << "the menu item did not switch";
    PostMessageW(languages, WM_CLOSE, 0, 0);

    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_TRUE(wait_until([&] { return !program_->window(L"+Sicherungen behalten", false); }, 5s));
    EXPECT_THAT(settings(), Contains(std::pair{std::string("frmBackups"),
                                               std::vector<std::string>{"Option1=0", "Option2=-1", "Option3=0"}}));

    // Opened again it restores the choice; a new one made with the window open is stored when the program ends.
    ExeProcess::choose(main, *program_->menu_item(main, kGermanItem));
    window = program_->wait_window(L"+Sicherungen behalten", 10s);
    ASSERT_TRUE(window);
    EXPECT_TRUE(checked(control_with_text(window, L"die letzten 3")));
    click(control_with_text(window, L"die letzten 10"));
    EXPECT_TRUE(wait_until([&] { return checked(control_with_text(window, L"die letzten 10")); }, 5s));
    PostMessageW(main, WM_CLOSE, 0, 0);
    expect_program_ends();
    EXPECT_THAT(settings(), Contains(std::pair{std::string("frmBackups"),
                                               std::vector<std::string>{"Option1=0", "Option2=0", "Option3=-1"}}));
}

TEST_F(Keep, FourBackupsWithTheLastThreeLeaveThreeAndTheOldestComesBackFromTheRecycleBin) {
    ASSERT_FALSE(trash_.empty()) << "VEMOKEEP_E2E_TRASH must name Wine's trash (tests/e2e/run-e2e.sh sets it)";
    const std::wstring other = env(L"VEMOKEEP_E2E_REMOVABLE");
    ASSERT_FALSE(other.empty()) << "the other stick is the removable drive";
    wipe(other);
    const std::string serial = serial_of(stick_);
    note("the stick as Wine shows it: serial " + serial + " (Wine makes it from the drive letter), the other " +
         serial_of(other));
    ASSERT_NE(serial, serial_of(other));

    // Another stick's backup, made by the program run from that stick; a folder without a record and a file
    // outside +Vemokeep: never touched.
    ASSERT_TRUE(CopyFileW(exe_.c_str(), path::join(other, kExeName).c_str(), FALSE));
    EXPECT_TRUE(run(L'd', other).first);
    const std::wstring theirs = names_in(on_target(L"+Vemokeep")).front();
    ASSERT_FALSE(theirs.ends_with(L".ini")) << utf8(theirs);
    EXPECT_EQ(record_at(on_target(L"+Vemokeep\\" + theirs + L".ini"))["StickSerial"], serial_of(other));
    make_folder(on_target(L"+Vemokeep\\+Vemokeep_2020-01-02"));
    write_file(on_target(L"+Vemokeep\\+Vemokeep_2020-01-02\\plain.txt"), "no record");
    write_file(on_target(L"elsewhere.txt"), "outside");
    const Tree untouched = snapshot(target_);

    for (int n = 0; n < 3; ++n) {
        const auto [success, line] = run(L'd');
        EXPECT_TRUE(success) << "run " << n + 1;
        EXPECT_EQ(line, L"") << "run " << n + 1;
    }
    const auto [success, line] = run(L'd');
    EXPECT_TRUE(success);
    EXPECT_EQ(line, kOneRecycled);

    // The other stick's backup took today's plain name, so ours are numbered; the first of ours went.
    ASSERT_EQ(theirs, L"+Vemokeep_" + stamp_);
    const std::wstring oldest = theirs + L"_1";
    std::vector<std::wstring> expected{theirs, theirs + L".ini", theirs + L".sha256", L"+Vemokeep_2020-01-02"};
    for (const wchar_t* n : {L"_2", L"_3", L"_4"}) {
        expected.push_back(theirs + n);
        expected.push_back(theirs + n + L".ini");
        expected.push_back(theirs + n + L".sha256");
        auto record = record_at(backup_folder(target_, std::wstring(n) + L".ini"));
        EXPECT_EQ(record["Folder"], utf8(theirs + n));
        EXPECT_EQ(record["StickSerial"], serial);
        EXPECT_EQ(record["Complete"], "yes");
        EXPECT_EQ(record["Files"], std::to_string(files_in(backup_folder(target_, n))));
    }
    EXPECT_THAT(in_keep(target_), UnorderedElementsAreArray(expected));
    const Tree now = snapshot(target_);
    for (const auto& [path, entry] : untouched) {
        EXPECT_TRUE(now.count(path) && now.at(path) == entry) << utf8(path) << " changed";
    }

    // In the Recycle Bin, folder and record; restored, the backup is whole again.
    EXPECT_THAT(names_in(path::join(trash_, L"files")),
                UnorderedElementsAreArray({oldest, oldest + L".ini", oldest + L".sha256"}));
    EXPECT_EQ(names_in(path::join(trash_, L"info")).size(), 3u);
    for (const std::wstring& name : {oldest, oldest + L".ini", oldest + L".sha256"})
        ASSERT_TRUE(
            MoveFileW(path::join(path::join(trash_, L"files"), name).c_str(), on_target(L"+Vemokeep\\" + name).c_str()))
            << utf8(name) << " error " << GetLastError();
    auto restored = record_at(backup_folder(target_, L"_1.ini"));
    EXPECT_EQ(restored["Folder"], utf8(oldest));
    EXPECT_EQ(restored["Files"], std::to_string(files_in(backup_folder(target_, L"_1"))));
    EXPECT_EQ(restored["Files"], "6") << "the exe, note.txt, a.bin, the settings, the initials and the identity file";
    EXPECT_THAT(backup_differences(outside(snapshot(stick_), L"+Vemo"),
                                   outside(snapshot(backup_folder(target_, L"_1")), L"+Vemo")),
                IsEmpty());
    wipe(other);
}

TEST_F(Keep, ARemovableTargetHasNoRecycleBinSoNothingGoesAndTheViewSaysSo) {
    const std::wstring removable = env(L"VEMOKEEP_E2E_REMOVABLE");
    ASSERT_FALSE(removable.empty()) << "tests/e2e/run-e2e.sh maps a removable drive";
    ASSERT_EQ(GetDriveTypeW((removable + L"\\").c_str()), static_cast<UINT>(DRIVE_REMOVABLE));
    wipe(removable);
    for (int n = 0; n < 3; ++n)
        EXPECT_TRUE(run(letter_of(removable)).first) << "run " << n + 1;
    const Tree before = snapshot(removable);
    const auto [success, line] = run(letter_of(removable));
    EXPECT_TRUE(success);
    EXPECT_EQ(line, kNoRecycleBin);
    EXPECT_EQ(in_keep(removable).size(), 12u) << "four backups, their records and manifests";
    const Tree after = snapshot(removable);
    for (const auto& [path, entry] : before) {
        EXPECT_TRUE(after.count(path)) << utf8(path) << " is gone";
    }
    EXPECT_THAT(names_in(path::join(trash_, L"files")), IsEmpty());
    wipe(removable);
}

TEST_F(Keep, AFailedBackupPrunesNothing) {
    for (int n = 0; n < 3; ++n)
        EXPECT_TRUE(run(L'd').first) << "run " << n + 1;
    const Tree before = snapshot(target_);
    // A file held open by another program makes the backup fail.
    const HANDLE lock = CreateFileW(on_stick(L"note.txt").c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(lock, INVALID_HANDLE_VALUE);
    const auto [success, line] = run(L'd');
    CloseHandle(lock);
    EXPECT_FALSE(success);
    EXPECT_EQ(line, L"");
    // In its place the reason, naming the file that did not arrive.
    EXPECT_THAT(shown_, Contains(L"1 missing: E:\\note.txt")) << "the reason line";
    const Tree after = snapshot(target_);
    for (const auto& [path, entry] : before) {
        EXPECT_TRUE(after.count(path) && after.at(path) == entry) << utf8(path) << " changed";
    }
    for (const std::wstring& name : in_keep(target_)) {
        EXPECT_FALSE(name.ends_with(L".ini") && !before.count(L"+Vemokeep\\" + name)) << "a record of a failed backup";
    }
    EXPECT_THAT(names_in(path::join(trash_, L"files")), IsEmpty());
}

// Every stick at one letter has one serial under Wine, and here one label too: only the identity tells them apart.
TEST_F(Keep, TwoSticksAtOneLetterKeepEachOthersBackups) {
    for (int n = 0; n < 3; ++n)
        EXPECT_EQ(run(L'd'), std::pair(true, std::wstring())) << "first stick, run " << n + 1;
    const Tree first = snapshot(on_target(L"+Vemokeep"));
    const std::string identity = read_file(in_home(path::join(kProgramFolder, L"+Vemokeep_ID.txt")));
    ASSERT_NE(identity.find("Identity="), std::string::npos) << identity;

    // The other stick: other content, the same settings, and an identity of its own once it backs up.
    ASSERT_TRUE(DeleteFileW(in_home(path::join(kProgramFolder, L"+Vemokeep_ID.txt")).c_str()));
    write_file(on_stick(L"note.txt"), "the other stick\r\n");
    ASSERT_TRUE(DeleteFileW(on_stick(L"Docs\\a.bin").c_str()));
    for (int n = 0; n < 3; ++n)
        EXPECT_EQ(run(L'd'), std::pair(true, std::wstring())) << "second stick, run " << n + 1;
    EXPECT_NE(read_file(in_home(path::join(kProgramFolder, L"+Vemokeep_ID.txt"))), identity);
    EXPECT_EQ(run(L'd'), std::pair(true, kOneRecycled));
    // Its own oldest went; every backup of the first stick is as it was.
    EXPECT_FALSE(exists(backup_folder(target_, L"_3")));
    const Tree now = snapshot(on_target(L"+Vemokeep"));
    for (const auto& [path, entry] : first) {
        EXPECT_TRUE(now.count(path) && now.at(path) == entry) << utf8(path) << " changed";
    }
    EXPECT_EQ(record_at(backup_folder(target_, L".ini"))["StickIdentity"],
              identity.substr(identity.find("Identity=") + 9, 32));
}

TEST_F(Keep, AFileAddedToAnOldBackupKeepsItAndTheLineSaysSo) {
    for (int n = 0; n < 3; ++n)
        EXPECT_TRUE(run(L'd').first) << "run " << n + 1;
    write_file(path::join(backup_folder(target_), L"Docs\\new work.txt"), "saved here after the fact");
    const auto recycled = names_in(path::join(trash_, L"files"));
    EXPECT_EQ(run(L'd'), std::pair(true, std::wstring(L"1 older backup changed: kept")));
    EXPECT_EQ(read_file(path::join(backup_folder(target_), L"Docs\\new work.txt")), "saved here after the fact");
    EXPECT_TRUE(exists(backup_folder(target_, L".ini")));
    EXPECT_EQ(names_in(path::join(trash_, L"files")), recycled) << "nothing went to the Recycle Bin";
}

TEST_F(Keep, InitialsEndingInABlankOrADotGiveBackupsThatALaterOnePrunes) {
    for (const char* initials : {"\"AB \"\r\n", "\"AB.\"\r\n"}) {
        write_file(initials_path(), initials);
        EXPECT_EQ(run(L'd'), std::pair(true, std::wstring())) << initials;
    }
    EXPECT_THAT(
        in_keep(target_),
        UnorderedElementsAreArray({L"+Vemokeep_" + stamp_ + L"_AB", L"+Vemokeep_" + stamp_ + L"_AB.ini",
                                   L"+Vemokeep_" + stamp_ + L"_AB.sha256", L"+Vemokeep_" + stamp_ + L"_AB_1",
                                   L"+Vemokeep_" + stamp_ + L"_AB_1.ini", L"+Vemokeep_" + stamp_ + L"_AB_1.sha256"}));
    EXPECT_EQ(record_at(backup_folder(target_, L"_AB.ini"))["Folder"], utf8(L"+Vemokeep_" + stamp_ + L"_AB"));
    EXPECT_EQ(read_file(initials_path()), "\"AB.\"\r\n") << "the initials file keeps what the user typed";
    EXPECT_TRUE(run(L'd').first);
    EXPECT_EQ(run(L'd'), std::pair(true, kOneRecycled));
    EXPECT_FALSE(exists(backup_folder(target_, L"_AB")));
    EXPECT_TRUE(exists(backup_folder(target_, L"_AB_1")));
}

// The stick labelled by tests/e2e/run-e2e.sh before Wine started, as Wine reads a label once.
TEST_F(Keep, ALabelOutsideTheCodePageKeepsKeepingOn) {
    const std::wstring labelled = env(L"VEMOKEEP_E2E_LABELLED");
    if (labelled.empty())
        GTEST_SKIP() << "tests/e2e/run-e2e.sh maps the labelled stick";
    const std::string label = "\xC5\x81\xC3\x93"
                              "DZ"; // ŁÓDZ: no Ł in cp1252
    wchar_t shown[MAX_PATH + 1] = {};
    ASSERT_TRUE(
        GetVolumeInformationW((labelled + L"\\").c_str(), shown, MAX_PATH + 1, nullptr, nullptr, nullptr, nullptr, 0));
    ASSERT_EQ(utf8(shown), label) << "Wine did not read the stick's label";
    make_folder(path::join(labelled, L"+Vemo"));
    make_folder(path::join(labelled, kProgramFolder));
    write_file(path::join(labelled, path::join(kProgramFolder, L"+Vemo.ini")), kKeepThree);
    for (int n = 0; n < 3; ++n)
        EXPECT_EQ(run(L'd', labelled), std::pair(true, std::wstring())) << "run " << n + 1;
    EXPECT_EQ(record_at(backup_folder(target_, L".ini"))["StickLabel"], label);
    EXPECT_EQ(run(L'd', labelled), std::pair(true, kOneRecycled));
    EXPECT_FALSE(exists(backup_folder(target_)));
}

TEST_F(Keep, NamesThatDifferOnlyInCaseAreRefused) {
    const std::wstring twins = env(L"VEMOKEEP_E2E_TWINS");
    if (twins.empty())
        GTEST_SKIP() << "tests/e2e/run-e2e.sh maps the stick of case twins";
    HWND main = start(twins);
    ASSERT_TRUE(main);
    ASSERT_TRUE(back_up(main, L'd', kEnglish));
    EXPECT_FALSE(reports_success(main, kEnglish));
    const std::wstring line = reason_line(main, kEnglish);
    const std::wstring drive(1, text::ascii_upper(letter_of(twins)));
    EXPECT_TRUE(line == L"Names differ only in case: " + drive + L":\\Docs\\Plan.txt" ||
                line == L"Names differ only in case: " + drive + L":\\Docs\\PLAN.txt")
        << utf8(line);
    EXPECT_FALSE(exists(on_target(L"+Vemokeep"))) << "nothing written onto the target";
    PostMessageW(main, WM_CLOSE, 0, 0);
    expect_program_ends();
}

TEST_F(Keep, TheNextStartSaysWhenAndWhereTheStickWasLastBackedUp) {
    HWND main = start();
    ASSERT_TRUE(main);
    EXPECT_FALSE(wait_until([&] { return reason_line(main, kEnglish).starts_with(L"Last backup"); }, 2s))
        << "a line before any backup";
    PostMessageW(main, WM_CLOSE, 0, 0);
    expect_program_ends();
    ASSERT_TRUE(run(L'd').first);
    main = start();
    ASSERT_TRUE(main);
    const std::wstring english = L"Last backup: " + stamp_ + L" on D:";
    EXPECT_TRUE(wait_until([&] { return control_with_text(main, english) != nullptr; }, 10s)) << utf8(english);
    // In German, with the date as German writes it.
    HWND languages = open_from_menu(main, L"Change Language", L"+Languages");
    ASSERT_TRUE(languages);
    click(control_with_text(languages, L"German"));
    const std::wstring german = L"Zuletzt gesichert: " + stamp_.substr(8, 2) + L"." + stamp_.substr(5, 2) + L"." +
                                stamp_.substr(0, 4) + L" auf D:";
    EXPECT_TRUE(wait_until([&] { return control_with_text(main, german) != nullptr; }, 5s)) << utf8(german);
    PostMessageW(languages, WM_CLOSE, 0, 0);
    PostMessageW(main, WM_CLOSE, 0, 0);
    expect_program_ends();
}

// tests/e2e/run-e2e.sh runs sha256sum -c on what this leaves on O: once the suite has run.
TEST_F(Keep, EveryBackupHasAManifestThatSha256sumChecks) {
    const std::wstring checked = env(L"VEMOKEEP_E2E_CHECKED");
    if (checked.empty())
        GTEST_SKIP() << "tests/e2e/run-e2e.sh maps the target that sha256sum checks";
    make_folder(on_stick(L"Docs\\\u03A9\u03BC\u03AD\u03B3\u03B1 notes"));
    write_file(on_stick(L"Docs\\\u03A9\u03BC\u03AD\u03B3\u03B1 notes\\plan 1.txt"), "greek folder\r\n");
    write_file(on_stick(L"Docs\\big.bin"), random_bytes(3u << 20, 11));
    EXPECT_EQ(run(letter_of(checked)), std::pair(true, std::wstring()));
    const std::wstring folder = L"+Vemokeep_" + stamp_;
    const std::wstring manifest = path::join(checked, L"+Vemokeep\\" + folder + L".sha256");
    ASSERT_TRUE(exists(manifest));
    const std::string text = read_file(manifest);
    EXPECT_NE(text.find("  " + utf8(folder) + "/Docs/big.bin\n"), std::string::npos) << text;
    EXPECT_NE(text.find(utf8(folder) + "/Docs/\u03A9\u03BC\u03AD\u03B3\u03B1 notes/plan 1.txt\n"), std::string::npos)
        << text;
    auto record = record_at(path::join(checked, L"+Vemokeep\\" + folder + L".ini"));
    EXPECT_EQ(record["Manifest"], utf8(folder) + ".sha256");
    EXPECT_EQ(record["ManifestSHA256"].size(), 64u);
    std::size_t lines = 0;
    for (const char c : text)
        lines += c == '\n' ? 1 : 0;
    EXPECT_EQ(std::to_string(lines), record["Files"]) << "a line for every file of the backup";
}

} // namespace
} // namespace vk::e2e
