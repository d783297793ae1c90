// The Win32 front end under Wine: a small form of every control kind, driven through its real windows.
#include "core/error.h"
#include "forms/form.h"
#include "forms/observer.h"
#include "forms/program.h"
#include "forms/toolkit.h"
#include "platform/frontend.h"
#include "platform/win32/ui_menu.h"
#include "tests/platform_win32/window_info.h"
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <windows.h>
// after windows.h
#include <commctrl.h>

namespace vk {
namespace {

using forms::Kind;
using test::class_of;
using test::rect_in_parent;
using test::text_of;

forms::ControlDesign control_design(std::string name, Kind kind, double left, double top, double width, double height,
                                    std::string text = {}) {
    forms::ControlDesign s;
    s.name = std::move(name);
    s.kind = kind;
    s.left = left;
    s.top = top;
    s.width = width;
    s.height = height;
    s.text = std::move(text);
    return s;
}

// Layout order gives the child ids: 1000 + position.
enum Id {
    kNote = 1000,
    kGo,
    kName,
    kPick0,
    kPick1,
    kMark,
    kBox,
    kInside,
    kLogo,
    kWell,
    kDrive,
    kItems,
    kHidden,
    kProgress,
    kMenuFile,
    kMenuSave,
    kMenuSep,
    kMenuExit
};

class Sampler : public forms::Form {
  public:
    Sampler(forms::Program& program, forms::Border border) : Form(program, "Sampler"), border_(border) {}

    int note_clicks = 0, go_clicks = 0, name_changes = 0, saves = 0, close_requests = 0;
    bool allow_close = false;
    std::vector<std::pair<double, double>> note_moves, form_moves;
    std::function<void()> on_go, on_save, on_exit;

  protected:
    void build() override {
        design().caption = "Sampler";
        design().width = 4800;
        design().height = 3600;
        design().border = border_;
        design().font = {"Arial", 9.75};
        auto note = control_design("lblNote", Kind::Label, 120, 120, 2400, 240, "Note");
        note.word_wrap = true;
        add(note);
        auto go = control_design("cmdGo", Kind::CommandButton, 120, 480, 1200, 375, "&Go");
        go.tab_index = 1;
        add(go);
        auto name = control_design("txtName", Kind::TextBox, 1440, 480, 1200, 375);
        name.max_length = 4;
        name.tab_index = 0;
        add(name);
        for (int i = 0; i < 2; ++i) {
            auto pick =
                control_design("optPick", Kind::OptionButton, 120 + 1320 * i, 960, 1200, 300, i ? "Two" : "One");
            pick.index = i;
            pick.tab_index = 2 + i;
            add(pick);
        }
        auto mark = control_design("chkMark", Kind::CheckBox, 120, 1320, 1200, 300, "Mark");
        mark.tab_index = 4;
        add(mark);
        auto box = control_design("fraBox", Kind::Frame, 2760, 120, 1800, 1400, "Box");
        box.border = true;
        add(box);
        auto inside = control_design("lblInside", Kind::Label, 120, -80, 1200, 300, "Inside");
        inside.container = "fraBox";
        inside.transparent = true;
        add(inside);
        auto logo = control_design("imgLogo", Kind::Image, 120, 600, 1140, 600);
        logo.container = "fraBox";
        logo.picture = "LOGO";
        add(logo);
        auto well = control_design("picWell", Kind::PictureBox, 2760, 1600, 1800, 600);
        well.border = true;
        well.back_color = forms::kWindow;
        add(well);
        auto drive = control_design("cboDrive", Kind::DriveList, 120, 1800, 2400, 360);
        drive.tool_tip = "Pick a drive";
        drive.tab_index = 5;
        add(drive);
        add(control_design("lstItems", Kind::ListBox, 120, 2280, 2400, 900));
        auto hidden = control_design("cmdHidden", Kind::CommandButton, 2760, 2400, 1200, 375, "Hidden");
        hidden.visible = false;
        hidden.enabled = false;
        hidden.tab_index = 6;
        add(hidden);
        add(control_design("prgDone", Kind::ProgressBar, 2760, 2880, 1800, 240));
        add(control_design("mnuFile", Kind::MenuItem, 0, 0, 0, 0, "&File"));
        auto save = control_design("mnuSave", Kind::MenuItem, 0, 0, 0, 0, "Sa&ve");
        save.container = "mnuFile";
        save.shortcut = "Ctrl+S";
        add(save);
        auto sep = control_design("mnuSep", Kind::MenuItem, 0, 0, 0, 0, "-");
        sep.container = "mnuFile";
        add(sep);
        auto exit = control_design("mnuExit", Kind::MenuItem, 0, 0, 0, 0, "E&xit");
        exit.container = "mnuFile";
        add(exit);
    }
    void on_load() override {
        control("lblNote").on_click = [this] { ++note_clicks; };
        control("lblNote").on_mouse_move = [this](double x, double y) { note_moves.emplace_back(x, y); };
        control("cmdGo").on_click = [this] {
            ++go_clicks;
            if (on_go)
                on_go();
        };
        control("txtName").on_change = [this] { ++name_changes; };
        control("mnuSave").on_click = [this] {
            ++saves;
            if (on_save)
                on_save();
        };
        control("mnuExit").on_click = [this] {
            if (on_exit)
                on_exit();
        };
        control("cboDrive")
            .set_drive_entries({{*Drive::of("c:"), "System"}, {*Drive::of("d:"), ""}, {*Drive::of("e:"), "Stick"}}, 0);
    }
    void on_close_request() override {
        ++close_requests;
        if (allow_close)
            unload();
    }
    void on_mouse_move(double x, double y) override { form_moves.emplace_back(x, y); }

  private:
    forms::Border border_;
};

// A window without a menu bar, as the ones start-up loads hidden: its pictures are the exe's.
class Plain : public forms::Form {
  public:
    explicit Plain(forms::Program& program, std::string name = "Plain") : Form(program, std::move(name)) {}

