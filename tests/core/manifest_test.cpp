// The content manifest: the lines `sha256sum -c` reads, what counts as damaged or foreign, and what a check
// found against it.
#include "core/error.h"
#include "core/manifest.h"
#include <gtest/gtest.h>

using namespace vk;
using manifest::Entry;

namespace vk::manifest {
void PrintTo(const Entry& entry, std::ostream* out) {
    *out << '{' << ::testing::PrintToString(entry.path) << ", " << entry.sha256 << '}';
}
} // namespace vk::manifest

namespace {

const std::string kFolder = "+Vemokeep_2026-12-22";

std::string digest(char c) {
    return std::string(64, c);
}

std::string line(std::string_view name, char c = 'a') {
    return digest(c) + "  " + kFolder + "/" + std::string(name) + "\n";
}

std::vector<std::string> paths(const std::vector<Entry>& entries) {
    std::vector<std::string> out;
    for (const Entry& entry : entries)
        out.push_back(entry.path);
    return out;
}

} // namespace

TEST(Manifest, WritesSortedSha256sumLinesAndReadsThemBack) {
    const std::vector<Entry> entries = {
        {"\xC3\x9C"
         "bersicht/\xE6\x97\xA5\xE6\x9C\xAC.txt",
         digest('1')},              // "Übersicht/日本.txt": UTF-8 sorts after ASCII
        {"a/b c.txt", digest('2')}, // a blank is no separator
        {"Z.txt", digest('3')},     // upper case sorts before lower
        {"a\\b", digest('4')},      // a backslash and line breaks are escaped, the line marked
        {"x\ny\rz", digest('5')},
        {"ends in\r", digest('7')}, // sha256sum would take a bare CR there for a line end
        {"a/b.txt", digest('6')},
    };
    const std::string text = manifest::write(kFolder, entries);
    EXPECT_EQ(text, digest('3') + "  " + kFolder + "/Z.txt\n" +                 //
                        digest('2') + "  " + kFolder + "/a/b c.txt\n" +         //
                        digest('6') + "  " + kFolder + "/a/b.txt\n" +           //
                        "\\" + digest('4') + "  " + kFolder + "/a\\\\b\n" +     //
                        "\\" + digest('7') + "  " + kFolder + "/ends in\\r\n" + //
                        "\\" + digest('5') + "  " + kFolder + "/x\\ny\\rz\n" +  //
                        digest('1') + "  " + kFolder + "/\xC3\x9C" + "bersicht/\xE6\x97\xA5\xE6\x9C\xAC.txt\n");
    std::vector<Entry> sorted = {entries[2], entries[1], entries[6], entries[3], entries[5], entries[4], entries[0]};
    EXPECT_EQ(manifest::read(text, kFolder), sorted);
    EXPECT_EQ(manifest::write(kFolder, {}), "");
    EXPECT_EQ(manifest::read("", kFolder), std::vector<Entry>{});
}

TEST(Manifest, TakesLineEndsAsSha256sumDoes) {
    const std::vector<Entry> expected = {{"a", digest('a')}, {"b", digest('b')}};
    const std::string a = digest('a') + "  " + kFolder + "/a";
    const std::string b = digest('b') + "  " + kFolder + "/b";
    for (const std::string& text : {a + "\n" + b + "\n", a + "\r\n" + b + "\r\n", a + "\n" + b, a + "\n\n" + b + "\n\n",
                                    b + "\n" + a + "\n", "\\" + a + "\n" + b + "\n"})
        EXPECT_EQ(manifest::read(text, kFolder), expected) << text;
}

