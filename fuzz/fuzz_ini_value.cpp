// Fuzzes the settings value codec: line-break encoding round trips and the number readings of stored values.
#include "core/error.h"
#include "core/ini_value.h"
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

using namespace vk::ini_value;

[[noreturn]] void fail(const char* what, std::string_view text) {
    std::fprintf(stderr, "invariant broken: %s\n  [%.*s]\n", what, static_cast<int>(text.size()), text.data());
    std::abort();
}

bool contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

void check_text(std::string_view text) {
    const std::string stored = encode_text(text);
    if (contains(stored, "\r\n"))
        fail("encoded text still holds a line break", text);
    // Decoding reads "~|~" left to right, so a text holding it, or "~|" just before a line break,
    // comes back with a line break the user never typed; every other text comes back whole.
    if (!contains(text, "~|~") && !contains(text, "~|\r\n") && decode_text(stored) != text)
        fail("decode(encode(x)) != x", text);
    // Read as stored text, it goes back to the same stored form unless it held a line break itself.
    if (!contains(text, "\r\n") && encode_text(decode_text(text)) != text)
        fail("encode(decode(s)) != s", text);
}

void check_number(std::string_view text) {
    bool floored_ok = true;
    double floored = 0;
    try {
        floored = parse_floored(text);
        if (!std::isfinite(floored) || floored != std::floor(floored))
            fail("parse_floored gave no whole number", text);
    } catch (const vk::Error&) {
        floored_ok = false;
    }
    try {
        const std::int16_t position = parse_list_position(text);
        // Both read the same number: rounding to nearest lies within one of rounding down.
        if (!floored_ok || floored > position || position - floored > 1)
            fail("list position and floored value disagree", text);
    } catch (const vk::Error&) {
        if (floored_ok && floored >= -32768 && floored < 32767)
            fail("a number in range was refused as a list position", text);
    }
}

// Whatever number the program writes, it reads back the same.
void check_written(std::int32_t number) {
    const std::string text = std::to_string(number);
    if (parse_floored(text) != number)
        fail("parse_floored(to_string(n)) != n", text);
    try {
        if (parse_list_position(text) != number)
            fail("parse_list_position(to_string(n)) != n", text);
        if (number < -32768 || number > 32767)
            fail("out-of-range list position accepted", text);
    } catch (const vk::Error&) {
        if (number >= -32768 && number <= 32767)
            fail("in-range list position refused", text);
    }
    const std::string half = std::to_string(number % 30000) + ".5";
    const double exact = number % 30000 + (number % 30000 < 0 ? -0.5 : 0.5);
    if (parse_list_position(half) != std::nearbyint(exact) || static_cast<int>(std::nearbyint(exact)) % 2 != 0)
        fail("a half does not round to the even neighbour", half);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    check_text(text);
    check_number(text);
    if (size >= 4) {
        std::int32_t number = 0;
        std::memcpy(&number, data, sizeof number);
        check_written(number);
    }
    return 0;
}
