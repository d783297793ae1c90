// The real exe under Wine, started from a mapped stick and driven through its windows from start to end.
#include "core/path.h"
#include "tests/e2e/stick.h"
#include <cstdlib>
#include <functional>
#include <gmock/gmock.h>

namespace vk::e2e {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A stick as people fill them: attributes, empty folders, umlauts, names beyond the ANSI code page, many files.
void fill_stick(const std::wstring& root) {
    write_file(path::join(root, L"readme.txt"), "Hello stick\r\n");
    write_file(path::join(root, L"leer.txt"), "");
    make_folder(path::join(root, L"Fotos"));
    make_folder(path::join(root, L"Fotos\\Urlaub 2024"));
    write_file(path::join(root, L"Fotos\\Urlaub 2024\\strand.jpg"), random_bytes(300000, 7));
    make_folder(path::join(root, L"Leerer Ordner"));
    make_folder(path::join(root, L"Leerer Ordner\\noch leerer"));
    write_file(path::join(root, L"versteckt.txt"), "hidden\r\n", FILE_ATTRIBUTE_HIDDEN);
    write_file(path::join(root, L"system.dat"), "system\r\n", FILE_ATTRIBUTE_SYSTEM);
    write_file(path::join(root, L"beides.bin"), random_bytes(999, 3), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
    write_file(path::join(root, L"schreibgesch\u00fctzt.txt"), "read-only\r\n", FILE_ATTRIBUTE_READONLY);
    make_folder(path::join(root, L"Geheim"), FILE_ATTRIBUTE_HIDDEN);
    write_file(path::join(root, L"Geheim\\notiz.txt"), "secret\r\n");
    make_folder(path::join(root, L"Gr\u00f6\u00dfe"));
    write_file(path::join(root, L"Gr\u00f6\u00dfe\\\u00dcbersicht f\u00fcr J\u00f6rg \u00e4\u00f6\u00fc\u00df.txt"),
               "umlauts\r\n");
    write_file(path::join(root, L"\u03a9\u03bc\u03ad\u03b3\u03b1.txt"), "greek\r\n");
    make_folder(path::join(root, L"\u65e5\u672c"));
    write_file(path::join(root, L"\u65e5\u672c\\\u30d5\u30a1\u30a4\u30eb.txt"), "japanese\r\n");
    make_folder(path::join(root, L"Viele"));
    for (int folder = 0; folder < 30; ++folder) {
        const std::wstring dir = path::join(root, L"Viele\\Ordner " + std::to_wstring(folder));
        make_folder(dir);
        for (int file = 0; file < 100; ++file)
            write_file(path::join(dir, L"Datei " + std::to_wstring(file) + L".txt"),
                       std::to_string(folder) + "/" + std::to_string(file) + "\r\n");
    }
}

TEST_F(Stick, FirstStartInEnglishBacksUpTheWholeStick) {
    fill_stick(stick_);
    const Tree before = snapshot(stick_);
    HWND main = start();
    ASSERT_TRUE(main);

    // First start: English, drive C, the program's folders made beside it and the top one hidden.
    expect_idle_view(main, kEnglish);
    const auto save = program_->menu_item(main, L"Sa&ve");
    ASSERT_TRUE(save);
    EXPECT_EQ(save->shortcut, L"Ctrl+S");
    EXPECT_EQ(shown_entry(combo(main)).substr(0, 2), L"c:");
    const DWORD top = GetFileAttributesW(in_home(L"+Vemo").c_str());
    ASSERT_NE(top, INVALID_FILE_ATTRIBUTES) << "no +Vemo folder beside the program";
    EXPECT_TRUE(top & FILE_ATTRIBUTE_HIDDEN) << "+Vemo is not hidden";
    EXPECT_TRUE(top & FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_THAT(names_in(in_home(kProgramFolder)), ElementsAre(L"+Vemokeep_initialen.txt"));
    EXPECT_EQ(read_file(in_home(path::join(kProgramFolder, L"+Vemokeep_initialen.txt"))), "\r\n");

    ASSERT_TRUE(back_up(main, L'd', kEnglish));
    EXPECT_THAT(dialogs_, IsEmpty());
    expect_completion_view(main, kEnglish, true);
    const Tree copied = snapshot(stick_);
    const int drive_position = position_of_drive(combo(main), L'd');

    // The backup is the stick as it was during the copy, byte for byte, attributes and odd names included.
    ASSERT_EQ(today_stamp(), stamp_) << "the day changed during the run";
    EXPECT_THAT(names_in(target_), ElementsAre(L"+Vemokeep"));
    // The backup and, beside it, its record.
    EXPECT_THAT(names_in(on_target(L"+Vemokeep")), ElementsAre(L"+Vemokeep_" + stamp_, L"+Vemokeep_" + stamp_ + L".ini",
                                                               L"+Vemokeep_" + stamp_ + L".sha256"));
    EXPECT_THAT(backup_differences(copied, snapshot(backup_folder(target_))), IsEmpty());

    click(control_with_text(main, kEnglish.command3));
    expect_program_ends();

    // The stick: as before, but for the program's own folder, which now also holds the settings, the stick's
    // identity, made before the walk so that the backup holds it too, and the note of its last backup on each target.
    const Tree after = snapshot(stick_);
    EXPECT_THAT(differences(before, outside(after, from_root(L"+Vemo"))), IsEmpty());
    EXPECT_THAT(names_in(in_home(kProgramFolder)),
                testing::UnorderedElementsAre(L"+Vemokeep_initialen.txt", L"+Vemo.ini", L"+Vemokeep_ID.txt",
                                              L"+Vemokeep_Targets.ini"));
    EXPECT_THAT(settings(), ElementsAre(std::pair{std::string("Hauptform"),
                                                  std::vector<std::string>{"Drive1=" + std::to_string(drive_position)}},
                                        std::pair{std::string("frmLanguages"),
                                                  std::vector<std::string>{"Option2=0", "Option1=-1"}}));

    // The main window's close kept the language too, though its window was never closed: English again.
    main = start();
    ASSERT_TRUE(main);
    expect_idle_view(main, kEnglish);
    EXPECT_EQ(selection_of(combo(main)), drive_position);
    PostMessageW(main, WM_CLOSE, 0, 0);
    expect_program_ends();
}

TEST_F(Stick, LogoffStoresTheStateAsTheCloseBoxDoes) {
    HWND main = start();
    ASSERT_TRUE(main);
    ASSERT_TRUE(choose_drive(combo(main), L'd'));
    const int drive_position = position_of_drive(combo(main), L'd');
    // The session asks first; the program never refuses, and keeps running until the session really ends.
    EXPECT_EQ(SendMessageW(main, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), TRUE);
    EXPECT_TRUE(program_->running());
    SendMessageW(main, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
    expect_program_ends();
    EXPECT_THAT(settings(), ElementsAre(std::pair{std::string("Hauptform"),
                                                  std::vector<std::string>{"Drive1=" + std::to_string(drive_position)}},
                                        std::pair{std::string("frmLanguages"),
                                                  std::vector<std::string>{"Option2=0", "Option1=-1"}}));
}

TEST_F(Stick, FurtherRunsTheSameDayTakeTheNextNumber) {
    write_file(on_stick(L"note.txt"), "one file\r\n");
    HWND main = start();
    ASSERT_TRUE(main);
    ASSERT_TRUE(back_up(main, L'd', kEnglish));
    const Tree copied = snapshot(stick_);

    const auto save = program_->menu_item(main, L"Sa&ve");
    ASSERT_TRUE(save);
    struct Trigger {
        const char* how;
        std::function<bool()> start;
    };
    const Trigger triggers[] = {
        {"the Save menu item",
         [&] {
             ExeProcess::choose(main, *save);
             return true;
         }},
        {"the accelerator's command",
         [&] {
             ExeProcess::choose(main, *save, true);
             return true;
         }},
        {"Ctrl+S typed on the keyboard", [&] { return press_ctrl(main, L's'); }},
    };
    int number = 0;
    for (const Trigger& trigger : triggers) {
        SCOPED_TRACE(trigger.how);
        ++number;
        const std::wstring next = L"+Vemokeep_" + stamp_ + L"_" + std::to_wstring(number);
        ASSERT_TRUE(trigger.start()) << "could not give the command";
        ASSERT_TRUE(wait_for_further_run(main, on_target(L"+Vemokeep\\" + next)));
        EXPECT_THAT(backup_differences(copied, snapshot(backup_folder(target_, L"_" + std::to_wstring(number)))),
                    IsEmpty());
        expect_completion_view(main, kEnglish, true);
    }
    EXPECT_EQ(names_in(on_target(L"+Vemokeep")).size(), 12u) << "four backups, their records and manifests";

    const auto exit = program_->menu_item(main, L"E&xit");
    ASSERT_TRUE(exit);
    ExeProcess::choose(main, *exit);
    expect_program_ends();
    EXPECT_THAT(dialogs_, IsEmpty());
}

TEST_F(Stick, InitialsSavedInTheirWindowNameTheBackup) {
    write_file(on_stick(L"note.txt"), "one file\r\n");
    HWND main = start();
    ASSERT_TRUE(main);
    HWND window = open_from_menu(main, L"Add Initials", L"+Initials");
    ASSERT_TRUE(window) << "no initials window";
    EXPECT_THAT(shown_texts(window), Contains(L"Initials (max. 4 Letters):"));
    HWND edit = control_of_class(window, L"Edit");
    HWND save = control_with_text(window, L"Sa&ve");
    HWND close = control_with_text(window, L"&Close");
    ASSERT_TRUE(edit && save && close);
    EXPECT_FALSE(IsWindowEnabled(save)) << "nothing typed yet, but Save is enabled";

    set_text(edit, L"ABCDEF");
    EXPECT_TRUE(wait_until([&] { return box_text(edit) == L"ABCD"; }, 5s)) << utf8(box_text(edit));
    set_text(edit, L"AB");
    EXPECT_TRUE(wait_until([&] { return IsWindowEnabled(save) != FALSE; }, 5s)) << "typing did not enable Save";
    click(save);
    const std::wstring file = in_home(path::join(kProgramFolder, L"+Vemokeep_Initialen.txt"));
    EXPECT_TRUE(wait_until([&] { return read_file(file) == "\"AB\"\r\n"; }, 15s)) << read_file(file);
    EXPECT_TRUE(wait_until([&] { return !IsWindowEnabled(save); }, 15s)) << "Save still enabled after saving";
    // The file made at the first start keeps its lower-case name.
    EXPECT_THAT(names_in(in_home(kProgramFolder)), ElementsAre(L"+Vemokeep_initialen.txt"));
    click(close);
    EXPECT_TRUE(wait_until([&] { return !program_->window(L"+Initials", false); }, 5s)) << "the window stayed";

    ASSERT_TRUE(back_up(main, L'd', kEnglish));
    expect_completion_view(main, kEnglish, true);
    EXPECT_THAT(names_in(on_target(L"+Vemokeep")),
                ElementsAre(L"+Vemokeep_" + stamp_ + L"_AB", L"+Vemokeep_" + stamp_ + L"_AB.ini",
                            L"+Vemokeep_" + stamp_ + L"_AB.sha256"));
    EXPECT_TRUE(exists(path::join(backup_folder(target_, L"_AB"), L"note.txt")));
    // The close button has the keyboard's focus: Enter ends the program, no Tab first.
    GUITHREADINFO thread{};
    thread.cbSize = sizeof thread;
    ASSERT_TRUE(GetGUIThreadInfo(GetWindowThreadProcessId(main, nullptr), &thread));
    EXPECT_EQ(thread.hwndFocus, control_with_text(main, kEnglish.command3));
    PostMessageW(thread.hwndFocus, WM_KEYDOWN, VK_RETURN, 0x001C0001);
    PostMessageW(thread.hwndFocus, WM_KEYUP, VK_RETURN, 0xC01C0001);
    expect_program_ends();
    EXPECT_THAT(dialogs_, IsEmpty());
}

TEST_F(Stick, GermanFlagSwitchesAtOnceAndTheNextStartKeepsLanguageAndDrive) {
    write_file(on_stick(L"note.txt"), "one file\r\n");
    HWND main = start();
    ASSERT_TRUE(main);
    ASSERT_TRUE(choose_drive(combo(main), L'd'));
    const int drive_position = position_of_drive(combo(main), L'd');
    const auto change = program_->menu_item(main, L"Change Language");
    ASSERT_TRUE(change);
    ExeProcess::choose(main, *change);
    HWND window = program_->wait_window(L"+Languages", 10s);
    ASSERT_TRUE(window) << "no language window";
    HWND english = control_with_text(window, L"English");
    HWND german = control_with_text(window, L"German");
    ASSERT_TRUE(english && german);
    EXPECT_TRUE(checked(english));
    EXPECT_FALSE(checked(german));

    // The flag beside "German": the picture whose middle is level with that button's.
    RECT option{};
    GetWindowRect(german, &option);
    HWND flag = nullptr;
    long best = 0;
    for (HWND control : controls_of(window)) {
        if ((GetWindowLongW(control, GWL_STYLE) & SS_TYPEMASK) != SS_BITMAP || class_of(control) != L"Static")
            continue;
        RECT picture{};
        GetWindowRect(control, &picture);
        const long distance = std::labs((picture.top + picture.bottom) - (option.top + option.bottom));
        if (!flag || distance < best)
            flag = control, best = distance;
    }
    ASSERT_TRUE(flag) << "no flag pictures in the language window";
    mouse_click(flag);

    EXPECT_TRUE(wait_until([&] { return text_of(window) == L"+Sprachen"; }, 5s)) << utf8(text_of(window));
    expect_idle_view(main, kGerman);
    EXPECT_TRUE(checked(control_with_text(window, L"Deutsch")));
    EXPECT_FALSE(checked(control_with_text(window, L"Englisch")));
    // The initials window, loaded hidden at start-up, switched too: it opens in German.
    HWND initials = open_from_menu(main, L"Initialen hinzuf\u00FCgen", L"+Initialen");
    ASSERT_TRUE(initials) << "the initials window did not switch";
    EXPECT_THAT(shown_texts(initials), Contains(L"Initialen (max. 4 Zeichen):"));
    PostMessageW(initials, WM_CLOSE, 0, 0);
    EXPECT_TRUE(wait_until([&] { return !program_->window(L"+Initialen", false); }, 5s));

    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_TRUE(wait_until([&] { return !program_->window(L"+Sprachen", false); }, 5s)) << "the window stayed";
    PostMessageW(main, WM_CLOSE, 0, 0);
    expect_program_ends();
    const IniFile stored = settings();
    EXPECT_THAT(stored,
                Contains(std::pair{std::string("frmLanguages"), std::vector<std::string>{"Option2=-1", "Option1=0"}}));
    EXPECT_THAT(stored, Contains(std::pair{std::string("Hauptform"),
                                           std::vector<std::string>{"Drive1=" + std::to_string(drive_position)}}));

    // The next start: German, with drive D chosen, and a backup that reports in German.
    main = start();
    ASSERT_TRUE(main);
    expect_idle_view(main, kGerman);
    EXPECT_EQ(selection_of(combo(main)), drive_position);
    EXPECT_EQ(shown_entry(combo(main)).substr(0, 2), L"d:");
    click(control_with_text(main, kGerman.command1));
    ASSERT_TRUE(wait_for_completion(main, kGerman));
    expect_completion_view(main, kGerman, true);
    EXPECT_TRUE(exists(path::join(backup_folder(target_), L"note.txt")));
    click(control_with_text(main, kGerman.command3));
    expect_program_ends();
    EXPECT_THAT(dialogs_, IsEmpty());
}

TEST_F(Stick, TheStickItselfAsTargetLeavesItsFilesAloneAndReportsTruthfully) {
    write_small_content();
    HWND main = start();
    ASSERT_TRUE(main);
    const Tree before = snapshot(stick_); // with the program's folder as the first start made it
    ASSERT_TRUE(back_up(main, letter_of(stick_), kEnglish));

    const bool success = reports_success(main, kEnglish);
    const Tree backup = snapshot(backup_folder(stick_));
    note(std::string("the stick as target: the program reports ") + (success ? "success" : "failure") + "; " +
         std::to_string(backup.size()) + " entries in the backup folder, " +
         std::to_string(differences(before, backup, Folders::AnyAttributes, 1000).size()) +
         " differences to the stick");
    expect_completion_view(main, kEnglish, success);
    if (success) {
        EXPECT_THAT(backup_differences(before, outside(backup, L"+Vemokeep")), IsEmpty())
            << "success reported, but the copy is not whole";
    }
    EXPECT_THAT(differences(before, outside(snapshot(stick_), L"+Vemokeep")), IsEmpty());

    click(control_with_text(main, kEnglish.command3));
    expect_program_ends();
}

// Targets that cannot take the copy: the user is told so, and the stick keeps its files.
struct Unfit {
    const char* name;
    const wchar_t* drive_variable; // the wrapper maps this drive only where it can mount it
    void (*prepare)(const std::wstring& drive);
    const wchar_t* reason; // how the reason line begins; null: not fixed here
};

void PrintTo(const Unfit& unfit, std::ostream* out) {
    *out << unfit.name;
}

class UnfitTarget : public Stick, public ::testing::WithParamInterface<Unfit> {};

TEST_P(UnfitTarget, ReportsFailureAndLeavesTheStickAlone) {
    const Unfit& unfit = GetParam();
    const std::wstring drive = unfit.drive_variable ? env(unfit.drive_variable) : target_;
    if (drive.empty() || !exists(drive + L"\\"))
        GTEST_SKIP() << "no such drive mapped: " << utf8(unfit.drive_variable ? unfit.drive_variable : L"target");
    write_file(on_stick(L"note.txt"), "one file\r\n");
    write_file(on_stick(L"gross.bin"), random_bytes(3u << 20, 5));
    unfit.prepare(drive);
    const Tree target_before = snapshot(drive);
    const Tree before = snapshot(stick_);
    HWND main = start();
    ASSERT_TRUE(main);

    ASSERT_TRUE(back_up(main, letter_of(drive), kEnglish));
    expect_completion_view(main, kEnglish, false);
    // Each is refused before anything is written.
    EXPECT_THAT(differences(target_before, snapshot(drive)), IsEmpty());
    note(std::string(unfit.name) + ": the reason line says \"" + utf8(reason_line(main, kEnglish)) + "\"");
    if (unfit.reason) {
        EXPECT_THAT(reason_line(main, kEnglish), ::testing::StartsWith(unfit.reason));
    }
    click(control_with_text(main, kEnglish.command3));
    expect_program_ends();
    EXPECT_THAT(differences(before, outside(snapshot(stick_), from_root(L"+Vemo"))), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    E2e, UnfitTarget,
    ::testing::Values(Unfit{"FileInTheWay", nullptr,
                            [](const std::wstring& drive) {
                                write_file(path::join(drive, L"+Vemokeep"), "a file, not a folder\r\n");
                            },
                            L"A file is in the way: D:\\+Vemokeep"},
                      Unfit{"ReadOnlyDrive", L"VEMOKEEP_E2E_READONLY", [](const std::wstring&) {}, nullptr},
                      // 1 MB free for the exe and 3 MB more.
                      Unfit{"DriveRunsFull", L"VEMOKEEP_E2E_FULL", [](const std::wstring&) {}, L"F: too small: "}),
    [](const ::testing::TestParamInfo<Unfit>& info) { return std::string(info.param.name); });

} // namespace
} // namespace vk::e2e
