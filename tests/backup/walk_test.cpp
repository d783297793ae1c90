// The walk of the stick: every entry found however deep, a folder that cannot be listed named, and a stop heard.
#include "backup/walk.h"
#include "core/error.h"
#include "tests/support/app_harness.h"
#include "tests/support/forwarding_files.h"
#include <gtest/gtest.h>
#include <set>

namespace fs = std::filesystem;
using vk::test::AppHarness;

namespace {

// The build's files, with the listing of some folders refused.
class Unlistable : public vk::test::ForwardingFiles {
  public:
    using ForwardingFiles::ForwardingFiles;
    std::set<std::string> refused;
    using Files::list_folder;
    std::vector<vk::platform::FolderEntry> list_folder(std::string_view p, ShortNames s) override {
        if (refused.contains(std::string(p)))
            throw vk::Error("cannot list");
        return real_.list_folder(p, s);
    }
};

// Folders of several depths and widths, a file at each, and an empty one.
struct Tree {
    AppHarness h;
    Unlistable files{*h.system.files};
    Tree() {
        AppHarness::write(h.stick / "top.txt", "top");
        for (const char* folder : {"A/B/C/D/E", "A/B2", "X/Y", "X/Z/W"})
            AppHarness::write(h.stick / folder / "f.txt", folder);
        fs::create_directories(h.stick / "Empty");
    }
};

// Every path below the nodes, folders with a trailing backslash.
void paths_of(const std::vector<vk::backup::Node>& nodes, const std::string& below, std::set<std::string>& out) {
    for (const auto& node : nodes) {
        const std::string path = below.empty() ? node.entry.name : below + "\\" + node.entry.name;
        out.insert(path + (node.entry.folder ? "\\" : ""));
        paths_of(node.children, path, out);
    }
}

} // namespace

TEST(Walk, FindsEveryEntryHoweverDeepAndNamesAFolderItCannotList) {
    {
        Tree t;
        const auto walk = vk::backup::walk_stick(t.files, "e:\\", false, [] { return true; });
        EXPECT_TRUE(walk.unreadable.empty());
        EXPECT_FALSE(walk.stopped);
        std::set<std::string> found;
        paths_of(walk.copied, "", found);
        std::set<std::string> want;
        for (const auto& entry : fs::recursive_directory_iterator(t.h.stick)) {
            std::string path = fs::relative(entry.path(), t.h.stick).string();
            std::replace(path.begin(), path.end(), '/', '\\');
            if (path.rfind("+Vemo", 0) != 0)
                want.insert(path + (entry.is_directory() ? "\\" : ""));
        }
        EXPECT_EQ(found, want);
    }
    {
        Tree t;
        t.files.refused = {"e:\\A\\B\\C\\D"};
        const auto walk = vk::backup::walk_stick(t.files, "e:\\", false, [] { return true; });
        EXPECT_EQ(walk.unreadable, "e:\\A\\B\\C\\D");
    }
    Tree t;
    int asked = 0;
    const auto stopped = vk::backup::walk_stick(t.files, "e:\\", false, [&asked] { return ++asked < 2; });
    EXPECT_TRUE(stopped.stopped);
    EXPECT_EQ(asked, 2) << "not asked again once it said stop";
}
