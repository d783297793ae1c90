// Choosing the from-list's items and bounding what a wildcard search makes of them.
#include "core/ansi_list.h"
#include "core/text.h"
#include "core/utf8.h"
#include <algorithm>

namespace vk::ansi_list {
namespace {

constexpr char16_t kAny = u'?';

// Alike once folded as every file system folds ASCII and Latin-1. Beyond Latin-1 the file system's own case
// table decides, and some of its letters fold onto ASCII ones (dotless i onto I): letters may meet anything
// outside ASCII.
bool may_equal(char16_t literal, char16_t u) {
    if (text::latin1_upper(literal) == text::latin1_upper(u))
        return true;
    if (text::ascii_letter(literal))
        return u >= 0x80;
    if (literal >= 0x80)
        return u >= 0x80 || text::ascii_letter(u);
    return false;
}

// A root name goes into the list as it is when the code page holds it, it has no "?" that the shell would take for
// a wildcard, and it keeps to the BMP, where a pattern made of it stands for it unit by unit.
bool as_it_is(std::string_view name, const Holds& holds) {
    return name.find(static_cast<char>(kAny)) == std::string_view::npos &&
           holds_name(name, [&holds](char32_t c) { return c <= 0xFFFF && holds(c); });
}

std::u16string long_pattern(std::u16string_view name, const Holds& holds) {
    std::u16string pattern(name);
    for (char16_t& u : pattern)
        if ((u >= 0xD800 && u <= 0xDFFF) || !holds(u))
            u = kAny;
    return pattern;
}

// One character of the short name turned into "?", where it must match exactly one character everywhere:
// not before a "." nor at the end.
std::u16string short_pattern(std::u16string_view short_name) {
    for (std::size_t i = 0; i + 1 < short_name.size(); ++i)
        if (short_name[i] != u'.' && short_name[i + 1] != u'.') {
            std::u16string pattern(short_name);
            pattern[i] = kAny;
            return pattern;
        }
    return {};
}

} // namespace

bool holds_name(std::string_view name, const Holds& holds) {
    for (std::size_t at = 0; at < name.size();) {
        const utf8::Char c = utf8::decode(name, at);
        if (!c.valid || !holds(c.code_point))
            return false;
        at += c.length;
    }
    return true;
}

bool may_match(std::u16string_view p, std::u16string_view name) {
    // reach[j]: the pattern read so far can end at name position j.
    std::vector<char> reach(name.size() + 1, 0), next(name.size() + 1, 0);
    reach[0] = 1;
    for (std::size_t i = 0; i < p.size(); ++i) {
        std::fill(next.begin(), next.end(), 0);
        // A run of "?" followed by "." or the end may stop short; a "." before a wildcard may match nothing.
        std::size_t after = i;
        while (after < p.size() && p[after] == kAny)
            ++after;
        const bool may_skip = p[i] == kAny ? (after == p.size() || p[after] == u'.')
                                           : (p[i] == u'.' && i + 1 < p.size() && p[i + 1] == kAny);
        for (std::size_t j = 0; j <= name.size(); ++j) {
            if (!reach[j])
                continue;
            if (may_skip)
                next[j] = 1;
            if (j < name.size() && (p[i] == kAny || may_equal(p[i], name[j])))
                next[j + 1] = 1;
        }
        reach.swap(next);
    }
    return reach[name.size()] != 0;
}

bool surely_matches(std::u16string_view p, std::u16string_view name) {
    if (p.size() != name.size())
        return false;
    for (std::size_t i = 0; i < p.size(); ++i)
        if (p[i] == kAny ? name[i] == u'.' : text::latin1_upper(p[i]) != text::latin1_upper(name[i]))
            return false;
    return true;
}

Choice choose_items(const std::vector<RootEntry>& root, const Holds& holds) {
    struct Name {
        std::u16string name, short_name;
        bool copied;
    };
    std::vector<Name> names;
    for (const RootEntry& entry : root)
        names.push_back({utf8::to_utf16(entry.name), utf8::to_utf16(entry.short_name), entry.copied});
    std::vector<char> covered(names.size(), 0);

    // A pattern is taken when every entry it may match is copied, not named yet, and matched for certain.
    const auto take = [&](const std::u16string& pattern, std::size_t self) {
        if (pattern.empty())
            return false;
        std::vector<std::size_t> matched;
        for (std::size_t k = 0; k < names.size(); ++k) {
            const Name& e = names[k];
            const bool may = may_match(pattern, e.name) || (!e.short_name.empty() && may_match(pattern, e.short_name));
            if (!may)
                continue;
            const bool sure =
                surely_matches(pattern, e.name) || (!e.short_name.empty() && surely_matches(pattern, e.short_name));
            if (!e.copied || covered[k] || !sure)
                return false;
            matched.push_back(k);
        }
        if (std::find(matched.begin(), matched.end(), self) == matched.end())
            return false;
        for (std::size_t k : matched)
            covered[k] = 1;
        return true;
    };

    Choice choice;
    for (std::size_t k = 0; k < names.size(); ++k) {
        if (!names[k].copied || covered[k] || as_it_is(root[k].name, holds))
            continue;
        for (const std::u16string& pattern : {long_pattern(names[k].name, holds), short_pattern(names[k].short_name)})
            if (take(pattern, k)) {
                choice.items.push_back(utf8::from_utf16(pattern));
                break;
            }
        if (!covered[k]) {
            choice.items.clear();
            choice.unlistable = root[k].name;
            return choice;
        }
    }
    for (std::size_t k = 0; k < names.size(); ++k)
        if (names[k].copied && !covered[k])
            choice.items.push_back(root[k].name);
    return choice;
}

} // namespace vk::ansi_list
