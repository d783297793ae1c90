// The real exe under Wine on a stick of 30,000 small files: the main window answers and says what it checks
// while it walks the stick and the backup, ignores a second start, and closes when asked.
#include "core/path.h"
#include "tests/e2e/stick.h"
#include <thread>
#include <gmock/gmock.h>

namespace vk::e2e {
namespace {

using ::testing::Contains;
using ::testing::Not;

constexpr const wchar_t* kCheckingStick = L"Checking the stick \u2026";
constexpr const wchar_t* kCheckingBackup = L"Checking the backup \u2026";

// J:, as tests/e2e/run-e2e.sh fills it; each test removes what the program added to it.
class BusyStick : public Stick {
  protected:
    void SetUp() override {
        Stick::SetUp();
        busy_ = env(L"VEMOKEEP_E2E_BUSY");
        if (busy_.empty() || !exists(busy_ + L"\\"))
            GTEST_SKIP() << "no stick of many files mapped";
        ASSERT_TRUE(CopyFileW(exe_.c_str(), path::join(busy_, kExeName).c_str(), FALSE));
    }
    void TearDown() override {
        Stick::TearDown();
        if (busy_.empty())
            return;
        const std::wstring own = path::join(busy_, L"+Vemo");
        if (exists(own)) {
            wipe(own);
            SetFileAttributesW(own.c_str(), FILE_ATTRIBUTE_NORMAL);
            RemoveDirectoryW(own.c_str());
        }
    }
    // The checking line as the window shows it now; empty when there is none.
    bool shows(HWND main, const wchar_t* line) const {
        const auto texts = shown_texts(main);
        return std::find(texts.begin(), texts.end(), line) != texts.end();
    }
    std::wstring busy_;
};

// A message sent now is answered within a second: the window is not hung.
// Within 4 s: Windows ghosts a window that has not answered for 5, and a loaded test machine needs the margin.
bool answers(HWND window, UINT message = WM_NULL, WPARAM wp = 0, LPARAM lp = 0) {
    DWORD_PTR result = 0;
    return SendMessageTimeoutW(window, message, wp, lp, SMTO_NORMAL, 4000, &result) != 0;
}

TEST_F(BusyStick, ACloseDuringTheWalkEndsTheProgramWithoutSuccess) {
    HWND main = start(busy_);
    ASSERT_TRUE(main);
    ASSERT_TRUE(choose_drive(combo(main), L'd'));
    const int drive_position = position_of_drive(combo(main), L'd');
    click(control_with_text(main, kEnglish.command1));
    ASSERT_TRUE(wait_until([&] { return shows(main, kCheckingStick); }, 30s, 5ms)) << "no checking line";
    PostMessageW(main, WM_CLOSE, 0, 0);
    bool success_seen = false;
    const bool ended = wait_until(
        [&] {
            success_seen = success_seen || shows(main, kEnglish.success);
            return !program_->running();
        },
        30s, 5ms);
    EXPECT_TRUE(ended) << "the program did not end";
    EXPECT_FALSE(success_seen) << "a success text while closing";
    expect_program_ends();
    const std::wstring stored = path::join(path::join(busy_, kProgramFolder), L"+Vemo.ini");
    EXPECT_THAT(parse_ini(read_file(stored)),
                Contains(std::pair{std::string("Hauptform"),
                                   std::vector<std::string>{"Drive1=" + std::to_string(drive_position)}}));
    EXPECT_THAT(names_in(target_), Not(Contains(L"+Vemokeep"))) << "the walk was not ended before the copy";
}

TEST_F(BusyStick, TheWindowAnswersWhileItChecksAndAStartMeanwhileDoesNothing) {
    // Wine copies 30,000 files in over a minute; the 32-bit build shows this, the 64-bit one runs the same code.
    if constexpr (sizeof(void*) == 8)
        GTEST_SKIP() << "the full run on the stick of many files is left to the 32-bit suite";
    const std::wstring target = env(L"VEMOKEEP_E2E_BUSY_TARGET");
    ASSERT_FALSE(target.empty());
    HWND main = start(busy_);
    ASSERT_TRUE(main);
    ASSERT_TRUE(choose_drive(combo(main), letter_of(target)));
    HWND button = control_with_text(main, kEnglish.command1);
    const auto save = program_->menu_item(main, L"Sa&ve");
    ASSERT_TRUE(button && save);
    const auto started = std::chrono::steady_clock::now();
    click(button);

    // Each input is sent, so it has been handled when the call returns; the line still shown afterwards
    // proves that it came during the walk.
    ASSERT_TRUE(wait_until([&] { return shows(main, kCheckingStick); }, 30s, 5ms)) << "no checking line";
    EXPECT_TRUE(answers(main)) << "the window does not answer while it checks the stick";
    EXPECT_TRUE(answers(button, BM_CLICK));
    EXPECT_TRUE(answers(main, WM_COMMAND, MAKEWPARAM(save->id, 0)));
    EXPECT_TRUE(answers(main, WM_COMMAND, MAKEWPARAM(save->id, 1)));
    const bool during_stick = shows(main, kCheckingStick);
    note("the stick's walk outlasted the inputs: " + std::string(during_stick ? "yes" : "no"));
    EXPECT_FALSE(program_->menu_item(main, L"Sa&ve")->enabled) << "the start item is offered during the run";

    // During the copy, which holds the window: Ctrl+S and a click on the start button wait in the queue, and must
    // start nothing when the run ends.
    const bool copying = wait_until([&] { return !shows(main, kCheckingStick); }, kCopyTimeout, 5ms) &&
                         !shows(main, kCheckingBackup) && !shown(control_with_text(main, kEnglish.command3));
    note(std::string("keys and a click given during the copy: ") + (copying ? "yes" : "no"));
    if (copying) {
        EXPECT_TRUE(press_ctrl(main, L's'));
        mouse_click(button);
    }

    bool backup_line = false, answered_then = true;
    ASSERT_TRUE(wait_until(
        [&] {
            if (shows(main, kCheckingBackup)) {
                backup_line = true;
                answered_then = answered_then && answers(main);
            }
            return shown(control_with_text(main, kEnglish.command3)) || !program_->running();
        },
        kCopyTimeout, 5ms));
    note("the whole run took " +
         std::to_string(std::chrono::duration_cast<Millis>(std::chrono::steady_clock::now() - started).count()) +
         " ms");
    EXPECT_TRUE(answered_then) << "the window does not answer while it checks the backup";
    note(std::string("the backup's check was seen: ") + (backup_line ? "yes" : "no"));
    ASSERT_TRUE(ExeProcess::settled(main, 10s));
    expect_completion_view(main, kEnglish, true);
    // Nothing that waited starts a run once the outcome shows.
    std::this_thread::sleep_for(2s);
    EXPECT_TRUE(shown(control_with_text(main, kEnglish.command3))) << "the completion view went";
    // One backup and its record beside it.
    EXPECT_THAT(names_in(path::join(target, L"+Vemokeep")),
                testing::ElementsAre(L"+Vemokeep_" + stamp_, L"+Vemokeep_" + stamp_ + L".ini",
                                     L"+Vemokeep_" + stamp_ + L".sha256"))
        << "a second run started";
    EXPECT_EQ(names_in(backup_folder(target)).size(), 302u); // 300 folders, the exe and the program's folder
    click(control_with_text(main, kEnglish.command3));
    expect_program_ends();
}

} // namespace
} // namespace vk::e2e
