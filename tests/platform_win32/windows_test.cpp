// The product's windows under the Win32 front end: their layout at the screen's DPI, the owners handed to the shell
// and the keyboard after a run.
#include "forms/program.h"
#include "platform/frontend.h"
#include "platform/win32/ansi.h"
#include "platform/win32/services.h"
#include "tests/platform_win32/window_info.h"
#include "tests/support/program.h"
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <windows.h>

namespace vk {
namespace {

namespace fs = std::filesystem;
using test::rect_in_parent;
using test::text_of;

// The real files, with the settings below a scratch folder instead of the test's own. A run backs up the
// program's drive: here its root holds one small file, and no backup folder is made on the real drive.
class ScratchFiles : public platform::win32::Win32Files {
  public:
    std::string folder;
    std::string program_folder() override { return folder; }
    std::vector<platform::FolderEntry> list_folder(std::string_view path, ShortNames short_names) override {
        if (path.size() == 3 && path.substr(1) == ":\\")
            return {platform::FolderEntry{.name = "note.txt", .short_name = "", .size = 1}};
        return Win32Files::list_folder(path, short_names);
    }
    void make_folder(std::string_view path) override {
        if (path.find("+Vemokeep") == std::string_view::npos)
            Win32Files::make_folder(path);
    }
};

// Records every call; a copy is answered as failed, so nothing is written.
class RecordingShell : public platform::Shell {
  public:
    std::vector<std::uintptr_t> copy_owners;
    std::vector<platform::ShellExecuteRequest> executed;
    platform::FileOpOutcome file_operation(std::uintptr_t owner, std::uint32_t, std::string_view, std::string_view,
                                           std::uint16_t) override {
        copy_owners.push_back(owner);
        return {1223, true};
    }
    void execute(const platform::ShellExecuteRequest& request) override { executed.push_back(request); }
    bool ansi_holds(char32_t cp) override { return cp < 0x80; }
    std::optional<std::string> pick_folder(std::uintptr_t, std::string_view) override { return std::nullopt; }
    bool has_recycle_bin(std::string_view) override { return false; }
};

class ProductWindows : public ::testing::Test {
  protected:
    std::unique_ptr<platform::FrontEnd> front = platform::make_front_end();
    std::unique_ptr<platform::SystemServices> services = platform::make_system_services();
    ScratchFiles files;
    RecordingShell shell;
    platform::System system;
    fs::path scratch, previous;
    std::unique_ptr<forms::Program> program;

