// FileOperation against a recording shell: operation code, flags, lists and the result rule.
#include "core/error.h"
#include "shellcopy/file_operation.h"
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace vk {
namespace {

struct Request {
    std::uintptr_t owner;
    std::uint32_t func;
    std::string from, to;
    std::uint16_t flags;
};

class FakeShell : public platform::Shell {
  public:
    platform::FileOpOutcome answer;
    std::optional<Request> seen;

    platform::FileOpOutcome file_operation(std::uintptr_t owner, std::uint32_t func, std::string_view from_list,
                                           std::string_view to_list, std::uint16_t flags) override {
        seen = Request{owner, func, std::string(from_list), std::string(to_list), flags};
        return answer;
    }
    bool has_recycle_bin(std::string_view) override { return false; }
    void execute(const platform::ShellExecuteRequest&) override { ADD_FAILURE() << "execute is not part of a copy"; }
    bool ansi_holds(char32_t cp) override { return cp < 0x80; }
};

TEST(FileOperation, BackupCallHandsTheShellOneCopy) {
    FakeShell shell;
    EXPECT_TRUE(FileOperation(shell, 0x1234, kFoCopy, "\\*.*", "d:\\+Vemokeep\\2024-05-06", false, true));
    ASSERT_TRUE(shell.seen);
    EXPECT_EQ(shell.seen->owner, 0x1234u);
    EXPECT_EQ(shell.seen->func, 2u);
    EXPECT_EQ(shell.seen->from, std::string("\\*.*\0\0\0", 7));
    EXPECT_EQ(shell.seen->to, std::string("d:\\+Vemokeep\\2024-05-06\0\0", 25));
    EXPECT_EQ(shell.seen->flags, 0x0050);
}

TEST(FileOperation, ModeBecomesA32BitOperationCode) {
    struct Case {
        Variant mode;
        std::uint32_t func;
    };
    for (const Case& c : {Case{2, 2}, Case{"2", 2}, Case{" 3 ", 3}, Case{2.5, 2}, Case{3.5, 4}, Case{1.5000001, 2},
                          Case{true, 0xFFFFFFFFu}, Case{false, 0}, Case{Variant(), 0}}) {
        FakeShell shell;
        FileOperation(shell, 0, c.mode, "a", "b", false, true);
        ASSERT_TRUE(shell.seen);
        EXPECT_EQ(shell.seen->func, c.func);
    }
}

TEST(FileOperation, BadModeFailsBeforeTheShellIsAsked) {
    for (const Variant& mode : {Variant("x"), Variant(""), Variant(2147483648.0), Variant(-2147483649.0)}) {
        FakeShell shell;
        EXPECT_THROW(FileOperation(shell, 0, mode, "a", "b", false, true), Error);
        EXPECT_FALSE(shell.seen);
    }
    FakeShell shell;
    EXPECT_THROW(FileOperation(shell, 0, kFoCopy, "a", "b", "maybe", true), Error);
    EXPECT_FALSE(shell.seen);
}

TEST(FileOperation, AbfrageAndSichtbarCompareWithFalse) {
    struct Case {
        Variant abfrage, sichtbar;
        std::uint16_t flags;
    };
    for (const Case& c : {Case{0, 1, 0x50}, Case{Variant(), true, 0x50}, Case{false, true, 0x50},
                          Case{"False", "True", 0x50}, Case{"0", -1, 0x50}, Case{1, true, 0x40}, Case{-1, 0, 0x44},
                          Case{0.5, Variant(), 0x44}, Case{false, false, 0x54}}) {
        FakeShell shell;
        FileOperation(shell, 0, kFoCopy, "a", "b", c.abfrage, c.sichtbar);
        ASSERT_TRUE(shell.seen);
        EXPECT_EQ(shell.seen->flags, c.flags);
    }
}

TEST(FileOperation, OnlyACleanZeroIsSuccess) {
    struct Case {
        platform::FileOpOutcome answer;
        bool result;
    };
    for (const Case& c : {Case{{0, false}, true}, Case{{0x75, false}, false}, Case{{-1, false}, false},
                          Case{{0x402, false}, false}, Case{{0, true}, false}, Case{{0x4C7, true}, false}}) {
        FakeShell shell;
        shell.answer = c.answer;
        EXPECT_EQ(FileOperation(shell, 0, kFoCopy, "a", "b", false, true), c.result)
            << c.answer.code << " " << c.answer.any_aborted;
    }
}

} // namespace
} // namespace vk
