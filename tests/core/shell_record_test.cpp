// The shell record's path lists, closed by the NULs the shell reads to.
#include "core/shell_record.h"
#include <gtest/gtest.h>
#include <vector>

namespace vk::shell_record {
namespace {

TEST(ShellRecord, ListsCloseWithExtraNuls) {
    const std::string from = from_list("\\*.*");
    // Counting the terminator that c_str() adds, the shell sees at least four NULs after the path.
    const std::vector<unsigned char> seen(from.c_str(), from.c_str() + from.size() + 1);
    EXPECT_EQ(seen, (std::vector<unsigned char>{0x5C, 0x2A, 0x2E, 0x2A, 0, 0, 0, 0}));
    EXPECT_EQ(to_list("d:\\+Vemokeep\\x"), std::string("d:\\+Vemokeep\\x\0\0", 16));
}

} // namespace
} // namespace vk::shell_record
