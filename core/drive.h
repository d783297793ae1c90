// A drive by its letter: the one form a drive takes from the user's choice to the shell.
#pragma once
#include "core/text.h"
#include <optional>
#include <string>
#include <string_view>

namespace vk {

class Drive {
  public:
    // The drive that a text starting with a letter and a colon names ("d:", "D:\", "e:\x"), or a lone letter;
    // nothing for any other text (a network path, a relative one, nothing chosen).
    static std::optional<Drive> of(std::string_view text) {
        if (text.empty() || !text::ascii_letter(text[0]) || (text.size() > 1 && text[1] != ':'))
            return std::nullopt;
        return Drive(text::ascii_lower(text[0]));
    }
    char letter() const { return letter_; }                                 // lower case
    std::string path() const { return {letter_, ':'}; }                     // "d:", a path's start
    std::string root() const { return {letter_, ':', '\\'}; }               // "d:\"
    std::string shown() const { return {text::ascii_upper(letter_), ':'}; } // "D:", as the texts show a drive
    bool operator==(const Drive&) const = default;

  private:
    explicit Drive(char letter) : letter_(letter) {}
    char letter_;
};

} // namespace vk
