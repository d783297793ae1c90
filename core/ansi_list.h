// The backup's from-list as the shell's ANSI entry point reads it: one item per root entry, and for a name the
// ANSI code page cannot hold, a "?" pattern that the shell's wildcard search resolves to that entry.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vk::ansi_list {

// Whether the ANSI code page holds this character exactly (no best fit, no default character).
using Holds = std::function<bool(char32_t)>;

// Whether the ANSI code page holds every character of the UTF-8 `name`, so that the shell's ANSI entry point can
// be given it as it is; a name that is not UTF-8 it does not.
bool holds_name(std::string_view name, const Holds& holds);

// Patterns here hold literal characters and "?" only. A search matches a pattern against the long name and
// the 8.3 short name of every entry; Windows lets a "?" before a "." or at the end match nothing, some
// shells need exactly one character. So two answers bound every shell's: what a pattern may match at all,
// and what it matches for certain.
bool may_match(std::u16string_view pattern, std::u16string_view name);
bool surely_matches(std::u16string_view pattern, std::u16string_view name);

struct RootEntry {
    std::string name;       // UTF-8
    std::string short_name; // the 8.3 alias, empty when the volume keeps none
    bool copied = true;     // false: left out of the backup
};

struct Choice {
    std::vector<std::string> items; // names or patterns below the root, UTF-8
    std::string unlistable;         // set: no list exists; the first name that could not be passed on
};

// Items that together name every copied entry exactly once and no entry left out: the plain name where the
// code page holds it, else a pattern from the long name, else one from the short name.
Choice choose_items(const std::vector<RootEntry>& root, const Holds& holds);

} // namespace vk::ansi_list
