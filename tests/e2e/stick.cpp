// The shared fixture and the texts the main window shows in each language.
#include "tests/e2e/stick.h"
#include <algorithm>
#include <cstdio>
#include <gmock/gmock.h>

namespace vk::e2e {

using ::testing::Contains;
using ::testing::ElementsAreArray;
using ::testing::Not;

const MainTexts kEnglish{
    L"Save Data of your USB-Stick. Backup Folder:",
    L"Start Backup",
    L"Close",
    L"Your Backup was successful.\nExit Program:",
    L"Your Backup was not successful.\nExit Program:",
    {L"File", L"  Sa&ve", L"  &Backups \u2026", L"  -", L"  E&xit", L"Options", L"  Add Initials", L"  -",
     L"  Change Language", L"  Keep backups \u2026", L"  Link unchanged files", L"?", L"  Disclaimer", L"  -",
     L"  &Info"},
};

const MainTexts kGerman{
    L"Sichern sie die Daten ihres USB-Sticks. Speicherort:",
    L"Sicherung starten!",
    L"OK",
    L"Der Sicherungsvorgang war erfolgreich. Klicken sie OK um das Programm zu beenden.",
    L"Der Sicherungsvorgang war nicht erfolgreich. Klicken sie OK um das Programm zu beenden.",
    {L"Datei", L"  Sicherung starten", L"  &Sicherungen \u2026", L"  -", L"  Beenden", L"Optionen",
     L"  Initialen hinzuf\u00fcgen", L"  -", L"  Sprache \u00e4ndern", L"  Sicherungen behalten \u2026",
     L"  Unver\u00e4nderte Dateien verkn\u00fcpfen", L"?", L"  Haftungsausschluss", L"  -", L"  &Info"},
};

std::wstring env(const wchar_t* name) {
    wchar_t value[1024] = {};
    const DWORD got = GetEnvironmentVariableW(name, value, 1024);
    return got > 0 && got < 1024 ? value : L"";
}

std::string random_bytes(std::size_t size, unsigned seed) {
    std::string bytes(size, '\0');
    for (char& byte : bytes) {
        seed = seed * 1103515245u + 12345u;
        byte = static_cast<char>(seed >> 16);
    }
    return bytes;
}

std::vector<std::wstring> menu_texts(const std::vector<MenuItem>& items) {
    std::vector<std::wstring> texts;
    for (const MenuItem& item : items)
        texts.push_back(std::wstring(static_cast<std::size_t>(item.level) * 2, L' ') +
                        (item.separator ? L"-" : item.text));
    return texts;
}

void note(const std::string& line) {
    std::printf("note: %s\n", line.c_str());
}

wchar_t letter_of(const std::wstring& drive) {
    return drive.empty() ? L'?' : drive[0];
}

std::wstring as_shown(const std::wstring& text) {
    std::string ansi(text.size() * 2, '\0'); // at most two bytes a character
    ansi.resize(
        static_cast<std::size_t>(WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), ansi.data(),
                                                     static_cast<int>(ansi.size()), nullptr, nullptr)));
    std::wstring back(ansi.size(), L'\0');
    back.resize(static_cast<std::size_t>(MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()),
                                                             back.data(), static_cast<int>(back.size()))));
    return back;
}

std::vector<std::wstring> list_lines(HWND list) {
    std::vector<std::wstring> lines;
    const auto count = SendMessageW(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        std::wstring line(static_cast<std::size_t>(SendMessageW(list, LB_GETTEXTLEN, i, 0)) + 1, L'\0');
        line.resize(static_cast<std::size_t>(SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(line.data()))));
        lines.push_back(line);
    }
    return lines;
}

HWND result_label(HWND window) {
    for (HWND control : controls_of(window))
        if (class_of(control) == L"Static" && (GetWindowLongW(control, GWL_STYLE) & SS_TYPEMASK) != SS_BITMAP)
            return control;
    return nullptr;
}

std::vector<std::string> backup_differences(const Tree& stick_tree, const Tree& backup_tree) {
    const auto without_note = [](Tree tree) {
        std::erase_if(tree, [](const auto& entry) {
            return entry.first.ends_with(path::join(kProgramFolder, L"+Vemokeep_Targets.ini"));
        });
        return tree;
    };
    const Tree stick = without_note(stick_tree), backup = without_note(backup_tree);
    const auto strict = differences(stick, backup, Folders::KeepAttributes, 5);
    auto loose = differences(stick, backup, Folders::AnyAttributes);
    if (loose.empty() && !strict.empty())
        for (const std::string& line : strict)
            note("the shell did not keep a folder's attributes: " + line);
    return loose;
}

void Stick::SetUp() {
    exe_ = env(L"VEMOKEEP_E2E_EXE");
    ASSERT_FALSE(exe_.empty()) << "VEMOKEEP_E2E_EXE must name the exe under test (tests/e2e/run-e2e.sh sets it)";
    for (const std::wstring& drive : {stick_, target_, full_})
        if (!drive.empty() && exists(drive + L"\\"))
            wipe(drive);
    // The Recycle Bin empty too: what an earlier case recycled is none of the next one's business.
    if (const std::wstring trash = env(L"VEMOKEEP_E2E_TRASH"); !trash.empty())
        for (const wchar_t* part : {L"files", L"info"})
            if (exists(path::join(trash, part) + L"\\"))
                wipe(path::join(trash, part));
    if (layout_.empty()) {
        ASSERT_TRUE(CopyFileW(exe_.c_str(), in_home(kExeName).c_str(), FALSE)) << utf8(exe_);
    } else {
        copy_tree(layout_, stick_);
        ASSERT_TRUE(exists(in_home(kExeName))) << "the layout holds no " << utf8(from_root(kExeName));
    }
    stamp_ = today_stamp();
}

