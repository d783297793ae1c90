// The model without windows.
#include "core/utf8.h"
#include "forms/form.h"
#include "forms/toolkit.h"
#include <cmath>

namespace vk::forms {

Extent HeadlessToolkit::measure(const Font& font, std::string_view text) {
    // One line per line feed; an average glyph of half the em, a line of 1.15 em (20 twips a point).
    double lines = 1, longest = 0, current = 0;
    for (std::size_t at = 0; at < text.size(); at += utf8::decode(text, at).length) {
        if (text[at] == '\n') {
            ++lines;
            current = 0;
            continue;
        }
        longest = std::max(longest, ++current);
    }
    const double em = font.size * 20;
    return {std::round(longest * em * 0.5), std::round(lines * em * 1.15)};
}

Extent HeadlessToolkit::outer_size(const Form& form) {
    const double frame = 60, title = form.state().border == Border::FixedTool ? 255 : 330;
    return {form.state().width + 2 * frame, form.state().height + 2 * frame + title};
}

} // namespace vk::forms