TEST(Manifest, ReadsNothingFromADamagedOrForeignText) {
    const std::string ok = line("a.txt");
    const std::string cases[] = {
        // damaged lines
        digest('a').substr(1) + "  " + kFolder + "/a.txt\n", // 63 digits
        digest('A') + "  " + kFolder + "/a.txt\n",           // not as written
        digest('g') + "  " + kFolder + "/a.txt\n",
        digest('a') + " " + kFolder + "/a.txt\n",
        digest('a') + "\t" + kFolder + "/a.txt\n",
        digest('a') + " *" + kFolder + "/a.txt\n", // binary mode: never written
        digest('a') + "  \n",
        digest('a') + "\n",
        "\xEF\xBB\xBF" + ok, // a byte order mark
        ok + "garbage\n",
        ok.substr(0, 40) + "\n" + line("b.txt"),
        // paths outside the folder, or leading out of it
        digest('a') + "  +Vemokeep_2026-12-23/a.txt\n",
        digest('a') + "  " + kFolder + "_1/a.txt\n", // the same day's next backup
        digest('a') + "  +vemokeep_2026-12-22/a.txt\n",
        digest('a') + "  " + kFolder + "\n",
        digest('a') + "  /" + kFolder + "/a.txt\n",
        line(""),
        line("../a.txt"),
        line("sub/../../a.txt"),
        line("sub\\..\\..\\a.txt"), // Windows reads a backslash as a separator
        "\\" + line("sub\\\\..\\\\..\\\\a.txt"),
        line("./a.txt"),
        line("sub//a.txt"),
        line("sub/"),
        line("... /a.txt"),
        // names sha256sum would not read back, or no text at all
        "\\" + line("a\\tb"),
        "\\" + line("a\\"),
        line(std::string("a\0b", 3)),
        line("a\xFF.txt"),
        // one file twice
        ok + line("b.txt") + line("a.txt", 'b'),
        ok + "\\" + ok,
    };
    ASSERT_TRUE(manifest::read(ok, kFolder));
    for (const std::string& text : cases)
        EXPECT_EQ(manifest::read(text, kFolder), std::nullopt) << text;
    EXPECT_EQ(manifest::read(ok, ""), std::nullopt);
}

TEST(Manifest, WritesOnlyWhatReadsBack) {
    const std::vector<std::vector<Entry>> refused = {
        {{"a.txt", digest('A')}}, {{"a.txt", "abc"}},       {{"../a.txt", digest('a')}},
        {{"", digest('a')}},      {{"a\xFF", digest('a')}}, {{"a.txt", digest('a')}, {"a.txt", digest('b')}},
    };
    for (const auto& entries : refused)
        EXPECT_THROW(manifest::write(kFolder, entries), Error) << entries.front().path;
    for (const char* folder : {"", "..", "a/b", "a\\b"})
        EXPECT_THROW(manifest::write(folder, {{"a.txt", digest('a')}}), Error) << folder;
}

TEST(Manifest, ComparesByExactPathInPathOrder) {
    const std::vector<Entry> written = {
        {"sub/kept.txt", digest('1')}, {"edited.txt", digest('2')}, {"Gone.txt", digest('3')},
        {"Case.txt", digest('4')},     {"also gone", digest('5')},
    };
    const std::vector<Entry> found = {
        {"new/one.txt", digest('6')},  {"edited.txt", digest('9')}, {"case.txt", digest('4')},
        {"sub/kept.txt", digest('1')}, {"another", digest('7')},
    };
    const manifest::Comparison result = manifest::compare(written, found);
    EXPECT_EQ(result.missing, (std::vector<std::string>{"Case.txt", "Gone.txt", "also gone"}));
    EXPECT_EQ(result.changed, (std::vector<std::string>{"edited.txt"}));
    EXPECT_EQ(result.added, (std::vector<std::string>{"another", "case.txt", "new/one.txt"}));
    EXPECT_FALSE(result.intact());

    // A manifest read back from its text and the files as they were: nothing to report.
    const auto read = manifest::read(manifest::write(kFolder, written), kFolder);
    ASSERT_TRUE(read);
    EXPECT_TRUE(manifest::compare(*read, written).intact());
    // A line taken out of the text: that file turns up as added; an edited digest as changed.
    std::string text = manifest::write(kFolder, written);
    const std::string gone = line("sub/kept.txt", '1');
    text.erase(text.find(gone), gone.size());
    const std::string edited = line("edited.txt", '2');
    text.replace(text.find(edited), 1, "3");
    const auto damaged = manifest::read(text, kFolder);
    ASSERT_TRUE(damaged);
    const manifest::Comparison against = manifest::compare(*damaged, written);
    EXPECT_EQ(against.missing, std::vector<std::string>{});
    EXPECT_EQ(against.changed, std::vector<std::string>{"edited.txt"});
    EXPECT_EQ(against.added, std::vector<std::string>{"sub/kept.txt"});
    EXPECT_EQ(paths(*damaged), (std::vector<std::string>{"Case.txt", "Gone.txt", "also gone", "edited.txt"}));
}

TEST(Manifest, HexAndFileName) {
    EXPECT_EQ(manifest::hex(std::string("\x00\x01\x7f\x80\xab\xff", 6)), "00017f80abff");
    EXPECT_EQ(manifest::hex(""), "");
    EXPECT_EQ(manifest::file_name(kFolder), "+Vemokeep_2026-12-22.sha256");
}
