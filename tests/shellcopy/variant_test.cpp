// Variant's conversions, the rules the shell request's arguments go through.
#include "core/error.h"
#include "core/variant.h"
#include <gtest/gtest.h>

namespace vk {
namespace {

TEST(Variant, ToInt32RoundsHalfToEvenAndChecksRange) {
    struct Case {
        Variant value;
        std::int32_t expected;
    };
    for (const Case& c : {Case{0.5, 0}, Case{1.5, 2}, Case{2.5, 2}, Case{-2.5, -2}, Case{-1.5, -2}, Case{2.49, 2},
                          Case{-0.6, -1}, Case{2147483647.0, 2147483647}, Case{-2147483648.0, INT32_MIN},
                          Case{2147483647.4, 2147483647}, Case{"-7", -7}, Case{"1e2", 100}, Case{"+4.5", 4}})
        EXPECT_EQ(c.value.to_int32(), c.expected);
    for (const Variant& bad : {Variant(2147483647.5), Variant(-2147483648.6), Variant("1e10"), Variant("2x"),
                               Variant("True"), Variant("inf"), Variant("nan")})
        EXPECT_THROW(bad.to_int32(), Error);
}

TEST(Variant, EqualsFalse) {
    for (const Variant& yes : {Variant(false), Variant(0), Variant(-0.0), Variant(), Variant("0"), Variant(" 0.0"),
                               Variant("false"), Variant("FALSE")})
        EXPECT_TRUE(yes.equals_false());
    for (const Variant& no :
         {Variant(true), Variant(1), Variant(-1), Variant(1e-9), Variant("2"), Variant("True"), Variant("tRuE")})
        EXPECT_FALSE(no.equals_false());
    for (const Variant& bad : {Variant("no"), Variant(""), Variant("Falsey")})
        EXPECT_THROW(bad.equals_false(), Error);
}

} // namespace
} // namespace vk
