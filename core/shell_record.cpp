// Builds the shell record byte by byte, so the layout does not depend on the compiler's packing.
#include "core/shell_record.h"

namespace vk::shell_record {
namespace {

void put32(Image& image, std::size_t offset, std::uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i)
        image[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

} // namespace

std::uint16_t flag_word(bool abfrage_is_false, bool sichtbar_is_false) {
    std::uint16_t flags = 0;
    if (abfrage_is_false)
        flags = kNoConfirmation;
    if (sichtbar_is_false)
        flags |= kSilent;
    flags |= kAllowUndo;
    return flags;
}

std::string from_list(std::string_view source) {
    std::string list(source);
    list.append(3, '\0');
    return list;
}

std::string to_list(std::string_view dest) {
    std::string list(dest);
    list.append(2, '\0');
    return list;
}

Image aligned_image(const Fields& fields) {
    Image image{};
    put32(image, 0, fields.hwnd);
    put32(image, 4, fields.func);
    put32(image, 8, fields.from);
    put32(image, 12, fields.to);
    image[16] = static_cast<std::uint8_t>(fields.flags);
    image[17] = static_cast<std::uint8_t>(fields.flags >> 8);
    put32(image, 20, fields.any_aborted);
    put32(image, 24, fields.name_mappings);
    put32(image, 28, fields.progress_title);
    return image;
}

void pack(Image& buffer, const Mover& move) {
    move(buffer.data() + 18, buffer.data() + 20, 12);
}

bool packed_aborted(const Image& packed) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value |= static_cast<std::uint32_t>(packed[kPackedAbortedOffset + i]) << (8 * i);
    return value != 0;
}

} // namespace vk::shell_record