  protected:
    void build() override {
        design().caption = "Plain";
        design().width = 3000;
        design().height = 1500;
        design().border = forms::Border::FixedTool;
        add(control_design("lblText", Kind::Label, 120, 120, 1800, 240, "Text"));
        auto check = control_design("chkMark", Kind::CheckBox, 120, 480, 1800, 300, "Mark");
        check.tab_index = 0;
        add(check);
        auto go = control_design("cmdGo", Kind::CommandButton, 120, 840, 1200, 400, "Go");
        go.tab_index = 1;
        add(go);
        auto other = control_design("cmdOther", Kind::CommandButton, 1440, 840, 1200, 400, "Other");
        other.tab_index = 2;
        add(other);
        auto logo = control_design("imgLogo", Kind::Image, 1920, 120, 900, 900);
        logo.picture = "LOGO";
        add(logo);
    }
};

// A main window's kind: a title bar with the exe's icon.
class Iconic : public Plain {
  public:
    explicit Iconic(forms::Program& program) : Plain(program, "Iconic") {}

  protected:
    void build() override {
        Plain::build();
        design().border = forms::Border::FixedSingle;
        design().icon = "APPICON";
    }
};

// One menu item for each shortcut, named by its position.
class Shortcuts : public forms::Form {
  public:
    Shortcuts(forms::Program& program, std::vector<std::string> shortcuts)
        : Form(program, "Shortcuts"), shortcuts_(std::move(shortcuts)) {}

  protected:
    void build() override {
        for (std::size_t i = 0; i < shortcuts_.size(); ++i) {
            auto item = control_design("mnuItem" + std::to_string(i), Kind::MenuItem, 0, 0, 0, 0, "Item");
            item.shortcut = shortcuts_[i];
            add(item);
        }
    }

  private:
    std::vector<std::string> shortcuts_;
};

int dpi() {
    HDC dc = GetDC(nullptr);
    const int value = GetDeviceCaps(dc, LOGPIXELSX);
    ReleaseDC(nullptr, dc);
    return value;
}

int px(double twips) {
    return MulDiv(static_cast<int>(twips), dpi(), 1440);
}

// An icon metric at `dpi` where the system tells it per DPI (Windows 10 on); else at the screen's, which is then
// every window's.
int icon_metric(int index, UINT dpi) {
    using MetricsForDpiFn = int(WINAPI*)(int, UINT);
    if (FARPROC proc = GetProcAddress(GetModuleHandleA("user32.dll"), "GetSystemMetricsForDpi"))
        return reinterpret_cast<MetricsForDpiFn>(reinterpret_cast<void (*)()>(proc))(index, dpi);
    return GetSystemMetrics(index);
}

// The size of the icon a window shows as `kind` (ICON_BIG, ICON_SMALL), from its bitmaps; zero for none.
SIZE icon_of(HWND window, WPARAM kind) {
    ICONINFO info{};
    const auto icon = reinterpret_cast<HICON>(SendMessageA(window, WM_GETICON, kind, 0));
    if (!icon || !GetIconInfo(icon, &info))
        return {0, 0};
    BITMAP bitmap{};
    GetObjectA(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bitmap, &bitmap);
    // A monochrome icon's mask holds the AND and the XOR image one above the other.
    const SIZE size{bitmap.bmWidth, info.hbmColor ? bitmap.bmHeight : bitmap.bmHeight / 2};
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return size;
}

struct TipSearch {
    HWND owner, found;
};

BOOL CALLBACK find_tip(HWND h, LPARAM data) {
    auto* search = reinterpret_cast<TipSearch*>(data);
    if (lstrcmpiA(class_of(h).c_str(), TOOLTIPS_CLASSA) == 0 && GetWindow(h, GW_OWNER) == search->owner)
        search->found = h;
    return TRUE;
}

class Win32FrontEnd : public ::testing::Test {
  protected:
    // Declared first, so it outlives the program, as in main.
    std::unique_ptr<platform::FrontEnd> front = platform::make_front_end();
    Sampler* form = nullptr; // set by start()
    std::unique_ptr<forms::Program> program = start(forms::Border::FixedSingle);

    std::unique_ptr<forms::Program> start(forms::Border border) {
        auto made = std::make_unique<forms::Program>(*front, *front, [] { return forms::Extent{19200, 14400}; });
        form = &made->add<Sampler>(border);
        return made;
    }
    // Ends the program and takes its quit message out of the queue, so the next run starts clean.
    void finish() {
        program->end();
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            ;
    }
    void TearDown() override { finish(); }

    HWND window() const { return reinterpret_cast<HWND>(front->owner(*form)); }
    HWND hwnd(const char* name, std::optional<int> index = std::nullopt) const {
        return reinterpret_cast<HWND>(front->window(form->control(name, index)));
    }
    void send_command(HWND control, WORD code) {
        SendMessageA(GetParent(control), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), code),
                     reinterpret_cast<LPARAM>(control));
    }
};