void Stick::TearDown() {
    if (program_ && program_->running()) {
        ADD_FAILURE() << "the program was still running at the end and was killed";
        program_->kill();
    }
    program_.reset();
}

HWND Stick::open_from_menu(HWND main, const std::wstring& item, const std::wstring& caption) {
    const auto entry = program_->menu_item(main, item);
    if (!entry) {
        ADD_FAILURE() << "no menu item \"" << utf8(item) << "\"";
        return nullptr;
    }
    ExeProcess::choose(main, *entry);
    return program_->wait_window(caption, 10s);
}

void Stick::write_small_content() {
    write_file(on_stick(L"note.txt"), "one file\r\n");
    make_folder(on_stick(L"Ordner"));
    write_file(on_stick(L"Ordner\\tief.bin"), random_bytes(5000, 11));
}

HWND Stick::start(const std::wstring& drive, const std::wstring& working_folder) {
    const std::wstring from = drive.empty() ? in_home(L"") : drive + L"\\";
    program_.reset();
    program_ = std::make_unique<ExeProcess>(from + kExeName, working_folder.empty() ? from : working_folder);
    HWND main = program_->wait_window(kMainCaption);
    EXPECT_TRUE(main) << "no main window \"" << utf8(kMainCaption) << "\"";
    return main;
}

void Stick::expect_idle_view(HWND main, const MainTexts& t) const {
    const auto texts = shown_texts(main);
    EXPECT_THAT(texts, Contains(t.label1));
    EXPECT_THAT(texts, Contains(t.command1));
    EXPECT_THAT(texts, Not(Contains(t.command3)));
    EXPECT_THAT(texts, Not(Contains(t.success)));
    EXPECT_TRUE(shown(combo(main))) << "the drive list is hidden";
    EXPECT_THAT(menu_texts(program_->menu(main)), ElementsAreArray(t.menu));
}

bool Stick::wait_for_completion(HWND main, const MainTexts& t) {
    const bool done = wait_until(
        [&] {
            for (std::wstring& dialog : program_->dismiss_dialogs()) {
                note("the program showed a message box: " + utf8(dialog));
                dialogs_.push_back(std::move(dialog));
            }
            // The view changes control by control: the Close button may show before the outcome's text.
            const bool outcome = shown(control_with_text(main, t.success)) || shown(control_with_text(main, t.failure));
            return (outcome && shown(control_with_text(main, t.command3))) || !program_->running();
        },
        kCopyTimeout, 200ms);
    return done && program_->running();
}

bool Stick::wait_for_further_run(HWND main, const std::wstring& folder) {
    if (!wait_until([&] { return exists(folder); }, 30s)) {
        ADD_FAILURE() << utf8(folder) << " did not appear";
        return false;
    }
    // The program greys its start item for as long as a run lasts.
    const auto start_offered = [&] {
        for (const MenuItem& item : program_->menu(main))
            if (item.level == 1 && item.id != 0 && (item.text == L"Sa&ve" || item.text == L"Sicherung starten"))
                return item.enabled;
        return false;
    };
    const bool ended = wait_until([&] { return !program_->running() || start_offered(); }, kCopyTimeout, 200ms);
    EXPECT_TRUE(ended && program_->running()) << "the run of " << utf8(folder) << " did not end";
    return ended && program_->running();
}

void Stick::expect_completion_view(HWND main, const MainTexts& t, bool success) const {
    const auto texts = shown_texts(main);
    EXPECT_THAT(texts, Contains(success ? t.success : t.failure));
    EXPECT_THAT(texts, Not(Contains(success ? t.failure : t.success)));
    EXPECT_THAT(texts, Contains(t.command3));
    EXPECT_THAT(texts, Not(Contains(t.command1)));
    EXPECT_THAT(texts, Not(Contains(t.label1)));
    EXPECT_FALSE(shown(combo(main))) << "the drive list still shows";
}

std::wstring Stick::reason_line(HWND main, const MainTexts& t) const {
    for (const std::wstring& text : shown_texts(main))
        if (text != t.success && text != t.failure && text != t.command3 && text != L"Freeware by +Vemo")
            return text;
    return L"";
}

bool Stick::reports_success(HWND main, const MainTexts& t) const {
    const auto texts = shown_texts(main);
    return std::find(texts.begin(), texts.end(), t.success) != texts.end();
}

bool Stick::back_up(HWND main, wchar_t drive, const MainTexts& t) {
    if (!choose_drive(combo(main), drive)) {
        ADD_FAILURE() << "drive " << utf8(std::wstring(1, drive)) << ": is not in the drive list";
        return false;
    }
    HWND button = control_with_text(main, t.command1);
    if (!button) {
        ADD_FAILURE() << "no button \"" << utf8(t.command1) << "\"";
        return false;
    }
    click(button);
    const bool done = wait_for_completion(main, t);
    EXPECT_TRUE(done) << "no completion view";
    return done;
}

void Stick::expect_program_ends() const {
    EXPECT_TRUE(program_->wait_exit(30s)) << "the program did not end";
    EXPECT_EQ(program_->exit_code(), 0u);
}

IniFile Stick::settings() const {
    const std::wstring path = settings_path();
    return exists(path) ? parse_ini(read_file(path)) : IniFile{};
}

} // namespace vk::e2e
