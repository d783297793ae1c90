// The shell record: flag words, path lists and the packed 30-byte image handed to the 32-bit shell.
#include "core/shell_record.h"
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace vk::shell_record {
namespace {

TEST(ShellRecord, FlagWordForEachAnswer) {
    struct Case {
        bool abfrage_false, sichtbar_false;
        std::uint16_t flags;
    };
    for (const Case c :
         {Case{false, false, 0x0040}, Case{false, true, 0x0044}, Case{true, false, 0x0050}, Case{true, true, 0x0054}})
        EXPECT_EQ(flag_word(c.abfrage_false, c.sichtbar_false), c.flags) << c.abfrage_false << " " << c.sichtbar_false;
}

TEST(ShellRecord, ListsCloseWithExtraNuls) {
    const std::string from = from_list("\\*.*");
    // Counting the terminator that c_str() adds, the shell sees at least four NULs after the path.
    const std::vector<unsigned char> seen(from.c_str(), from.c_str() + from.size() + 1);
    EXPECT_EQ(seen, (std::vector<unsigned char>{0x5C, 0x2A, 0x2E, 0x2A, 0, 0, 0, 0}));
    EXPECT_EQ(to_list("d:\\+Vemokeep\\x"), std::string("d:\\+Vemokeep\\x\0\0", 16));
}

Fields sample() {
    Fields f;
    f.hwnd = 0x11223344;
    f.func = 2;
    f.from = 0xA0A1A2A3;
    f.to = 0xB0B1B2B3;
    f.flags = 0x0050;
    f.any_aborted = 0xC0C1C2C3;
    f.name_mappings = 0xD0D1D2D3;
    f.progress_title = 0xE0E1E2E3;
    return f;
}

const Mover memmove_mover = [](void* d, const void* s, std::size_t n) { std::memmove(d, s, n); };

TEST(ShellRecord, AlignedImageIsNaturalLittleEndianWithZeroGap) {
    const Image expected = {0x44, 0x33, 0x22, 0x11, 2,    0,    0,    0,    0xA3, 0xA2, 0xA1,
                            0xA0, 0xB3, 0xB2, 0xB1, 0xB0, 0x50, 0x00, 0,    0,    0xC3, 0xC2,
                            0xC1, 0xC0, 0xD3, 0xD2, 0xD1, 0xD0, 0xE3, 0xE2, 0xE1, 0xE0};
    EXPECT_EQ(aligned_image(sample()), expected);
}

TEST(ShellRecord, PackedImageDropsTheGap) {
    Image image = aligned_image(sample());
    pack(image, memmove_mover);
    const Image expected = {0x44, 0x33, 0x22, 0x11, 2, 0, 0, 0, 0xA3, 0xA2, 0xA1, 0xA0, 0xB3, 0xB2, 0xB1, 0xB0, 0x50,
                            0x00, 0xC3, 0xC2, 0xC1, 0xC0, 0xD3, 0xD2, 0xD1, 0xD0, 0xE3, 0xE2, 0xE1, 0xE0,
                            // Left over from the aligned image; the shell never reads them.
                            0xE1, 0xE0};
    EXPECT_EQ(image, expected);
}

TEST(ShellRecord, PackIsOneMoveOfTwelveBytes) {
    struct Call {
        std::ptrdiff_t dest, source;
        std::size_t length;
    };
    std::vector<Call> calls;
    Image image = aligned_image(sample());
    const unsigned char* base = image.data();
    pack(image, [&](void* d, const void* s, std::size_t n) {
        calls.push_back({static_cast<unsigned char*>(d) - base, static_cast<const unsigned char*>(s) - base, n});
        std::memmove(d, s, n);
    });
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].dest, 18);
    EXPECT_EQ(calls[0].source, 20);
    EXPECT_EQ(calls[0].length, 12u);
}

TEST(ShellRecord, AbortedFlagIsReadAtOffset18OfThePackedImage) {
    Fields f = sample();
    f.any_aborted = 0;
    Image image = aligned_image(f);
    pack(image, memmove_mover);
    EXPECT_FALSE(packed_aborted(image));
    image[19] = 1; // what a shell writes through the packed layout, not at the aligned offset 20
    EXPECT_TRUE(packed_aborted(image));
}

} // namespace
} // namespace vk::shell_record
