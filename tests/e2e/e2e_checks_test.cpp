// The real exe under Wine: what a backup copies from the stick's root, and what it refuses before it writes.
#include "tests/e2e/stick.h"
#include <gmock/gmock.h>

namespace vk::e2e {
namespace {

using ::testing::Contains;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::StartsWith;
using ::testing::UnorderedElementsAre;

TEST_F(Stick, ThreeBackupsOntoTheStickTheSameDayNeverNest) {
    write_small_content();
    HWND main = start();
    ASSERT_TRUE(main);
    const Tree before = snapshot(stick_); // with the program's folder as the first start made it
    ASSERT_TRUE(back_up(main, letter_of(stick_), kEnglish));
    expect_completion_view(main, kEnglish, true);
    const auto save = program_->menu_item(main, L"Sa&ve");
    ASSERT_TRUE(save);
    for (int number = 1; number <= 2; ++number) {
        ExeProcess::choose(main, *save);
        const std::wstring next = backup_folder(stick_, L"_" + std::to_wstring(number));
        ASSERT_TRUE(wait_for_further_run(main, next));
        expect_completion_view(main, kEnglish, true);
    }
    EXPECT_THAT(
        names_in(on_stick(L"+Vemokeep")),
        UnorderedElementsAre(L"+Vemokeep_" + stamp_, L"+Vemokeep_" + stamp_ + L"_1", L"+Vemokeep_" + stamp_ + L"_2"));
    for (const wchar_t* suffix : {L"", L"_1", L"_2"}) {
        SCOPED_TRACE(utf8(suffix));
        const Tree backup = snapshot(backup_folder(stick_, suffix));
        EXPECT_FALSE(backup.contains(L"+Vemokeep")) << "a backup nested in the backup";
        EXPECT_THAT(backup_differences(before, backup), IsEmpty());
    }
    EXPECT_THAT(differences(before, outside(snapshot(stick_), L"+Vemokeep")), IsEmpty());
    click(control_with_text(main, kEnglish.command3));
    expect_program_ends();
}

TEST_F(Stick, TheSystemsFoldersAreLeftOut) {
    write_file(on_stick(L"note.txt"), "one file\r\n");
    make_folder(on_stick(L"System Volume Information"), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
    write_file(on_stick(L"System Volume Information\\IndexerVolumeGuid"), "{guid}", FILE_ATTRIBUTE_SYSTEM);
    make_folder(on_stick(L"$RECYCLE.BIN"), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
    write_file(on_stick(L"$RECYCLE.BIN\\desktop.ini"), "[.ShellClassInfo]\r\n", FILE_ATTRIBUTE_HIDDEN);
    HWND main = start();
    ASSERT_TRUE(main);
    ASSERT_TRUE(back_up(main, L'd', kEnglish));
    expect_completion_view(main, kEnglish, true);
    const Tree stick = snapshot(stick_);
    const Tree backup = snapshot(backup_folder(target_));
    EXPECT_THAT(backup_differences(outside(outside(stick, L"System Volume Information"), L"$RECYCLE.BIN"), backup),
                IsEmpty());
    EXPECT_THAT(names_in(backup_folder(target_)), Not(Contains(L"$RECYCLE.BIN")));
    EXPECT_THAT(names_in(backup_folder(target_)), Not(Contains(L"System Volume Information")));
    click(control_with_text(main, kEnglish.command3));
    expect_program_ends();
}

TEST_F(Stick, AFolderTooLongForTheBackupIsRefusedBeforeAnythingIsWritten) {
    write_file(on_stick(L"note.txt"), "one file\r\n");
    std::wstring folder = on_stick(L"Projekte\\");
    folder += std::wstring(230 - folder.size(), L'x');
    ASSERT_EQ(folder.size(), 230u);
    make_folder(on_stick(L"Projekte"));
    make_folder(folder);
    write_file(path::join(folder, L"a.txt"), "deep\r\n");
    HWND main = start();
    ASSERT_TRUE(main);
    const Tree before = snapshot(stick_);
    ASSERT_TRUE(back_up(main, L'd', kEnglish));
    expect_completion_view(main, kEnglish, false);
    EXPECT_THAT(reason_line(main, kEnglish), StartsWith(L"Path too long: E:\\"));
    EXPECT_THAT(names_in(target_), IsEmpty()) << "something was written on the target";
    click(control_with_text(main, kEnglish.command3));
    expect_program_ends();
    EXPECT_THAT(differences(outside(before, L"+Vemo"), outside(snapshot(stick_), L"+Vemo")), IsEmpty());
}

TEST_F(Stick, TheProgramsOwnDriveIsBackedUpWhateverTheWorkingFolder) {
    write_file(on_stick(L"note.txt"), "one file\r\n");
    write_file(on_target(L"on_the_target.txt"), "not on the stick\r\n");
    const Tree before = snapshot(stick_);
    // As from a shortcut or a prompt elsewhere: the working folder on D:, which gets the initials folder.
    HWND main = start(L"", target_ + L"\\");
    ASSERT_TRUE(main);
    ASSERT_TRUE(back_up(main, L'd', kEnglish));
    expect_completion_view(main, kEnglish, true);
    // The stick as the copy found it: its identity, made before the walk, in the program's folder there.
    const Tree after = snapshot(stick_);
    EXPECT_THAT(differences(before, outside(after, L"+Vemo")), IsEmpty());
    EXPECT_TRUE(after.contains(L"+Vemo\\+Vemokeep\\+Vemokeep_ID.txt"));
    EXPECT_THAT(backup_differences(after, snapshot(backup_folder(target_))), IsEmpty());
    click(control_with_text(main, kEnglish.command3));
    expect_program_ends();
}

} // namespace
} // namespace vk::e2e
