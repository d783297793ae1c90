// FileOperation against a recording shell: the request as the shell gets it, and the result rule.
#include "backup/file_operation.h"
#include "core/shell_record.h"
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace vk::backup {
namespace {

// Checks that FileOperation passes its arguments to the shell unchanged and turns the shell's
// answer into a yes or no. A fake shell notes the call and returns an outcome set by the test. The
// first test leaves that outcome at its default, which counts as success, and compares the call
// field by field; the second varies the outcome and looks at the result alone.
struct Request {
    std::uintptr_t owner;
    std::uint32_t func;
    std::string from, to;
    std::uint16_t flags;
};

class FakeShell : public platform::Shell {
  public:
    platform::FileOpOutcome answer;
    // Empty until file_operation is called, which tells a call that did not happen from one with
    // zero arguments.
    std::optional<Request> seen;

    platform::FileOpOutcome file_operation(std::uintptr_t owner, std::uint32_t func, std::string_view from_list,
                                           std::string_view to_list, std::uint16_t flags) override {
        // Copied at full length, so nulls inside a list are kept and nothing depends on the
        // caller's buffers.
        seen = Request{owner, func, std::string(from_list), std::string(to_list), flags};
        return answer;
    }
    bool has_recycle_bin(std::string_view) override { return false; }
    void execute(const platform::ShellExecuteRequest&) override { ADD_FAILURE() << "execute is not part of a copy"; }
    bool ansi_holds(char32_t cp) override { return cp < 0x80; }
    std::optional<std::string> pick_folder(std::uintptr_t, std::string_view) override { return std::nullopt; }
};

TEST(FileOperation, HandsTheShellTheRequestAsGiven) {
    using namespace shell_record;
    struct Case {
        std::uintptr_t owner;
        std::uint32_t operation;
        // Lists with nulls inside. The delete's literal gives its length, 4 + 1 + 8 + 2 = 15,
        // since without it the string would end at the first null.
        std::string from, to;
        std::uint16_t flags;
    };
    // The backup's copy, and the pruning's delete of two entries into the Recycle Bin.
    for (const Case& c :
         {Case{0x1234, kCopy, from_list("\\*.*"), to_list("d:\\+Vemokeep\\2024-05-06"), kNoConfirmation | kAllowUndo},
          Case{0x88, kDelete, std::string("d:\\a\0d:\\a.ini\0\0", 15), to_list(""),
               kAllowUndo | kNoConfirmation | kWantNukeWarning}}) {
        FakeShell shell;
        EXPECT_TRUE(FileOperation(shell, c.owner, c.operation, c.from, c.to, c.flags));
        // Ends the test when there was no call, as the lines below read through the optional.
        ASSERT_TRUE(shell.seen);
        EXPECT_EQ(shell.seen->owner, c.owner);
        EXPECT_EQ(shell.seen->func, c.operation);
        EXPECT_EQ(shell.seen->from, c.from);
        EXPECT_EQ(shell.seen->to, c.to);
        EXPECT_EQ(shell.seen->flags, c.flags);
    }
}

TEST(FileOperation, OnlyACleanZeroIsSuccess) {
    struct Case {
        platform::FileOpOutcome answer;
        bool result;
    };
    // Both parts count: code 0 with any_aborted set is a failure, and so is a nonzero code,
    // negative or not.
    for (const Case& c : {Case{{0, false}, true}, Case{{0x75, false}, false}, Case{{-1, false}, false},
                          Case{{0x402, false}, false}, Case{{0, true}, false}, Case{{0x4C7, true}, false}}) {
        FakeShell shell;
        shell.answer = c.answer;
        EXPECT_EQ(FileOperation(shell, 0, shell_record::kCopy, shell_record::from_list("a"), shell_record::to_list("b"),
                                0x50),
                  c.result)
            << c.answer.code << " " << c.answer.any_aborted;
    }
}

} // namespace
} // namespace vk::backup
