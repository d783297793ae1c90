// The program's own folder below the folder it runs from, "+Vemo/+Vemokeep", whose top "+Vemo" is hidden: the
// settings, the initials and the stick's identity lie there. Spelled here once.
#pragma once
#include <string>
#include <string_view>

namespace vk::own_folder {

inline constexpr std::string_view kTop = "+Vemo";
inline constexpr std::string_view kPath = "+Vemo/+Vemokeep";

// A file of the program's own folder, below the folder the program runs from: "+Vemo/+Vemokeep/<name>".
inline std::string file(std::string_view name) {
    std::string path(kPath);
    path += '/';
    path += name;
    return path;
}

} // namespace vk::own_folder
