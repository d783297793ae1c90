// Numbers, sizes and dates as the windows show them, one rule for every window.
#pragma once
#include "core/language.h"
#include <cstdint>
#include <string>
#include <string_view>

namespace vk::shown {

// Digits in groups of three, as each language writes them: 3,007 and 3.007.
std::string grouped(std::uint64_t number, Language language);

// Megabytes of 2^20 bytes to a tenth, half a tenth rounded up, with the language's decimal point: "253.4 MB",
// "253,4 MB"; the whole megabytes in groups of three where `in_groups` says so.
std::string megabytes(std::uint64_t bytes, Language language, bool in_groups);

// A date as a record has it (yyyy-mm-dd) as each language writes it: German dd.mm.yyyy; any other text as it is.
std::string date(std::string_view yyyy_mm_dd, Language language);

} // namespace vk::shown
