#include "forms/fit.h"
#include "core/utf8.h"

namespace vk::forms {

std::string fit_path(Toolkit& toolkit, const Font& font, std::string_view line, std::string_view path, double width) {
    const std::string text(line);
    const auto at = text.find("{path}");
    if (at == std::string::npos)
        return text;
    const std::u16string units = utf8::to_utf16(path);
    const auto with = [&](const std::string& shown) { return std::string(text).replace(at, 6, shown); };
    const auto fits = [&](const std::string& candidate) { return toolkit.measure(font, candidate).width <= width; };
    const std::string whole(path);
    if (fits(with(whole)))
        return with(whole);
    const auto cut = units.find_last_of(u"\\/");
    const std::u16string last = cut == std::u16string::npos ? units : units.substr(cut);
    const auto head_and_last = [&](std::size_t keep) {
        return with(utf8::from_utf16(units.substr(0, keep)) + "\u2026" + utf8::from_utf16(last));
    };
    const std::size_t root = units.size() > 2 && units[1] == u':' ? 3 : 0;
    if (cut != std::u16string::npos && cut > root && fits(head_and_last(root))) {
        std::size_t low = root, high = cut;
        while (low + 1 < high) {
            const std::size_t middle = (low + high) / 2;
            (fits(head_and_last(middle)) ? low : high) = middle;
        }
        return head_and_last(low);
    }
    const auto both_ends = [&](std::size_t keep) {
        const std::size_t head = (keep + 1) / 2, tail = keep - head;
        return with(utf8::from_utf16(units.substr(0, head)) + "\u2026" +
                    utf8::from_utf16(units.substr(units.size() - tail)));
    };
    std::size_t low = 0, high = units.size();
    while (low + 1 < high) {
        const std::size_t middle = (low + high) / 2;
        (fits(both_ends(middle)) ? low : high) = middle;
    }
    return both_ends(low);
}

} // namespace vk::forms
