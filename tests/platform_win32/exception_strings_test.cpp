// The runtime's exceptions keep their messages in the strings this build makes itself
// (platform/win32/exception_strings.cpp): made, copied, assigned, moved and freed as the runtime's own would.
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

// Messages are read again after their source object was assigned over, moved from or destroyed, so
// a string freed too early or still shared would show here.
TEST(ExceptionStrings, MessagesSurviveCopiesAssignmentsAndMovesAndTheRuntimesOwnThrows) {
    const std::string long_message(64, 'x');
    std::runtime_error first("first");
    std::runtime_error copy = first;
    std::runtime_error other(long_message);
    EXPECT_EQ(other.what(), long_message);
    other = copy;
    EXPECT_STREQ(other.what(), "first");
    std::runtime_error moved(std::move(copy));
    EXPECT_STREQ(moved.what(), "first");
    std::logic_error logic(long_message);
    logic = std::logic_error("");
    EXPECT_STREQ(logic.what(), "");
    // Assigning an invalid_argument to a logic_error slices it: the base part with its message is
    // all that arrives, taken from a temporary that dies at once.
    logic = std::invalid_argument(long_message);
    EXPECT_EQ(logic.what(), long_message);
    EXPECT_STREQ(first.what(), "first");

    // Position 3 lies past the end of a two-character string and throws; position 2 would still
    // give an empty string.
    try {
        (void)std::string("ab").substr(3);
        ADD_FAILURE() << "no out_of_range";
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("substr"), std::string::npos) << e.what();
    }
    try {
        std::vector<int> numbers;
        // One element more than max_size() is refused before memory is asked for.
        numbers.reserve(numbers.max_size() + 1);
        ADD_FAILURE() << "no length_error";
    } catch (const std::length_error& e) {
        EXPECT_STREQ(e.what(), "vector::reserve");
    }
}

} // namespace
