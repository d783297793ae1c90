// The path lists of the shell's file operation.
#include "core/shell_record.h"

namespace vk::shell_record {

std::string from_list(std::string_view source) {
    std::string list(source);
    list.append(3, '\0');
    return list;
}

std::string to_list(std::string_view dest) {
    std::string list(dest);
    list.append(2, '\0');
    return list;
}

} // namespace vk::shell_record
