// The list of what did not arrive, as the user finds it in the backup folder: its name, its lines, its language.
#include "backup/missing_list.h"
#include "tests/support/app_harness.h"
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using vk::backup::Missing;
using vk::test::AppHarness;

namespace {

// The order matters, because both expected texts below list their lines in it. The folder Sub and
// the file below it are separate entries, so each must get a line of its own.
const std::vector<Missing> kEveryKind = {{"a.txt", Missing::What::Missing},
                                         {"Sub", Missing::What::OtherKind},
                                         {"Sub\\b.bin", Missing::What::OtherSize},
                                         {"c.doc", Missing::What::Changed}};

} // namespace

TEST(MissingList, AHeadingAndALinePerEntryInTheLanguageOfTheRun) {
    struct Case {
        vk::Language language;
        const char* file;
        std::string text;
    };
    // The texts are compared byte for byte, so umlauts are spelled as UTF-8 escapes. The German
    // literal is split after \x9F because the e that follows is a hex digit and would be read as
    // part of the escape.
    const Case cases[] = {
        {vk::Language::English, "+Vemokeep_INCOMPLETE.txt",
         "This backup is incomplete. These entries did not arrive from e:\\\r\n\r\n"
         "a.txt\tmissing\r\nSub\tother kind\r\nSub\\b.bin\tother size\r\nc.doc\tchanged during the copy\r\n"},
        {vk::Language::German, "+Vemokeep_UNVOLLSTAENDIG.txt",
         "Diese Sicherung ist unvollst\xC3\xA4ndig. Diese Eintr\xC3\xA4ge fehlen von e:\\\r\n\r\n"
         "a.txt\tfehlt\r\nSub\tandere Art\r\nSub\\b.bin\tandere Gr\xC3\xB6\xC3\x9F"
         "e\r\nc.doc\tbeim Kopieren ge\xC3\xA4ndert\r\n"},
    };
    for (const Case& c : cases) {
        AppHarness h;
        fs::create_directories(h.target / "copy");
        vk::backup::write_missing_list(*h.system.files, {}, "e:\\", "d:\\copy", kEveryKind, c.language);
        // The three bytes in front are the UTF-8 byte order mark, which the expected texts leave
        // out.
        EXPECT_EQ(AppHarness::read(h.target / "copy" / c.file), "\xEF\xBB\xBF" + c.text) << c.file;
        // The harness is new for each case, so a count of one proves that the list is the only
        // thing written.
        EXPECT_EQ(std::distance(fs::directory_iterator(h.target / "copy"), fs::directory_iterator()), 1);
    }
}

// The list must not stand for a file of the stick (the backup holds the stick's root) nor replace one in the folder.
TEST(MissingList, ANameNoEntryOfTheRootNorOfTheFolderHas) {
    AppHarness h;
    fs::create_directories(h.target / "copy");
    AppHarness::write(h.target / "copy" / "+Vemokeep_INCOMPLETE_2.txt", "the stick's own");
    // The plain name is taken by the root, in other letter case, and _2 by the folder. Names must
    // therefore be compared without regard to case against both places, which leads to _3.
    const std::vector<vk::platform::FolderEntry> root = {{"+vemokeep_incomplete.TXT", ""}, {"a.txt", ""}};
    vk::backup::write_missing_list(*h.system.files, root, "e:\\", "d:\\copy", kEveryKind, vk::Language::English);
    EXPECT_FALSE(fs::exists(h.target / "copy" / "+Vemokeep_INCOMPLETE.txt"));
    EXPECT_EQ(AppHarness::read(h.target / "copy" / "+Vemokeep_INCOMPLETE_2.txt"), "the stick's own");
    EXPECT_NE(AppHarness::read(h.target / "copy" / "+Vemokeep_INCOMPLETE_3.txt").find("a.txt\tmissing"),
              std::string::npos);
}
