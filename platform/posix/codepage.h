// The native build's ANSI code page: Windows-1252, or UTF-8 as Windows can be set to use for the "A" entry points.
#pragma once
#include <string>
#include <string_view>

namespace vk::platform::posix {

inline constexpr unsigned kCodePage1252 = 1252;
inline constexpr unsigned kCodePageUtf8 = 65001;

class CodePage {
  public:
    // vk::Error for a code page other than the two above.
    explicit CodePage(unsigned id);

    // A character the code page lacks becomes "?"; with UTF-8 the text stays as it is, a malformed byte
    // becoming U+FFFD, as the system's conversion makes it.
    std::string to_ansi(std::string_view utf8) const;
    std::string from_ansi(std::string_view ansi) const;
    // Whether the text survives the trip through the code page unchanged.
    bool holds(char32_t code_point) const;
    // Names compared as the profile functions do, without regard to case.
    bool same_nocase(std::string_view ansi_a, std::string_view ansi_b) const;
    // At most `bytes` bytes of ANSI text, never half a character.
    std::string_view cut(std::string_view ansi, std::size_t bytes) const;

  private:
    bool utf8_;
};

} // namespace vk::platform::posix