    void SetUp() override {
        previous = fs::current_path();
        scratch = fs::temp_directory_path() /
                  ("vk-windows-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(GetTickCount()));
        fs::create_directories(scratch);
        fs::current_path(scratch); // the initials file lies below the working directory
        files.folder = scratch.string();
        system = services->system();
        system.files = &files;
        system.shell = &shell;
        start();
    }
    void TearDown() override {
        finish();
        fs::current_path(previous);
        std::error_code ignored;
        fs::remove_all(scratch, ignored);
    }
    void start() {
        program.reset();
        program = test::start_program(*front, *front, system);
    }
    void finish() {
        if (program && !program->ended())
            program->end();
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            ;
    }
    forms::Form& form(const char* name) { return program->form(name); }
    HWND window(const char* name) { return reinterpret_cast<HWND>(front->owner(form(name))); }
    HWND hwnd(const char* form_name, const char* control) {
        return reinterpret_cast<HWND>(front->window(form(form_name).control(control)));
    }
    void activate(HWND top) {
        SetForegroundWindow(top);
        SetActiveWindow(top);
    }
};

// GetDpiForWindow where the system has it (Windows 10 on), else the screen's.
UINT window_dpi(HWND window) {
    using Fn = UINT(WINAPI*)(HWND);
    if (FARPROC proc = GetProcAddress(GetModuleHandleA("user32.dll"), "GetDpiForWindow"))
        return reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(proc))(window);
    HDC dc = GetDC(nullptr);
    const int dpi = GetDeviceCaps(dc, LOGPIXELSX);
    ReleaseDC(nullptr, dc);
    return static_cast<UINT>(dpi);
}

COLORREF colorref(std::uint32_t color) {
    return color & 0x80000000u ? GetSysColor(static_cast<int>(color & 0xFF)) : color;
}

// One window as its layout table gives it (twips), with the look its controls paint.
enum class Look { Plain, Auto };
struct Font {
    const char* face;
    double size;
    bool bold = false, underline = false;
};
struct Row {
    const char* name;
    double left, top, width, height; // width and height unused for labels that size themselves to their text
    Look look = Look::Plain;
    std::optional<Font> font{};
    std::optional<std::uint32_t> text{}, back{}; // painted colours; back of a transparent label: none
    bool transparent = false;
};
struct WindowTable {
    const char* name;
    const char* menu; // the main window's item that shows it; null for the main window
    double width, height;
    bool minimise, maximise, sizable, tool, icon;
    std::uint32_t back;
    std::vector<Row> rows;
};

constexpr std::uint32_t kFace = 0x8000000F, kText = 0x80000012, kWindow = 0x80000005, kWhite = 0x00FFFFFF;

// clang-format off
const WindowTable kWindows[] = {
    {"Hauptform", nullptr, 5250, 2475, true, false, false, false, true, kFace, {
        {"Drive1", 1920, 780, 2415, 360, Look::Plain, Font{"Arial", 9.75}},
        {"Frame1", 0, 0, 5655, 2715, Look::Plain, {}, {}, kFace},
        {"Frame2", -120, -240, 1695, 2715, Look::Plain, {}, {}, kWhite},
        {"Image1", 360, 360, 1140, 1200},
        {"Image2", 135, 1560, 1500, 390},
        {"Image3", 795, 1875, 600, 270},
        {"Label1", 1920, 160, 3015, 495, Look::Plain, Font{"Arial", 9.75}, kText, kFace},
        {"Command1", 1920, 1200, 1815, 375, Look::Plain, Font{"Arial", 9.75}},
        {"Label3", 1920, 240, 3255, 735, Look::Plain, Font{"Arial", 9.75}, kText, kFace},
        {"Command3", 1920, 1200, 1815, 375, Look::Plain, Font{"Arial", 9}},
        {"Label2", 2640, 2220, 0, 0, Look::Auto, Font{"Arial", 8.25}, kText, kFace},
        {"Label4", 1920, 1650, 3255, 495, Look::Plain, Font{"Arial", 8.25}, kText, kFace},
    }},
    {"frmInitialen", "mnuInitialen", 3015, 1335, false, false, false, true, false, kFace, {
        {"Label1", 480, 60, 0, 0, Look::Auto, Font{"Arial", 9.75}, kText, {}, true},
        {"Text1", 1140, 360, 735, 375, Look::Plain, Font{"Arial", 9.75}},
        {"cmdSave", 120, 840, 1335, 375, Look::Plain, Font{"Arial", 9.75}},
        {"Command1", 1560, 840, 1335, 375, Look::Plain, Font{"Arial", 9.75}},
    }},
    {"frmLanguages", "mnuSprache", 2790, 1050, false, false, false, true, false, kFace, {
        {"Frame1", 0, 0, 1215, 1095, Look::Plain, {}, {}, kWhite},
        {"Image1", 240, 120, 750, 360},
        {"Image2", 240, 600, 750, 360},
        {"Option1", 1440, 120, 1215, 375, Look::Plain, Font{"Arial", 9.75}, kText, kFace},
        {"Option2", 1440, 600, 1215, 375, Look::Plain, Font{"Arial", 9.75}, kText, kFace},
    }},
    {"frmBackups", "mnuSicherungen", 5535, 1815, false, false, false, true, false, kFace, {
        {"Frame1", 0, 0, 1455, 1455, Look::Plain, {}, {}, kWhite},
        {"Image1", 150, 120, 1140, 1200},
        {"Option1", 1680, 120, 1815, 375, Look::Plain, Font{"Arial", 9.75}, kText, kFace},
        {"Option2", 1680, 540, 1815, 375, Look::Plain, Font{"Arial", 9.75}, kText, kFace},
        {"Option3", 1680, 960, 1815, 375, Look::Plain, Font{"Arial", 9.75}, kText, kFace},
        {"Label1", 120, 1530, 0, 0, Look::Auto, Font{"Arial", 8.25}, kText, kFace},
    }},
    {"frmCheck", "mnuSicherungpruefen", 10665, 4335, false, false, false, true, false, kFace, {
        {"Frame1", 0, 0, 1455, 4380, Look::Plain, {}, {}, kWhite},
        {"Image1", 150, 120, 1140, 1200},
        {"List1", 1680, 120, 7050, 1695, Look::Plain, Font{"Arial", 9.75}},
        {"ProgressBar1", 1680, 1935, 7050, 255},
        {"Label1", 1680, 2295, 7050, 1920, Look::Plain, Font{"Arial", 8.25}, kText, kFace},
        {"Command1", 8850, 120, 1695, 375, Look::Plain, Font{"Arial", 9.75}},
        {"Command4", 8850, 555, 1695, 375, Look::Plain, Font{"Arial", 9.75}},
        {"Command5", 8850, 990, 1695, 375, Look::Plain, Font{"Arial", 9.75}},
        {"Command6", 8850, 1425, 1695, 375, Look::Plain, Font{"Arial", 9.75}},
        {"Command2", 8850, 3375, 1695, 375, Look::Plain, Font{"Arial", 9.75}},
        {"Command3", 8850, 3840, 1695, 375, Look::Plain, Font{"Arial", 9.75}},
    }},
    {"frmInfo", "mnuInfo", 4380, 1695, true, true, true, false, true, kFace, {
        {"Info", 120, 120, 0, 0, Look::Auto, Font{"Arial", 9.75, true}, kText, kFace},
        {"Label4", 120, 480, 0, 0, Look::Auto, Font{"Arial", 8.25, false, true}, kText, kFace},
        {"Label6", 120, 840, 0, 0, Look::Auto, Font{"Arial", 8.25}, kText, kFace},
        {"lblHyperlink", 120, 1080, 0, 0, Look::Auto, Font{"Arial", 8.25}, kText, kFace},
        {"Label5", 120, 1320, 0, 0, Look::Auto, Font{"Arial", 8.25}, kText, kFace},
        {"Picture1", 2880, 120, 1335, 1455, Look::Plain, {}, {}, kWindow},
        {"Image1", 120, 120, 1140, 1200},
    }},
    {"frmDisclaimer", "mnuDisclaimer", 4680, 1305, false, false, false, true, false, kFace, {
        {"Label1", 360, 240, 3135, 855, Look::Plain, Font{"Arial", 9.75, true}, 0x000000C0, {}, true},
        {"Picture1", 3720, 240, 855, 855, Look::Plain, {}, {}, kWindow},
        {"Label2", 200, -80, 405, 825, Look::Plain, Font{"Arial", 36}, kText, {}, true},
    }},
};
// clang-format on

struct Painted {
    COLORREF text, back;
    bool transparent;
};

// What a control's parent sets up for painting it, as the system asks before drawing.
Painted painted(HWND control) {
    HDC dc = CreateCompatibleDC(nullptr);
    SetTextColor(dc, RGB(1, 2, 3));
    SetBkColor(dc, RGB(4, 5, 6));
    const auto brush = reinterpret_cast<HBRUSH>(SendMessageA(
        GetParent(control), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control)));
    LOGBRUSH fill{};
    GetObjectA(brush, sizeof fill, &fill);
    const Painted result{GetTextColor(dc), brush ? fill.lbColor : GetBkColor(dc), GetBkMode(dc) == TRANSPARENT};
    DeleteDC(dc);
    return result;
}

// The colour a window's background is erased with.
COLORREF erased(HWND window) {
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 4, 4);
    HGDIOBJ old = SelectObject(dc, bitmap);
    SendMessageA(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    const COLORREF color = GetPixel(dc, 1, 1);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return color;
}

TEST_F(ProductWindows, LayoutAtTheScreensDpi) {
    const int dpi = [] {
        HDC dc = GetDC(nullptr);
        const int value = GetDeviceCaps(dc, LOGPIXELSX);
        ReleaseDC(nullptr, dc);
        return value;
    }();
    // Run once per DPI, each in a prefix of its own; the runner names the DPI it set up.
    if (const char* wanted = std::getenv("VEMOKEEP_LAYOUT_DPI")) {
        ASSERT_EQ(dpi, std::atoi(wanted)) << "the prefix does not have the DPI this run is for";
    }
    const auto px = [dpi](double twips) { return static_cast<int>(std::lround(twips * dpi / 1440.0)); };
    RecordProperty("dpi", dpi);

    // Every text in both languages: German, then English.
    for (const char* language : {"Option2", "Option1"})
        for (const WindowTable& table : kWindows) {
            SCOPED_TRACE(std::string(table.name) + (language[6] == '1' ? " in English" : " in German"));
            form("frmLanguages").control(language).click();
            if (table.menu)
                form("Hauptform").control(table.menu).click();
            HWND top = window(table.name);
            ASSERT_TRUE(IsWindowVisible(top));
            EXPECT_EQ(window_dpi(top), static_cast<UINT>(dpi));

            RECT client, outer;
            GetClientRect(top, &client);
            GetWindowRect(top, &outer);
            EXPECT_EQ(client.right, px(table.width));
            EXPECT_EQ(client.bottom, px(table.height));
            // Centred on the screen by the outer size.
            EXPECT_NEAR(outer.left, (GetSystemMetrics(SM_CXSCREEN) - (outer.right - outer.left)) / 2, 1);
            EXPECT_NEAR(outer.top, (GetSystemMetrics(SM_CYSCREEN) - (outer.bottom - outer.top)) / 2, 1);

            const LONG style = GetWindowLongA(top, GWL_STYLE), ex = GetWindowLongA(top, GWL_EXSTYLE);
            EXPECT_TRUE(style & WS_CAPTION);
            EXPECT_TRUE(style & WS_SYSMENU);
            EXPECT_EQ((style & WS_MINIMIZEBOX) != 0, table.minimise);
            EXPECT_EQ((style & WS_MAXIMIZEBOX) != 0, table.maximise);
            EXPECT_EQ((style & WS_THICKFRAME) != 0, table.sizable);
            EXPECT_EQ((ex & WS_EX_TOOLWINDOW) != 0, table.tool);
            EXPECT_EQ((ex & WS_EX_APPWINDOW) != 0, !table.tool); // in the taskbar
            EXPECT_EQ(GetWindow(top, GW_OWNER), nullptr);
            EXPECT_EQ(SendMessageA(top, WM_GETICON, ICON_SMALL, 0) != 0, table.icon);
            EXPECT_EQ(erased(top), colorref(table.back));

            for (const Row& row : table.rows) {
                SCOPED_TRACE(row.name);
                // A control that its view hides is measured shown, as it gets its window when first shown.
                forms::Control& control = form(table.name).control(row.name);
                const bool hidden = !control.visible();
                control.set_visible(true);
                HWND h = hwnd(table.name, row.name);
                ASSERT_TRUE(IsWindow(h));
                const RECT r = rect_in_parent(h);
                EXPECT_EQ(r.left, px(row.left));
                EXPECT_EQ(r.top, px(row.top));
                HFONT font = reinterpret_cast<HFONT>(SendMessageA(h, WM_GETFONT, 0, 0));
                if (row.look == Look::Auto) {
                    // Sized to its text as drawn in its font.
                    HDC dc = GetDC(h);
                    HGDIOBJ old = SelectObject(dc, font);
                    const std::string text = text_of(h);
                    RECT need{0, 0, 0, 0};
                    DrawTextA(dc, text.c_str(), -1, &need, DT_CALCRECT | DT_EXPANDTABS);
                    SelectObject(dc, old);
                    ReleaseDC(h, dc);
                    EXPECT_NEAR(r.right - r.left, need.right, 1);
                    EXPECT_NEAR(r.bottom - r.top, need.bottom, 1);
                    // Whole inside its parent, with a margin to the right edge as at its left.
                    RECT room;
                    GetClientRect(GetParent(h), &room);
                    EXPECT_LE(r.right, room.right - px(120)) << text << " is " << r.right - r.left << " px wide";
                    EXPECT_LE(r.bottom, room.bottom) << text;
                } else {
                    EXPECT_EQ(r.right - r.left, px(row.width));
                    EXPECT_EQ(r.bottom - r.top, px(row.height));
                }
                if (row.font) {
                    LOGFONTA lf{};
                    ASSERT_TRUE(GetObjectA(font, sizeof lf, &lf));
                    EXPECT_STREQ(lf.lfFaceName, row.font->face);
                    EXPECT_EQ(lf.lfHeight, -static_cast<int>(std::lround(row.font->size * dpi / 72.0)));
                    EXPECT_EQ(lf.lfWeight, row.font->bold ? FW_BOLD : FW_NORMAL);
                    EXPECT_EQ(lf.lfUnderline != 0, row.font->underline);
                }
                const bool panel = !row.font && row.back;
                if (panel) {
                    EXPECT_EQ(erased(h), colorref(*row.back));
                } else if (row.text) {
                    const Painted p = painted(h);
                    EXPECT_EQ(p.text, colorref(*row.text));
                    EXPECT_EQ(p.transparent, row.transparent);
                    if (row.back) {
                        EXPECT_EQ(p.back, colorref(*row.back));
                    }
                }
                if ((GetWindowLongA(h, GWL_STYLE) & SS_TYPEMASK) == SS_BITMAP && !row.font) {
                    // Pictures fill their control at this DPI.
                    BITMAP picture{};
                    ASSERT_TRUE(GetObjectA(reinterpret_cast<HBITMAP>(SendMessageA(h, STM_GETIMAGE, IMAGE_BITMAP, 0)),
                                           sizeof picture, &picture));
                    EXPECT_EQ(picture.bmWidth, px(row.width));
                    EXPECT_EQ(picture.bmHeight, px(row.height));
                }
                control.set_visible(!hidden);
            }
        }
}

// Keys typed at the focus, through the program's own message loop, which the posted quit ends once they are read.
void type_through_the_loop(platform::FrontEnd& front, forms::Program& program, WORD key) {
    PostMessageA(GetFocus(), WM_KEYDOWN, key, 1);
    PostMessageA(GetFocus(), WM_KEYUP, key, 0xC0000001);
    PostQuitMessage(0);
    front.run(program);
}

TEST_F(ProductWindows, AnOptionWindowFocusesTheSelectedOptionAndArrowKeysMoveTheSelection) {
    struct Key {
        WORD key;
        const char* selected; // focused, checked, the group's one tab stop
    };
    struct Case {
        const char* window;
        const char* menu;
        const char* selected; // before it shows, not the first option
        std::vector<Key> keys;
    };
    const Case cases[] = {
        {"frmBackups",
         "mnuSicherungen",
         "Option2",
         {{VK_DOWN, "Option3"}, {VK_RIGHT, "Option1"}, {VK_UP, "Option3"}, {VK_LEFT, "Option2"}}},
        {"frmLanguages", "mnuSprache", "Option2", {{VK_DOWN, "Option1"}, {VK_UP, "Option2"}, {VK_LEFT, "Option1"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        form(c.window).control(c.selected).click();
        form("Hauptform").control(c.menu).click();
        HWND top = window(c.window);
        activate(top);
        ASSERT_EQ(GetActiveWindow(), top);
        const auto expect_at = [&](const char* selected) {
            EXPECT_EQ(GetFocus(), hwnd(c.window, selected));
            for (const auto& option : form(c.window).controls()) {
                if (option->kind() != forms::Kind::OptionButton)
                    continue;
                SCOPED_TRACE(option->name());
                HWND h = reinterpret_cast<HWND>(front->window(*option));
                const bool it = option->name() == selected;
                EXPECT_EQ(SendMessageA(h, BM_GETCHECK, 0, 0), it ? BST_CHECKED : BST_UNCHECKED);
                EXPECT_EQ((GetWindowLongA(h, GWL_STYLE) & WS_TABSTOP) != 0, it);
                EXPECT_EQ(option->value() != 0, it);
            }
        };
        expect_at(c.selected);
        for (const Key& k : c.keys) {
            SCOPED_TRACE(k.key);
            type_through_the_loop(*front, *program, k.key);
            expect_at(k.selected);
        }
    }
    EXPECT_EQ(text_of(window("frmLanguages")), "+Languages") << "English chosen by its arrow key";
}

// The completion view's line with the longest texts it shows, in both languages, wrapped as the label wraps them,
// within the label at the screen's DPI (the suite runs at 96 and 144 DPI).
TEST_F(ProductWindows, TheCompletionLinesLongestTextsFitAtTheScreensDpi) {
    const char* const longest[] = {
        "In den Papierkorb verschoben: nur 100 von 100 \xC3\xA4lteren",
        "In den Papierkorb verschoben: 100, ver\xC3\xA4ndert behalten: 100",
        "In den Papierkorb verschoben: 100 \xC3\xA4ltere Sicherungen",
        "100 \xC3\xA4ltere Sicherungen ver\xC3\xA4ndert: behalten",
        "Moved to the Recycle Bin: only 100 of 100 older",
        "Moved to the Recycle Bin: 100, changed and kept: 100",
        "Stick without identity: nothing removed",
        "Zuletzt gesichert: 24.12.2026 auf D:",
    };
    forms::Control& line = form("Hauptform").control("Label4");
    line.set_visible(true);
    HWND h = hwnd("Hauptform", "Label4");
    ASSERT_TRUE(IsWindow(h));
    RECT box{};
    GetClientRect(h, &box);
    for (const char* text : longest) {
        SCOPED_TRACE(text);
        line.set_text(text);
        const std::wstring wide = platform::win32::to_wide(text);
        HDC dc = GetDC(h);
        const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(h, WM_GETFONT, 0, 0)));
        RECT need{0, 0, box.right, 0};
        DrawTextW(dc, wide.c_str(), static_cast<int>(wide.size()), &need, DT_CALCRECT | DT_WORDBREAK);
        SelectObject(dc, old);
        ReleaseDC(h, dc);
        EXPECT_LE(need.right, box.right);
        EXPECT_LE(need.bottom, box.bottom);
    }
}

// The size of a text as the control draws it in its own font, lines broken where the text breaks them.
SIZE drawn(HWND control, const std::string& text) {
    HDC dc = GetDC(control);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(control, WM_GETFONT, 0, 0)));
    RECT need{0, 0, 0, 0};
    DrawTextA(dc, text.c_str(), -1, &need, DT_CALCRECT | DT_NOPREFIX);
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    return {need.right, need.bottom};
}