TEST_F(Win32FrontEnd, EveryControlIsAStandardWindowOfItsKind) {
    form->show();
    ASSERT_TRUE(IsWindowVisible(window()));
    EXPECT_EQ(text_of(window()), "Sampler");
    EXPECT_EQ(GetWindow(window(), GW_OWNER), nullptr);
    struct Case {
        const char* name;
        std::optional<int> index;
        const char* window_class;
        const char* text;
        const char* container;
        bool shown;
        int id;
    };
    const Case cases[] = {
        {"lblNote", {}, "Static", "Note", nullptr, true, kNote},
        {"cmdGo", {}, "Button", "&Go", nullptr, true, kGo},
        {"txtName", {}, "Edit", "", nullptr, true, kName},
        {"optPick", 1, "Button", "Two", nullptr, true, kPick1},
        {"chkMark", {}, "Button", "Mark", nullptr, true, kMark},
        {"fraBox", {}, "VkPanel", "Box", nullptr, true, kBox},
        {"lblInside", {}, "Static", "Inside", "fraBox", true, kInside},
        {"imgLogo", {}, "Static", "", "fraBox", true, kLogo},
        {"picWell", {}, "VkPanel", "", nullptr, true, kWell},
        {"cboDrive", {}, "ComboBox", "c: [System]", nullptr, true, kDrive},
        {"lstItems", {}, "ListBox", "", nullptr, true, kItems},
        {"prgDone", {}, PROGRESS_CLASSA, "", nullptr, true, kProgress},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND h = hwnd(c.name, c.index);
        ASSERT_TRUE(IsWindow(h));
        EXPECT_EQ(lstrcmpiA(class_of(h).c_str(), c.window_class), 0) << class_of(h);
        EXPECT_EQ(text_of(h), c.text);
        EXPECT_EQ(GetParent(h), c.container ? hwnd(c.container) : window());
        EXPECT_EQ(IsWindowVisible(h) != FALSE, c.shown);
        EXPECT_EQ(IsWindowEnabled(h) != FALSE, c.shown);
        EXPECT_EQ(GetDlgCtrlID(h), c.id);
    }
    // A control hidden at the first show gets its window when first shown, in its state then, and in the z-order
    // of the layout.
    EXPECT_EQ(hwnd("cmdHidden"), nullptr);
    form->control("cmdHidden").set_text("Shown");
    form->control("cmdHidden").set_visible(true);
    HWND late = hwnd("cmdHidden");
    ASSERT_TRUE(IsWindow(late));
    EXPECT_EQ(lstrcmpiA(class_of(late).c_str(), "Button"), 0);
    EXPECT_EQ(text_of(late), "Shown");
    EXPECT_TRUE(IsWindowVisible(late));
    EXPECT_FALSE(IsWindowEnabled(late));
    EXPECT_EQ(GetDlgCtrlID(late), kHidden);
    EXPECT_EQ(GetWindow(late, GW_HWNDPREV), hwnd("lstItems"));
    EXPECT_EQ(rect_in_parent(late).left, px(2760));

    // The model owns the checks: no automatic buttons.
    EXPECT_EQ(GetWindowLongA(hwnd("optPick", 0), GWL_STYLE) & BS_TYPEMASK, BS_RADIOBUTTON);
    EXPECT_EQ(GetWindowLongA(hwnd("chkMark"), GWL_STYLE) & BS_TYPEMASK, BS_3STATE);
    EXPECT_EQ(GetWindowLongA(hwnd("lblNote"), GWL_STYLE) & SS_TYPEMASK, SS_LEFT);
    EXPECT_TRUE(GetWindowLongA(hwnd("lblNote"), GWL_STYLE) & SS_NOTIFY);
    EXPECT_EQ(GetWindowLongA(hwnd("lblInside"), GWL_STYLE) & SS_TYPEMASK, SS_LEFTNOWORDWRAP);
    EXPECT_EQ(GetWindowLongA(hwnd("cboDrive"), GWL_STYLE) & 3, CBS_DROPDOWNLIST);
    EXPECT_TRUE(GetWindowLongA(hwnd("picWell"), GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
    EXPECT_EQ(SendMessageA(hwnd("cboDrive"), CB_GETCOUNT, 0, 0), 3);

    HMENU bar = GetMenu(window());
    ASSERT_NE(bar, nullptr);
    char text[64] = {};
    GetMenuStringA(bar, 0, text, sizeof text, MF_BYPOSITION);
    EXPECT_STREQ(text, "&File");
    HMENU file = GetSubMenu(bar, 0);
    ASSERT_EQ(GetMenuItemCount(file), 3);
    GetMenuStringA(file, kMenuSave, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "Sa&ve\tCtrl+S");
    EXPECT_TRUE(GetMenuState(file, 1, MF_BYPOSITION) & MF_SEPARATOR);
}

TEST_F(Win32FrontEnd, SizesAreTwipsAtTheScreenDpi) {
    form->show();
    RECT client;
    GetClientRect(window(), &client);
    EXPECT_EQ(client.right, px(4800));
    EXPECT_EQ(client.bottom, px(3600));

    const RECT go = rect_in_parent(hwnd("cmdGo"));
    EXPECT_EQ(go.left, px(120));
    EXPECT_EQ(go.top, px(480));
    EXPECT_EQ(go.right - go.left, px(1200));
    // Inside a container, and above its top edge.
    const RECT inside = rect_in_parent(hwnd("lblInside"));
    EXPECT_EQ(inside.left, px(120));
    EXPECT_EQ(inside.top, -px(80));

    form->control("cmdGo").move(240, 600, 1500, 400);
    const RECT moved = rect_in_parent(hwnd("cmdGo"));
    EXPECT_EQ(moved.left, px(240));
    EXPECT_EQ(moved.bottom - moved.top, px(400));

    // The outer size is the window's, and centring uses it.
    RECT outer;
    GetWindowRect(window(), &outer);
    const forms::Extent size = front->outer_size(*form);
    EXPECT_EQ(px(size.width), outer.right - outer.left);
    EXPECT_EQ(px(size.height), outer.bottom - outer.top);
    EXPECT_GT(size.height, 3600 + 300); // title bar and menu bar
    form->set_position(1500, 750);
    GetWindowRect(window(), &outer);
    EXPECT_EQ(outer.left, px(1500));
    EXPECT_EQ(outer.top, px(750));
}

TEST_F(Win32FrontEnd, BorderStylesAndClientSize) {
    struct Case {
        forms::Border border;
        bool maximise, minimise, sizable, tool;
    };
    const Case cases[] = {
        {forms::Border::FixedSingle, false, true, false, false},
        {forms::Border::Sizable, true, true, true, false},
        {forms::Border::FixedTool, false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.border));
        finish();
        program = start(c.border);
        form->show();
        const LONG style = GetWindowLongA(window(), GWL_STYLE);
        EXPECT_EQ((style & WS_MAXIMIZEBOX) != 0, c.maximise);
        EXPECT_EQ((style & WS_MINIMIZEBOX) != 0, c.minimise);
        EXPECT_EQ((style & WS_THICKFRAME) != 0, c.sizable);
        EXPECT_TRUE(style & WS_SYSMENU);
        EXPECT_EQ((GetWindowLongA(window(), GWL_EXSTYLE) & WS_EX_TOOLWINDOW) != 0, c.tool);
        EXPECT_EQ(GetWindow(window(), GW_OWNER), nullptr);
        RECT client;
        GetClientRect(window(), &client);
        EXPECT_EQ(client.right, px(4800));
        EXPECT_EQ(client.bottom, px(3600));
    }
}

TEST_F(Win32FrontEnd, ModelChangesShowInTheWindows) {
    form->show();
    form->control("lblNote").set_text("Changed");
    EXPECT_EQ(text_of(hwnd("lblNote")), "Changed");
    // UTF-8 inside, the ANSI code page at the window.
    form->control("cmdGo").set_text("\xC3\x9C"
                                    "bernehmen");
    wchar_t wide[64] = {};
    GetWindowTextW(hwnd("cmdGo"), wide, 64);
    EXPECT_STREQ(wide, L"\u00DCbernehmen");
    form->set_caption("Renamed");
    EXPECT_EQ(text_of(window()), "Renamed");

    form->control("cmdGo").set_visible(false);
    EXPECT_FALSE(IsWindowVisible(hwnd("cmdGo")));
    form->control("chkMark").set_enabled(false);
    EXPECT_FALSE(IsWindowEnabled(hwnd("chkMark")));

    form->control("optPick", 1).set_value(-1);
    EXPECT_EQ(SendMessageA(hwnd("optPick", 1), BM_GETCHECK, 0, 0), BST_CHECKED);
    form->control("optPick", 0).set_value(-1);
    EXPECT_EQ(SendMessageA(hwnd("optPick", 0), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessageA(hwnd("optPick", 1), BM_GETCHECK, 0, 0), BST_UNCHECKED);
    form->control("chkMark").set_value(2);
    EXPECT_EQ(SendMessageA(hwnd("chkMark"), BM_GETCHECK, 0, 0), BST_INDETERMINATE);

    form->control("lstItems").set_items({"a", "b", "c"}, 2);
    EXPECT_EQ(SendMessageA(hwnd("lstItems"), LB_GETCOUNT, 0, 0), 3);
    EXPECT_EQ(SendMessageA(hwnd("lstItems"), LB_GETCURSEL, 0, 0), 2);
    form->control("cboDrive").set_drive(*Drive::of("e:"));
    EXPECT_EQ(text_of(hwnd("cboDrive")), "e: [Stick]");
    form->control("prgDone").set_value(40);
    EXPECT_EQ(SendMessageA(hwnd("prgDone"), PBM_GETPOS, 0, 0), 40);
    EXPECT_EQ(SendMessageA(hwnd("prgDone"), PBM_GETRANGE, FALSE, 0), 100);

    HMENU file = GetSubMenu(GetMenu(window()), 0);
    form->control("mnuSave").set_text("Sicherung starten");
    char text[64] = {};
    GetMenuStringA(file, kMenuSave, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "Sicherung starten\tCtrl+S");
    form->control("mnuExit").set_enabled(false);
    EXPECT_TRUE(GetMenuState(file, kMenuExit, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_FALSE(GetMenuState(file, kMenuSave, MF_BYCOMMAND) & MF_CHECKED);
    form->control("mnuSave").set_checked(true);
    EXPECT_TRUE(GetMenuState(file, kMenuSave, MF_BYCOMMAND) & MF_CHECKED);
    // A rebuilt menu keeps the check mark.
    form->control("mnuSep").set_visible(false);
    file = GetSubMenu(GetMenu(window()), 0);
    EXPECT_EQ(GetMenuItemCount(file), 2);
    EXPECT_TRUE(GetMenuState(file, kMenuSave, MF_BYCOMMAND) & MF_CHECKED);
    form->control("mnuSave").set_checked(false);
    EXPECT_FALSE(GetMenuState(file, kMenuSave, MF_BYCOMMAND) & MF_CHECKED);
}

TEST_F(Win32FrontEnd, InputReachesTheModel) {
    form->show();
    SendMessageA(hwnd("cmdGo"), BM_CLICK, 0, 0);
    EXPECT_EQ(form->go_clicks, 1);
    SendMessageA(window(), WM_COMMAND, MAKEWPARAM(kMenuSave, 0), 0);
    EXPECT_EQ(form->saves, 1);
    SendMessageA(hwnd("lblNote"), WM_LBUTTONDOWN, MK_LBUTTON, 0);
    EXPECT_EQ(form->note_clicks, 1);

    // Mouse moves in twips from the control's corner, or the form's surface.
    SendMessageA(hwnd("lblNote"), WM_MOUSEMOVE, 0, MAKELPARAM(10, 4));
    ASSERT_EQ(form->note_moves.size(), 1u);
    EXPECT_EQ(form->note_moves[0], std::make_pair(10 * 1440.0 / dpi(), 4 * 1440.0 / dpi()));
    SendMessageA(window(), WM_MOUSEMOVE, 0, MAKELPARAM(300, 200));
    ASSERT_FALSE(form->form_moves.empty());
    EXPECT_EQ(form->form_moves.back(), std::make_pair(300 * 1440.0 / dpi(), 200 * 1440.0 / dpi()));

    // Option buttons check through the model: the group's other button clears.
    SendMessageA(hwnd("optPick", 0), BM_CLICK, 0, 0);
    SendMessageA(hwnd("optPick", 1), BM_CLICK, 0, 0);
    EXPECT_EQ(form->control("optPick", 0).value(), 0);
    EXPECT_EQ(form->control("optPick", 1).value(), -1);
    EXPECT_EQ(SendMessageA(hwnd("optPick", 0), BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(SendMessageA(hwnd("optPick", 1), BM_GETCHECK, 0, 0), BST_CHECKED);
    SendMessageA(hwnd("chkMark"), BM_CLICK, 0, 0);
    EXPECT_EQ(form->control("chkMark").value(), 1);
    EXPECT_EQ(SendMessageA(hwnd("chkMark"), BM_GETCHECK, 0, 0), BST_CHECKED);
    SendMessageA(hwnd("chkMark"), BM_CLICK, 0, 0);
    EXPECT_EQ(form->control("chkMark").value(), 0);

    SendMessageA(hwnd("cboDrive"), CB_SETCURSEL, 1, 0);
    send_command(hwnd("cboDrive"), CBN_SELCHANGE);
    EXPECT_EQ(form->control("cboDrive").drive(), Drive::of("d:"));
    // Labels read as the list opens fill it before it shows.
    form->control("cboDrive").set_drive_entries({*Drive::of("c:"), *Drive::of("d:")}, 0, [](const Drive& drive) {
        return drive.shown();
    });
    char item[32] = {};
    SendMessageA(hwnd("cboDrive"), CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(item));
    EXPECT_STREQ(item, "d:");
    send_command(hwnd("cboDrive"), CBN_DROPDOWN);
    SendMessageA(hwnd("cboDrive"), CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(item));
    EXPECT_STREQ(item, "d: [D:]");

    // A disabled control's window reports nothing the model would take.
    form->control("cmdGo").set_enabled(false);
    send_command(hwnd("cmdGo"), BN_CLICKED);
    EXPECT_EQ(form->go_clicks, 1);
}

TEST_F(Win32FrontEnd, TypingIntoTheTextBoxKeepsItsLimit) {
    form->show();
    HWND edit = hwnd("txtName");
    EXPECT_EQ(SendMessageA(edit, EM_GETLIMITTEXT, 0, 0), 4);
    SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("AB"));
    EXPECT_EQ(form->control("txtName").text(), "AB");
    EXPECT_EQ(form->name_changes, 1);
    // WM_SETTEXT passes the box's limit; the model cuts, and the box shows what the model holds.
    SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("ABCDEF"));
    EXPECT_EQ(form->control("txtName").text(), "ABCD");
    EXPECT_EQ(text_of(edit), "ABCD");
    SendMessageA(edit, EM_SETSEL, 0, -1);
    SendMessageA(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("123456"));
    EXPECT_EQ(form->control("txtName").text(), "1234");
    EXPECT_EQ(text_of(edit), "1234");
    const int changes = form->name_changes;
    form->control("txtName").set_text("xy");
    EXPECT_EQ(text_of(edit), "xy");
    EXPECT_EQ(form->name_changes, changes + 1); // the mirrored text does not come back as typing
}

TEST_F(Win32FrontEnd, CloseBoxAsksTheModel) {
    form->show();
    HWND first = window();
    HWND note = hwnd("lblNote");
    SendMessageA(first, WM_CLOSE, 0, 0);
    EXPECT_EQ(form->close_requests, 1);
    EXPECT_TRUE(IsWindow(first)); // the model kept the form
    form->allow_close = true;
    SendMessageA(first, WM_CLOSE, 0, 0);
    EXPECT_EQ(form->close_requests, 2);
    EXPECT_FALSE(form->loaded());
    EXPECT_FALSE(IsWindow(first));
    EXPECT_FALSE(IsWindow(note));
    EXPECT_EQ(front->owner(*form), 0u);
    form->show(); // a new load builds new windows
    EXPECT_TRUE(IsWindowVisible(window()));
    EXPECT_NE(window(), first);
}

TEST_F(Win32FrontEnd, ShutdownAndLogoffCloseLikeTheCloseBox) {
    form->show();
    // Asked first, the form never refuses and stays.
    EXPECT_EQ(SendMessageA(window(), WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), TRUE);
    EXPECT_EQ(form->close_requests, 0);
    // A session that goes on after all closes nothing.
    SendMessageA(window(), WM_ENDSESSION, FALSE, 0);
    EXPECT_EQ(form->close_requests, 0);
    form->allow_close = true;
    SendMessageA(window(), WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
    EXPECT_EQ(form->close_requests, 1);
    EXPECT_FALSE(form->loaded());
}

TEST_F(Win32FrontEnd, TheProgramsFocusReachesTheWindow) {
    form->show();
    SetForegroundWindow(window());
    SetActiveWindow(window());
    ASSERT_EQ(GetActiveWindow(), window());
    form->control("cmdGo").set_focus();
    EXPECT_EQ(GetFocus(), hwnd("cmdGo"));
    // Given while the form is inactive, the focus waits for its next activation.
    form->control("chkMark").set_focus();
    EXPECT_EQ(GetFocus(), hwnd("chkMark"));
    SetFocus(nullptr);
    form->control("cmdGo").set_focus();
    SendMessageA(window(), WM_SETFOCUS, 0, 0);
    EXPECT_EQ(GetFocus(), hwnd("cmdGo"));
}

TEST_F(Win32FrontEnd, ADpiChangeTakesTheSuggestedRectAndScalesEverything) {
    form->show();
    const UINT before = static_cast<UINT>(dpi());
    const UINT after = before * 3 / 2;
    const auto at = [after](double twips) { return MulDiv(static_cast<int>(twips), static_cast<int>(after), 1440); };
    // The system suggests the outer rectangle of the scaled client area.
    RECT suggested{100, 80, 100 + at(4800), 80 + at(3600)};
    AdjustWindowRectEx(&suggested, static_cast<DWORD>(GetWindowLongA(window(), GWL_STYLE)), TRUE,
                       static_cast<DWORD>(GetWindowLongA(window(), GWL_EXSTYLE)));
    OffsetRect(&suggested, 100 - suggested.left, 80 - suggested.top);
    const int old_logo = [&] {
        BITMAP b{};
        GetObjectA(reinterpret_cast<HBITMAP>(SendMessageA(hwnd("imgLogo"), STM_GETIMAGE, IMAGE_BITMAP, 0)), sizeof b,
                   &b);
        return b.bmWidth;
    }();
    SendMessageA(window(), WM_DPICHANGED, MAKEWPARAM(after, after), reinterpret_cast<LPARAM>(&suggested));

    RECT outer, client;
    GetWindowRect(window(), &outer);
    GetClientRect(window(), &client);
    EXPECT_EQ(outer.left, 100);
    EXPECT_EQ(outer.top, 80);
    EXPECT_EQ(client.right, at(4800));
    EXPECT_EQ(client.bottom, at(3600));
    const RECT go = rect_in_parent(hwnd("cmdGo"));
    EXPECT_EQ(go.left, at(120));
    EXPECT_EQ(go.top, at(480));
    EXPECT_EQ(go.right - go.left, at(1200));
    EXPECT_EQ(rect_in_parent(hwnd("lblInside")).top, -at(80));
    // Fonts made anew for the new DPI.
    LOGFONTA font{};
    GetObjectA(reinterpret_cast<HFONT>(SendMessageA(hwnd("cmdGo"), WM_GETFONT, 0, 0)), sizeof font, &font);
    EXPECT_EQ(font.lfHeight, -MulDiv(975, static_cast<int>(after), 7200));
    // Pictures grow with it, to the control's size.
    BITMAP logo{};
    GetObjectA(reinterpret_cast<HBITMAP>(SendMessageA(hwnd("imgLogo"), STM_GETIMAGE, IMAGE_BITMAP, 0)), sizeof logo,
               &logo);
    EXPECT_EQ(old_logo, MulDiv(1140, static_cast<int>(before), 1440));
    EXPECT_EQ(logo.bmWidth, at(1140));
    EXPECT_EQ(logo.bmHeight, at(600));
    // The model moves on at the new DPI too.
    form->control("cmdGo").move(240, 600, 1500, 400);
    EXPECT_EQ(rect_in_parent(hwnd("cmdGo")).left, at(240));
}

// Alt+Tab and the taskbar show the big icon: loaded at the small size, the system would stretch that.
TEST_F(Win32FrontEnd, EachIconAtItsOwnSizeAtTheWindowsDpi) {
    auto& iconic = program->add<Iconic>();
    iconic.show();
    HWND window = reinterpret_cast<HWND>(front->owner(iconic));
    const auto expect_sizes = [window](UINT at) {
        const SIZE big = icon_of(window, ICON_BIG), small = icon_of(window, ICON_SMALL);
        EXPECT_EQ(big.cx, icon_metric(SM_CXICON, at));
        EXPECT_EQ(big.cy, icon_metric(SM_CYICON, at));
        EXPECT_EQ(small.cx, icon_metric(SM_CXSMICON, at));
        EXPECT_EQ(small.cy, icon_metric(SM_CYSMICON, at));
        EXPECT_GT(big.cx, small.cx);
    };
    const UINT before = static_cast<UINT>(dpi());
    expect_sizes(before);
    // Before Windows 10 no window has a DPI of its own to change to.
    if (!GetProcAddress(GetModuleHandleA("user32.dll"), "GetSystemMetricsForDpi"))
        return;
    const UINT after = before * 3 / 2;
    RECT suggested;
    GetWindowRect(window, &suggested);
    SendMessageA(window, WM_DPICHANGED, MAKEWPARAM(after, after), reinterpret_cast<LPARAM>(&suggested));
    expect_sizes(after);
}

TEST_F(Win32FrontEnd, AFormLoadedHiddenGetsItsWindowsWhenFirstShownInTheModelsState) {
    auto& plain = program->add<Plain>();
    plain.load();
    EXPECT_EQ(front->owner(plain), 0u);
    EXPECT_EQ(front->window(plain.control("lblText")), 0u);
    EXPECT_EQ(FindWindowA("VkForm", "Plain"), nullptr);
    // Centring asks for the outer size before there is a window: the style's answer.
    const forms::Extent outer = front->outer_size(plain);
    EXPECT_GT(outer.width, 3000);
    EXPECT_GT(outer.height, 1500);

    // What changes while hidden is in the windows the first show makes.
    plain.set_caption("Renamed");
    plain.set_position(1500, 750);
    plain.control("lblText").set_text("Changed");
    plain.control("lblText").move(240, 240, 1500, 300);
    plain.control("chkMark").set_value(1);
    plain.control("chkMark").set_enabled(false);
    plain.control("imgLogo").set_visible(false);
    plain.control("cmdOther").set_focus();
    plain.show();
    HWND window = reinterpret_cast<HWND>(front->owner(plain));
    ASSERT_TRUE(IsWindowVisible(window));
    // The focus given while hidden, not the first tab stop, once the window is active.
    SetForegroundWindow(window);
    SetActiveWindow(window);
    ASSERT_EQ(GetActiveWindow(), window);
    EXPECT_EQ(GetFocus(), reinterpret_cast<HWND>(front->window(plain.control("cmdOther"))));
    EXPECT_EQ(text_of(window), "Renamed");
    RECT rect;
    GetWindowRect(window, &rect);
    EXPECT_EQ(rect.left, px(1500));
    EXPECT_EQ(rect.top, px(750));
    EXPECT_EQ(px(outer.width), rect.right - rect.left);
    EXPECT_EQ(px(outer.height), rect.bottom - rect.top);
    HWND text = reinterpret_cast<HWND>(front->window(plain.control("lblText")));
    EXPECT_EQ(text_of(text), "Changed");
    rect = rect_in_parent(text);
    EXPECT_EQ(rect.left, px(240));
    EXPECT_EQ(rect.bottom - rect.top, px(300));
    HWND check = reinterpret_cast<HWND>(front->window(plain.control("chkMark")));
    EXPECT_EQ(SendMessageA(check, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_FALSE(IsWindowEnabled(check));
    EXPECT_FALSE(IsWindowVisible(reinterpret_cast<HWND>(front->window(plain.control("imgLogo")))));

    // Hidden again and shown again: the same windows, still following the model.
    plain.hide();
    plain.control("lblText").set_text("Again");
    plain.show();
    EXPECT_EQ(reinterpret_cast<HWND>(front->owner(plain)), window);
    EXPECT_EQ(text_of(text), "Again");
}

TEST_F(Win32FrontEnd, AFormUnloadedUnshownLeavesNoWindows) {
    auto& plain = program->add<Plain>();
    plain.load();
    plain.unload();
    plain.load();
    EXPECT_EQ(front->owner(plain), 0u);
    EXPECT_EQ(FindWindowA("VkForm", "Plain"), nullptr);
    plain.show();
    EXPECT_TRUE(IsWindowVisible(reinterpret_cast<HWND>(front->owner(plain))));
}

TEST_F(Win32FrontEnd, APictureIsDecodedOnceAndSharedByTheWindowsThatShowItAtItsSize) {
    auto& one = program->add<Plain>("One");
    auto& two = program->add<Plain>("Two");
    auto& other = program->add<Plain>("Other");
    // The logo is 76 x 80 pixels: at that size a window shows the decoded picture itself.
    const auto twips = [](int pixels) { return static_cast<double>(MulDiv(pixels, 1440, dpi())); };
    for (forms::Form* form : {&one, &two})
        form->control("imgLogo").move(1920, 120, twips(76), twips(80));
    one.show();
    two.show();
    other.show();
    const auto bitmap_of = [this](forms::Form& form) {
        return reinterpret_cast<HBITMAP>(SendMessageA(reinterpret_cast<HWND>(front->window(form.control("imgLogo"))),
                                                      STM_GETIMAGE, IMAGE_BITMAP, 0));
    };
    const HBITMAP shared = bitmap_of(one);
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(bitmap_of(two), shared);
    // At another size a window draws its own copy from it.
    const HBITMAP own = bitmap_of(other);
    EXPECT_NE(own, shared);
    BITMAP info{};
    ASSERT_EQ(GetObjectA(own, sizeof info, &info), static_cast<int>(sizeof info));
    EXPECT_EQ(info.bmWidth, MulDiv(900, dpi(), 1440));
    // The windows that go leave the picture to the others, and to the next load.
    one.unload();
    other.unload();
    ASSERT_EQ(GetObjectA(shared, sizeof info, &info), static_cast<int>(sizeof info));
    EXPECT_EQ(info.bmWidth, 76);
    EXPECT_EQ(info.bmHeight, 80);
    one.load();
    one.control("imgLogo").move(1920, 120, twips(76), twips(80));
    one.show();
    EXPECT_EQ(bitmap_of(one), shared);
}

TEST_F(Win32FrontEnd, PointerAndToolTip) {
    form->show();
    HWND note = hwnd("lblNote");
    const auto set_cursor = [note] {
        SendMessageA(note, WM_SETCURSOR, reinterpret_cast<WPARAM>(note), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    };
    form->control("lblNote").set_mouse_pointer(forms::kPointerCustom);
    set_cursor();
    EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_HAND));
    form->control("lblNote").set_mouse_pointer(forms::kPointerDefault);
    set_cursor();
    EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_ARROW));

    // The tooltip window is made when the pointer first moves over a control; it is owned by the form and
    // knows the drive list by its window.
    TipSearch search{window(), nullptr};
    EnumThreadWindows(GetCurrentThreadId(), find_tip, reinterpret_cast<LPARAM>(&search));
    EXPECT_EQ(search.found, nullptr);
    form->control("cboDrive").set_tool_tip("Pick a drive, please");
    SendMessageA(note, WM_MOUSEMOVE, 0, MAKELPARAM(2, 3));
    EnumThreadWindows(GetCurrentThreadId(), find_tip, reinterpret_cast<LPARAM>(&search));
    ASSERT_NE(search.found, nullptr);
    const auto tip_text = [&] {
        char buffer[128] = {};
        TOOLINFOA info{};
        info.cbSize = TTTOOLINFOA_V2_SIZE;
        info.hwnd = window();
        info.uId = reinterpret_cast<UINT_PTR>(hwnd("cboDrive"));
        info.lpszText = buffer;
        SendMessageA(search.found, TTM_GETTEXTA, sizeof buffer, reinterpret_cast<LPARAM>(&info));
        return std::string(buffer);
    };
    EXPECT_EQ(tip_text(), "Pick a drive, please");
    form->control("cboDrive").set_tool_tip("Choose Backup Folder.");
    EXPECT_EQ(tip_text(), "Choose Backup Folder.");
}

TEST_F(Win32FrontEnd, MeasuresTextAsDrawn) {
    const forms::Font font{"Arial", 9.75};
    const forms::Extent one = front->measure(font, "Backup");
    const forms::Extent two = front->measure(font, "Backup\nBackup");
    EXPECT_GT(one.width, 0);
    EXPECT_EQ(two.width, one.width);
    EXPECT_EQ(two.height, 2 * one.height);
    EXPECT_GT(front->measure(font, "Backup Backup").width, one.width);
    EXPECT_GT(front->measure({"Arial", 36}, "Backup").height, one.height);
    const forms::Extent empty = front->measure(font, "");
    EXPECT_EQ(empty.width, 0);
    EXPECT_EQ(empty.height, one.height);
}

TEST_F(Win32FrontEnd, TabOrderFollowsTabIndex) {
    std::vector<HWND> focus;
    int picked = 1;
    form->on_exit = [&] {
        focus.push_back(GetFocus());
        picked = form->control("optPick", 0).value();
        program->end();
    };
    form->show();
    focus.push_back(GetFocus());
    // Tab twice: from the text box (0) past the button (1) to the first option (2), which stays unselected.
    for (int i = 0; i < 2; ++i)
        PostMessageA(hwnd("txtName"), WM_KEYDOWN, VK_TAB, 0);
    PostMessageA(window(), WM_COMMAND, MAKEWPARAM(kMenuExit, 0), 0);
    const std::vector<HWND> expected{hwnd("txtName"), hwnd("optPick", 0)};
    EXPECT_EQ(front->run(*program), 0);
    EXPECT_EQ(focus, expected);
    EXPECT_EQ(picked, 0);
}

// Ends a loop that waits for input that never comes.
void CALLBACK give_up(HWND window, UINT, UINT_PTR, DWORD) {
    PostMessageA(window, WM_COMMAND, MAKEWPARAM(kMenuExit, 0), 0);
}

TEST_F(Win32FrontEnd, CtrlSChoosesTheMenuItem) {
    form->on_save = [&] { program->end(); };
    form->on_exit = [&] { program->end(); };
    form->show();
    SetForegroundWindow(window());
    INPUT keys[4] = {};
    const WORD codes[4] = {VK_CONTROL, 'S', 'S', VK_CONTROL};
    for (int i = 0; i < 4; ++i) {
        keys[i].type = INPUT_KEYBOARD;
        keys[i].ki.wVk = codes[i];
        keys[i].ki.dwFlags = i >= 2 ? KEYEVENTF_KEYUP : 0;
    }
    ASSERT_EQ(SendInput(4, keys, sizeof(INPUT)), 4u);
    SetTimer(window(), 1, 5000, give_up);
    EXPECT_EQ(front->run(*program), 0);
    EXPECT_EQ(form->saves, 1);
}

TEST_F(Win32FrontEnd, EndingTheProgramEndsTheLoop) {
    form->show();
    std::vector<HWND> windows{window(), hwnd("cmdGo"), hwnd("lblInside")};
    form->on_go = [&] { program->end(); };
    PostMessageA(hwnd("cmdGo"), BM_CLICK, 0, 0);
    EXPECT_EQ(front->run(*program), 0);
    EXPECT_TRUE(program->ended());
    EXPECT_EQ(form->go_clicks, 1);
    for (HWND h : windows)
        EXPECT_FALSE(IsWindow(h));
}

TEST_F(Win32FrontEnd, AFailingHandlerLeavesTheLoopWithItsError) {
    form->show();
    form->on_go = [] { throw Error("disk gone"); };
    PostMessageA(hwnd("cmdGo"), BM_CLICK, 0, 0);
    EXPECT_THROW(front->run(*program), Error);
}

TEST(MenuShortcuts, BecomeTheAcceleratorTablesKeysOrAreRefused) {
    struct Good {
        const char* shortcut;
        BYTE modifiers;
        WORD key;
    };
    const Good good[] = {
        {"Ctrl+S", FCONTROL, 'S'},
        {"Ctrl+s", FCONTROL, 'S'},
        {"Alt+7", FALT, '7'},
        {"Shift+F5", FSHIFT, VK_F5},
        {"F1", 0, VK_F1},
        {"F24", 0, VK_F24},
        {"Ctrl+Shift+Del", FCONTROL | FSHIFT, VK_DELETE},
        {"Insert", 0, VK_INSERT},
    };
    const std::vector<std::string> bad = {"F0", "F25", "F1x", "Fx", "Ctrl+", "Win+S", "Ctrl+\xC3\x84", "Ctrl+-"};
    std::vector<std::string> shortcuts;
    for (const Good& g : good)
        shortcuts.emplace_back(g.shortcut);
    shortcuts.insert(shortcuts.end(), bad.begin(), bad.end());
    forms::HeadlessObserver observer;
    forms::HeadlessToolkit toolkit;
    forms::Program program(observer, toolkit, [] { return forms::Extent{19200, 14400}; });
    program.add<Shortcuts>(shortcuts);
    forms::Form& form = program.form("Shortcuts");

    std::vector<std::pair<forms::Control*, int>> items;
    for (std::size_t i = 0; i < std::size(good); ++i)
        items.emplace_back(&form.control("mnuItem" + std::to_string(i)), static_cast<int>(100 + i));
    const platform::win32::ui::MenuBar bar(items);
    std::vector<ACCEL> table(std::size(good) + 1);
    ASSERT_EQ(CopyAcceleratorTableW(bar.accelerators(), table.data(), static_cast<int>(table.size())),
              static_cast<int>(std::size(good)));
    for (std::size_t i = 0; i < std::size(good); ++i) {
        SCOPED_TRACE(good[i].shortcut);
        EXPECT_EQ(table[i].fVirt, FVIRTKEY | good[i].modifiers);
        EXPECT_EQ(table[i].key, good[i].key);
        EXPECT_EQ(table[i].cmd, static_cast<WORD>(100 + i));
    }
    for (std::size_t i = 0; i < bad.size(); ++i) {
        forms::Control& item = form.control("mnuItem" + std::to_string(std::size(good) + i));
        EXPECT_THROW(platform::win32::ui::MenuBar({{&item, 1}}), Error) << bad[i];
    }
}

} // namespace
} // namespace vk
