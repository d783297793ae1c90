// The two languages of the program's texts.
#pragma once

namespace vk {

enum class Language { German, English };

} // namespace vk