// The Backups window's longest texts in both languages, each within its control at this DPI: the buttons, the list's
// lines beside its scroll bar, and three result lines.
TEST_F(ProductWindows, LayoutOfTheCheckWindowCutsNoText) {
    struct Case {
        const char* language; // the language window's option
        std::vector<std::string> list;
        std::string result;
    };
    const Case cases[] = {
        {"Option1",
         {"2026-12-24 23:59  99,999.9 MB  999,999 files  +99999 ~99999 \u221299999", "No backup of this stick on D:"},
         "Restored, but not as backed up, into\nC:\\Users\\someone\\Do\u2026\\+Vemokeep_2026-12-24_ABCD_12\n"
         "Changed: 999,999, first: docs/pl\u2026n.txt\nMissing: 999,999, first: docs/pl\u2026n.txt\n"
         "Added: 999,999, first: docs/pl\u2026n.txt\nNot writable: 999,999"},
        {"Option2",
         {"24.12.2026 23:59  99.999,9 MB  999.999 Dateien  +99999 ~99999 \u221299999",
          "Keine Sicherung dieses Sticks auf D:"},
         "Wiederhergestellt, aber nicht wie gesichert, nach\nC:\\Users\\someone\\Do\u2026\\+Vemokeep_2026-12-24_ABCD_12\n"
         "Ge\u00e4ndert: 999.999, zuerst: docs/pl\u2026n.txt\nFehlt: 999.999, zuerst: docs/pl\u2026n.txt\n"
         "Hinzugef\u00fcgt: 999.999, zuerst: docs/pl\u2026n.txt\nNicht beschreibbar: 999.999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        form("frmLanguages").control(c.language).click();
        form("Hauptform").control("mnuSicherungpruefen").click();
        for (const char* name : {"Command1", "Command2", "Command3", "Command4", "Command5", "Command6"}) {
            HWND button = hwnd("frmCheck", name);
            RECT client;
            GetClientRect(button, &client);
            // The button's frame and a little room on each side.
            EXPECT_LE(drawn(button, text_of(button)).cx + 4 * GetSystemMetrics(SM_CXEDGE), client.right)
                << text_of(button);
        }
        // Enough lines for the scroll bar to show.
        forms::Control& list = form("frmCheck").control("List1");
        std::vector<std::string> lines;
        for (int i = 0; i < 4; ++i)
            lines.insert(lines.end(), c.list.begin(), c.list.end());
        list.set_items(lines, 0);
        HWND box = hwnd("frmCheck", "List1");
        EXPECT_TRUE(GetWindowLongA(box, GWL_STYLE) & WS_VSCROLL);
        RECT inside;
        GetClientRect(box, &inside);
        for (int i = 0; i < static_cast<int>(c.list.size()); ++i) {
            char item[256] = {};
            SendMessageA(box, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(item));
            EXPECT_LE(drawn(box, item).cx + 2 * GetSystemMetrics(SM_CXEDGE), inside.right) << item;
        }
        form("frmCheck").control("Label1").set_text(c.result);
        HWND result = hwnd("frmCheck", "Label1");
        RECT area;
        GetClientRect(result, &area);
        const SIZE need = drawn(result, text_of(result));
        EXPECT_LE(need.cx, area.right);
        EXPECT_LE(need.cy, area.bottom);
        form("frmCheck").request_close();
    }
}

TEST_F(ProductWindows, TheShellIsHandedTheCallingWindowsRealHandle) {
    HWND main = window("Hauptform");
    SendMessageA(hwnd("Hauptform", "Command1"), BM_CLICK, 0, 0);
    ASSERT_EQ(shell.copy_owners.size(), 1u);
    EXPECT_EQ(reinterpret_cast<HWND>(shell.copy_owners[0]), main);
    EXPECT_EQ(text_of(main), " +Vemokeep v1.0");

    // The about window's link, armed by a move over its text and clicked as the user does.
    form("Hauptform").control("mnuInfo").click();
    HWND about = window("frmInfo");
    HWND link = hwnd("frmInfo", "lblHyperlink");
    RECT box;
    GetClientRect(link, &box);
    SendMessageA(link, WM_MOUSEMOVE, 0, MAKELPARAM(2, box.bottom / 2));
    SendMessageA(link, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, box.bottom / 2));
    SendMessageA(link, WM_LBUTTONUP, 0, MAKELPARAM(2, box.bottom / 2));
    ASSERT_EQ(shell.executed.size(), 1u);
    const platform::ShellExecuteRequest& call = shell.executed[0];
    EXPECT_EQ(reinterpret_cast<HWND>(call.owner), about);
    EXPECT_NE(about, main);
    EXPECT_EQ(call.operation, std::nullopt);
    EXPECT_EQ(call.file, text_of(link));
    EXPECT_EQ(call.parameters, std::nullopt);
    EXPECT_EQ(call.directory, std::nullopt);
    EXPECT_EQ(call.show_command, SW_SHOWNORMAL);
}

