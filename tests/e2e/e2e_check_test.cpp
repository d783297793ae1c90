// The real exe under Wine checking a backup: an untouched one is intact, a changed byte is named within the window,
// and Cancel during the check of a large backup ends it with nothing written.
#include "tests/e2e/stick.h"
#include <commctrl.h>
#include <gmock/gmock.h>
#include <map>
#include <tuple>

namespace vk::e2e {
namespace {

constexpr const char* kEnglishFile = "[frmLanguages]\r\nOption2=0\r\nOption1=-1\r\n";

// What a write would change, without reading every byte again: each entry's size and last-write time.
using Stamps = std::map<std::wstring, std::tuple<bool, ULONGLONG, ULONGLONG>>;
void stamp(const std::wstring& folder, const std::wstring& relative, Stamps& out) {
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW(path::join(folder, L"*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        const std::wstring name = found.cFileName;
        if (name == L"." || name == L"..")
            continue;
        const std::wstring below = relative.empty() ? name : relative + L"\\" + name;
        const bool is_folder = found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY;
        out[below] = {is_folder, (ULONGLONG{found.nFileSizeHigh} << 32) | found.nFileSizeLow,
                      (ULONGLONG{found.ftLastWriteTime.dwHighDateTime} << 32) | found.ftLastWriteTime.dwLowDateTime};
        if (is_folder)
            stamp(path::join(folder, name), below, out);
    } while (FindNextFileW(search, &found));
    FindClose(search);
}
Stamps stamps(const std::wstring& folder) {
    Stamps out;
    stamp(folder, L"", out);
    return out;
}

// A message sent now is answered within a few seconds: the window is not hung (Windows ghosts it after 5).
bool answers(HWND window) {
    DWORD_PTR result = 0;
    return SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 4000, &result) != 0;
}

class Check : public Stick {
  protected:
    void SetUp() override {
        Stick::SetUp();
        write_small_content();
        make_folder(on_stick(L"+Vemo"));
        make_folder(on_stick(kProgramFolder));
        write_file(settings_path(), kEnglishFile);
    }
    // A backup onto D: by the program; its main window is left in the completion view.
    HWND backed_up() {
        HWND main = start();
        if (!main || !back_up(main, L'd', kEnglish) || !reports_success(main, kEnglish)) {
            ADD_FAILURE() << "the backup failed";
            return nullptr;
        }
        return main;
    }
    // Check clicked, and sent: the click returns once the check has ended, as its handler waits for it.
    static std::wstring check(HWND window) {
        DWORD_PTR ignored = 0;
        if (!SendMessageTimeoutW(control_with_text(window, L"Check"), BM_CLICK, 0, 0, SMTO_NORMAL, 60000, &ignored))
            return L"<no answer>";
        return text_of(result_label(window));
    }
};

TEST_F(Check, AnUntouchedBackupIsIntactAndAChangedByteIsNamedWithinTheWindow) {
    HWND main = backed_up();
    ASSERT_TRUE(main);
    const std::wstring folder = backup_folder(target_);
    std::size_t files = 0;
    for (const auto& [path, entry] : snapshot(folder))
        files += entry.folder ? 0 : 1;

    HWND window = open_from_menu(main, kBackupsItem, kBackupsCaption);
    ASSERT_TRUE(window) << "no check window";
    EXPECT_TRUE(GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
    EXPECT_FALSE(GetWindow(window, GW_OWNER)) << "a window with an owner";
    HWND list = control_of_class(window, L"ListBox");
    ASSERT_TRUE(list);
    const auto lines = list_lines(list);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].starts_with(stamp_ + L" ")) << utf8(lines[0]); // and the time
    EXPECT_TRUE(lines[0].ends_with(L"  " + std::to_wstring(files) + L" files")) << utf8(lines[0]);
    EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 0);
    EXPECT_FALSE(IsWindowEnabled(control_with_text(window, L"Cancel")));

    const Stamps before = stamps(target_);
    EXPECT_EQ(check(window), L"Intact: " + std::to_wstring(files) + L" files");
    EXPECT_EQ(SendMessageW(control_of_class(window, PROGRESS_CLASSW), PBM_GETPOS, 0, 0), 100);
    EXPECT_EQ(stamps(target_), before) << "a check writes nothing";

