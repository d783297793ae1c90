// The real exe under Wine getting a backup back through the Backups window, the system's folder picker answered
// with window messages: the restored files as the backup holds them and writable, the backup untouched and still
// linked, nothing merged into a folder that holds files, a file changed before the check read it named; and Changes.
#include "tests/e2e/stick.h"
#include <algorithm>
#include <gmock/gmock.h>

namespace vk::e2e {
namespace {

using ::testing::IsEmpty;

constexpr const char* kEnglishFile = "[frmLanguages]\r\nOption2=0\r\nOption1=-1\r\n";
constexpr const char* kLinkOn = "[frmLanguages]\r\nOption2=0\r\nOption1=-1\r\n[Linking]\r\nLink=1\r\n";

std::size_t files_in(const Tree& tree) {
    return static_cast<std::size_t>(
        std::count_if(tree.begin(), tree.end(), [](const auto& e) { return !e.second.folder; }));
}

// A file of `size` bytes that no file system makes up, written in pieces of a megabyte.
void write_large(const std::wstring& path, std::size_t size, unsigned seed) {
    std::string chunk = random_bytes(1 << 20, seed);
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << utf8(path);
    for (std::size_t at = 0, piece = 0; at < size; at += chunk.size(), ++piece) {
        chunk[piece % chunk.size()] = static_cast<char>(piece); // no two pieces alike
        const DWORD part = static_cast<DWORD>(std::min(chunk.size(), size - at));
        DWORD wrote = 0;
        ASSERT_TRUE(WriteFile(file, chunk.data(), part, &wrote, nullptr) && wrote == part) << utf8(path);
    }
    CloseHandle(file);
}

class BackupsWindow : public Stick {
  protected:
    void SetUp() override {
        Stick::SetUp();
        write_small_content();
        make_folder(on_stick(L"+Vemo"));
        make_folder(on_stick(kProgramFolder));
        write_file(settings_path(), kEnglishFile);
    }
    // One backup onto D:; the program ended after it.
    bool backed_up() {
        HWND main = start();
        const bool done = main && back_up(main, L'd', kEnglish) && reports_success(main, kEnglish);
        if (main) {
            PostMessageW(main, WM_CLOSE, 0, 0);
            expect_program_ends();
        }
        return done;
    }
    // The program started, D: chosen, and the Backups window opened from the File menu.
    HWND open_window() {
        main_ = start();
        if (!main_ || !choose_drive(combo(main_), L'd'))
            return nullptr;
        return open_from_menu(main_, kBackupsItem, kBackupsCaption);
    }
    // Restore … clicked, the picker that it opens answered with `folder`.
    bool start_restore(HWND window, const std::wstring& folder) {
        HWND button = control_with_text(window, L"Restore \u2026");
        if (!button) {
            ADD_FAILURE() << "no Restore button";
            return false;
        }
        click(button);
        HWND picker = nullptr;
        wait_until(
            [&] {
                const auto dialogs = program_->dialogs();
                picker = dialogs.empty() ? nullptr : dialogs.front();
                return picker || !program_->running();
            },
            10s);
        if (!picker) {
            ADD_FAILURE() << "no folder picker";
            return false;
        }
        EXPECT_EQ(GetWindow(picker, GW_OWNER), window) << "the picker is not the window's";
        const bool answered = answer_folder_picker(picker, folder);
        EXPECT_TRUE(answered) << "the picker has no box or no OK";
        return answered;
    }
    // The result line once the restore has ended: the window takes Restore again and says what it did.
    std::wstring restore_result(HWND window) {
        HWND button = control_with_text(window, L"Restore \u2026");
        HWND label = result_label(window);
        const bool ended =
            wait_until([&] { return (IsWindowEnabled(button) && !text_of(label).empty()) || !program_->running(); },
                       kCopyTimeout, 50ms);
        EXPECT_TRUE(ended && program_->running()) << "the restore did not end";
        return text_of(label);
    }
    std::wstring restore_into(HWND window, const std::wstring& folder) {
        EXPECT_EQ(text_of(result_label(window)), L"") << "a result shows before the restore";
        return start_restore(window, folder) ? restore_result(window) : L"";
    }
    // A button clicked and sent: the click returns once what it started has ended, as its handler waits for it.
    static std::wstring press(HWND window, const wchar_t* button) {
        DWORD_PTR ignored = 0;
        if (!SendMessageTimeoutW(control_with_text(window, button), BM_CLICK, 0, 0, SMTO_NORMAL, 60000, &ignored))
            return L"<no answer>";
        return text_of(result_label(window));
    }
    void close_program() {
        PostMessageW(main_, WM_CLOSE, 0, 0);
        expect_program_ends();
    }
    HWND main_ = nullptr;
};

TEST_F(BackupsWindow, ALinkedBackupComesBackWholeAndWritableAndStaysIntactAndLinked) {
    write_file(settings_path(), kLinkOn);
    ASSERT_TRUE(backed_up());
    ASSERT_TRUE(backed_up());
    const std::wstring first = backup_folder(target_), second = backup_folder(target_, L"_1");
    const Tree backup = snapshot(second);
    const std::size_t files = files_in(backup);
    const auto linked = [&](const wchar_t* file) {
        const auto a = identity_of(path::join(first, file)), b = identity_of(path::join(second, file));
        return a && b && a->same_file(*b) && b->links == 2;
    };
    ASSERT_TRUE(linked(L"note.txt")) << "the second backup shares nothing";

    const std::wstring into = on_target(L"Restored");
    make_folder(into);
    HWND window = open_window();
    ASSERT_TRUE(window) << "no Backups window";
    ASSERT_EQ(list_lines(control_of_class(window, L"ListBox")).size(), 2u);
    EXPECT_EQ(restore_into(window, into), L"Restored and checked: " + std::to_wstring(files) + L" files into\n" + into);

    // Byte for byte as backed up, every file without the read-only mark (which is how Wine shows the protection
    // that a linked backup's files carry, and as root it stops nothing), open to writing, and each a file of its own.
    Tree expected = backup;
    for (auto& [relative, entry] : expected)
        if (!entry.folder)
            entry.attributes &= ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY);
    const Tree restored = snapshot(into);
    EXPECT_THAT(backup_differences(expected, restored), IsEmpty());
    for (const auto& [relative, entry] : restored) {
        if (entry.folder)
            continue;
        const std::wstring file = path::join(into, relative);
        const HANDLE writing =
            CreateFileW(file.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        EXPECT_NE(writing, INVALID_HANDLE_VALUE) << utf8(relative) << " cannot be opened for writing";
        if (writing != INVALID_HANDLE_VALUE)
            CloseHandle(writing);
        const auto identity = identity_of(file);
        EXPECT_TRUE(identity && identity->links == 1) << utf8(relative) << " shares the backup's file";
    }

    // The backup as it was, marks and all, intact, and still sharing its files with the one before.
    EXPECT_THAT(differences(backup, snapshot(second)), IsEmpty());
    EXPECT_EQ(press(window, L"Check"), L"Intact: " + std::to_wstring(files) + L" files");
    for (const wchar_t* file : {L"note.txt", L"Ordner\\tief.bin", kExeName})
        EXPECT_TRUE(linked(file)) << utf8(file) << " is no longer shared";
    close_program();
}

TEST_F(BackupsWindow, IntoAFolderThatHoldsFilesTheBackupGoesBesideThemUnderItsName) {
    ASSERT_TRUE(backed_up());
    const std::wstring name = L"+Vemokeep_" + stamp_;
    const Tree backup = snapshot(backup_folder(target_));
    // What the folder holds: a file, a hidden folder with a file, and a folder of the backup's name already.
    const std::wstring into = on_target(L"Holds");
    make_folder(into);
    write_file(path::join(into, L"mine.txt"), "mine\r\n");
    make_folder(path::join(into, L"Sub"), FILE_ATTRIBUTE_HIDDEN);
    write_file(path::join(into, L"Sub\\x.bin"), random_bytes(3000, 5), FILE_ATTRIBUTE_READONLY);
    make_folder(path::join(into, name));
    write_file(path::join(into, name + L"\\note.txt"), "an older note\r\n");
    const Tree before = snapshot(into);

    HWND window = open_window();
    ASSERT_TRUE(window) << "no Backups window";
    const std::wstring made = path::join(into, name + L" (2)");
    EXPECT_EQ(restore_into(window, into),
              L"Restored and checked: " + std::to_wstring(files_in(backup)) + L" files into\n" + made);
    const Tree after = snapshot(into);
    EXPECT_THAT(differences(before, outside(after, name + L" (2)")), IsEmpty()) << "what the folder held changed";
    EXPECT_THAT(backup_differences(backup, snapshot(made)), IsEmpty());
    close_program();
}

// A restored file changed by hand before the restore's check has read it is named. The shell copies one file at a
// time and the check begins once the copy has ended: the test changes the first of three large files that the copy
// has finished (full, and no longer held by it), and a file of them still short afterwards tells that the copy, and
// so the check, had not ended when it did.
TEST_F(BackupsWindow, AFileChangedBeforeTheRestoresCheckReadItIsNamed) {
    constexpr std::size_t kLarge = 128u << 20;
    const std::vector<std::wstring> names{L"1.bin", L"2.bin", L"3.bin"};
    make_folder(on_stick(L"Videos"));
    for (unsigned i = 0; i < names.size(); ++i)
        write_large(on_stick(L"Videos\\" + names[i]), kLarge, i + 1);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(backed_up());
    const std::wstring into = on_target(L"Restored");
    make_folder(into);
    HWND window = open_window();
    ASSERT_TRUE(window) << "no Backups window";
    HWND label = result_label(window);
    ASSERT_TRUE(start_restore(window, into));

    const auto size_of = [&](const std::wstring& name) {
        WIN32_FILE_ATTRIBUTE_DATA data{};
        return GetFileAttributesExW(path::join(into, L"Videos\\" + name).c_str(), GetFileExInfoStandard, &data)
                   ? (ULONGLONG{data.nFileSizeHigh} << 32) | data.nFileSizeLow
                   : 0;
    };
    std::wstring changed;
    wait_until(
        [&] {
            for (const std::wstring& name : names) {
                const HANDLE file = CreateFileW(path::join(into, L"Videos\\" + name).c_str(), GENERIC_WRITE,
                                                FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
                if (file == INVALID_HANDLE_VALUE)
                    continue;
                LARGE_INTEGER size{};
                DWORD wrote = 0;
                const char byte = 0x55;
                if (GetFileSizeEx(file, &size) && static_cast<std::size_t>(size.QuadPart) == kLarge &&
                    SetFilePointer(file, 1000, nullptr, FILE_BEGIN) == 1000 &&
                    WriteFile(file, &byte, 1, &wrote, nullptr) && wrote == 1)
                    changed = name;
                CloseHandle(file);
                if (!changed.empty())
                    return true;
            }
            return !text_of(label).empty();
        },
        kCopyTimeout, 1ms);
    const bool copying =
        std::any_of(names.begin(), names.end(), [&](const std::wstring& name) { return size_of(name) < kLarge; });
    const std::wstring result = restore_result(window);
    close_program();
    ASSERT_FALSE(changed.empty()) << "no restored file to change: " << utf8(result);
    if (!copying)
        GTEST_SKIP() << "the copy had ended when the test came to change a file: the check may have read it before";
    EXPECT_EQ(result, L"Restored, but not as backed up, into\n" + into + L"\nChanged: 1, first: Videos/" + changed);
}

// Between two backups one file added, one changed, one removed and one written anew with its size and time put
// back: Changes lists each, and the backup's line counts them.
TEST_F(BackupsWindow, ChangesListsWhatChangedSinceTheBackupBefore) {
    write_file(on_stick(L"gone.txt"), "gone\r\n");
    write_file(on_stick(L"vault.bin"), random_bytes(5000, 21));
    ASSERT_TRUE(backed_up());
    write_file(on_stick(L"added.txt"), "new\r\n");
    write_file(on_stick(L"note.txt"), "one file, now longer\r\n");
    ASSERT_TRUE(DeleteFileW(on_stick(L"gone.txt").c_str()));
    rewrite_keeping_time(on_stick(L"vault.bin"), random_bytes(5000, 22));
    ASSERT_TRUE(backed_up());

    HWND window = open_window();
    ASSERT_TRUE(window) << "no Backups window";
    HWND list = control_of_class(window, L"ListBox");
    const auto backups = list_lines(list);
    ASSERT_EQ(backups.size(), 2u);
    press(window, L"Changes");
    HWND changes = nullptr;
    for (HWND control : controls_of(window))
        if (control != list && class_of(control) == L"ListBox" && shown(control))
            changes = control;
    ASSERT_TRUE(changes) << "no list of changes";
    // The program's own folder changes with every run; the stick's files as the user changed them.
    const std::wstring minus = as_shown(L"\u2212");
    std::vector<std::wstring> lines;
    int added = 0, changed = 0, removed = 0;
    for (const std::wstring& line : list_lines(changes)) {
        const wchar_t mark = line.empty() ? L' ' : line[0];
        added += mark == L'+';
        changed += mark == L'~' || mark == L'!';
        removed += mark == minus[0];
        if (line.find(L" +Vemo/+Vemokeep/") != 1)
            lines.push_back(line);
    }
    EXPECT_EQ(lines, (std::vector<std::wstring>{L"+ added.txt", minus + L" gone.txt", L"~ note.txt",
                                                L"! vault.bin  (content changed, size and time not)"}));
    EXPECT_TRUE(backups[0].ends_with(L"  +" + std::to_wstring(added) + L" ~" + std::to_wstring(changed) + L" " + minus +
                                     std::to_wstring(removed)))
        << utf8(backups[0]);
    EXPECT_EQ(backups[1].find(L'~'), std::wstring::npos) << "the oldest has none before it: " << utf8(backups[1]);
    close_program();
}

} // namespace
} // namespace vk::e2e
