// Long paths in one line of a window's text.
#pragma once
#include "forms/toolkit.h"
#include <string>
#include <string_view>

namespace vk::forms {

// `line` with its "{path}" replaced by `path`, within `width` twips as `font` draws it: the middle of a long path
// gives way to "…", while its root ("E:\") and its last name (after the last '\' or '/') stay whole as long as
// they fit; a last name too long for the line on its own gives way in its middle too.
std::string fit_path(Toolkit& toolkit, const Font& font, std::string_view line, std::string_view path, double width);

} // namespace vk::forms