void CALLBACK give_up(HWND, UINT, UINT_PTR, DWORD) {
    PostQuitMessage(3);
}

TEST_F(ProductWindows, AfterARunEnterOrSpaceEndsTheProgram) {
    for (const WORD key : {VK_RETURN, VK_SPACE}) {
        SCOPED_TRACE(key);
        finish();
        start();
        HWND main = window("Hauptform");
        activate(main);
        ASSERT_EQ(GetFocus(), hwnd("Hauptform", "Command1"));
        SendMessageA(hwnd("Hauptform", "Command1"), BM_CLICK, 0, 0);
        HWND close = hwnd("Hauptform", "Command3");
        ASSERT_TRUE(IsWindowVisible(close));
        EXPECT_EQ(GetFocus(), close);
        // The completion view's controls got their windows now, in the layout's z-order, which screen readers
        // read in.
        std::vector<std::string> expected, found;
        for (const char* name : {"Frame2", "Label1", "Command1", "Label3", "Command3", "Label2", "Label4"})
            if (hwnd("Hauptform", name))
                expected.push_back(name);
        for (HWND child = GetWindow(GetParent(close), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
            for (const std::string& name : expected)
                if (hwnd("Hauptform", name.c_str()) == child)
                    found.push_back(name);
        EXPECT_EQ(found, expected);
        // Typed at the focus, through the program's own message loop.
        PostMessageA(GetFocus(), WM_KEYDOWN, key, 0);
        PostMessageA(GetFocus(), WM_KEYUP, key, 0xC0000001);
        // A loop that the keys do not end ends with a failure, not a hang.
        const UINT_PTR guard = SetTimer(nullptr, 0, 5000, give_up);
        EXPECT_EQ(front->run(*program), 0);
        KillTimer(nullptr, guard);
        EXPECT_TRUE(program->ended());
    }
}

} // namespace
} // namespace vk
