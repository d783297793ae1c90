// A drive: the one form a drive takes from the drive list through the run to the texts that name it. That a drive
// is a letter is known here and to the system's adapters, nowhere else.
#pragma once
#include "core/text.h"
#include <optional>
#include <string>
#include <string_view>

namespace vk {

class Drive {
  public:
    // The drive that a path starting with a letter and a colon lies on ("d:", "D:\", "e:\x"); nothing for any other
    // text (a network path, a relative one, a lone letter, nothing chosen).
    static std::optional<Drive> of(std::string_view path) {
        if (path.size() < 2 || path[1] != ':')
            return std::nullopt;
        return of(path[0]);
    }
    // The drive of a letter in either case, as the system's adapters name drives; nothing for another character.
    static std::optional<Drive> of(char letter) {
        if (!text::ascii_letter(letter))
            return std::nullopt;
        return Drive(text::ascii_lower(letter));
    }
    // A path as the texts show it: on a drive, the drive as shown() writes it ("E:\a\b.txt"); any other as it is.
    static std::string shown_path(std::string_view path) {
        const auto drive = of(path);
        return drive ? drive->shown() + std::string(path.substr(drive->path().size())) : std::string(path);
    }

    char letter() const { return letter_; }                   // lower case, for the system's adapters
    std::string path() const { return {letter_, ':'}; }       // "d:", a path's start, as the list shows it
    std::string root() const { return {letter_, ':', '\\'}; } // "d:\"
    std::string shown() const { return {text::ascii_upper(letter_), ':'}; } // "D:", as the texts show a drive
    bool operator==(const Drive&) const = default;

  private:
    explicit Drive(char letter) : letter_(letter) {}
    char letter_;
};

} // namespace vk