    // One byte of a file in a folder changed, its size and time as they were.
    const std::wstring changed = path::join(folder, L"Ordner\\tief.bin");
    std::string bytes = read_file(changed);
    bytes[2500] = static_cast<char>(bytes[2500] ^ 0x01);
    rewrite_keeping_time(changed, bytes);

    const Stamps changed_before = stamps(target_);
    const std::wstring line = check(window);
    EXPECT_EQ(line, L"Changed: 1, first: Ordner/tief.bin");
    EXPECT_EQ(stamps(target_), changed_before) << "a check writes nothing";
    // The line within its label in the label's own font, the label within the window: nothing cut off.
    HWND label = result_label(window);
    RECT client{}, box{};
    GetClientRect(window, &client);
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
    GetWindowRect(label, &box);
    EXPECT_TRUE(box.left >= client.left && box.right <= client.right && box.bottom <= client.bottom);
    HDC dc = GetDC(label);
    const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(label, WM_GETFONT, 0, 0)));
    SIZE extent{};
    GetTextExtentPoint32W(dc, line.c_str(), static_cast<int>(line.size()), &extent);
    SelectObject(dc, old);
    ReleaseDC(label, dc);
    EXPECT_LE(extent.cx, box.right - box.left) << "the line is wider than its label";

    click(control_with_text(window, L"Close"));
    EXPECT_TRUE(wait_until([&] { return !program_->window(kBackupsCaption); }, 5s));
    PostMessageW(main, WM_CLOSE, 0, 0);
    expect_program_ends();
}

TEST_F(Check, CancelDuringTheCheckOfALargeBackupEndsItWithNothingWritten) {
    // A few hundred MB of bytes that no file system makes up: hashing them takes a while on any machine.
    std::string chunk = random_bytes(1 << 20, 7);
    const std::wstring big = on_stick(L"Ordner\\large.bin");
    {
        const HANDLE file = CreateFileW(big.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        for (int mb = 0; mb < 400; ++mb) {
            chunk[static_cast<std::size_t>(mb)] = static_cast<char>(mb); // no two chunks alike
            DWORD wrote = 0;
            ASSERT_TRUE(WriteFile(file, chunk.data(), static_cast<DWORD>(chunk.size()), &wrote, nullptr));
        }
        CloseHandle(file);
    }
    HWND main = backed_up();
    ASSERT_TRUE(main);
    HWND window = open_from_menu(main, kBackupsItem, kBackupsCaption);
    ASSERT_TRUE(window) << "no check window";
    HWND check_button = control_with_text(window, L"Check");
    HWND cancel = control_with_text(window, L"Cancel");
    HWND bar = control_of_class(window, PROGRESS_CLASSW);
    ASSERT_TRUE(check_button && cancel && bar);
    const Stamps before = stamps(target_);

    click(check_button);
    ASSERT_TRUE(wait_until([&] { return IsWindowEnabled(cancel) != FALSE; }, 30s, 5ms)) << "the check did not start";
    EXPECT_FALSE(IsWindowEnabled(check_button));
    EXPECT_TRUE(answers(window)) << "the window does not answer during the check";
    click(cancel);
    HWND label = result_label(window);
    EXPECT_TRUE(wait_until([&] { return text_of(label) == L"Check cancelled"; }, 30s, 20ms)) << utf8(text_of(label));
    // Read from outside while the window settles: the result line may show a moment before the buttons change.
    EXPECT_TRUE(wait_until([&] { return IsWindowEnabled(check_button) && !IsWindowEnabled(cancel); }, 5s, 5ms))
        << "Check enabled and Cancel disabled after the cancel";
    EXPECT_LT(SendMessageW(bar, PBM_GETPOS, 0, 0), 100) << "it ended before its end";
    EXPECT_EQ(stamps(target_), before) << "a check writes nothing";

    PostMessageW(main, WM_CLOSE, 0, 0);
    expect_program_ends();
}

} // namespace
} // namespace vk::e2e
