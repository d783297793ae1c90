// Making the program's own folder.
#include "backup/own_folder.h"
#include "core/own_folder.h"
#include "core/path.h"

namespace vk::backup {

// Works from the outside in, since the inner folder needs its parent: a missing top folder means
// both are made, without probing the inner one first.
bool make_own_folder(platform::Files& files, std::string_view home) {
    const std::string top = path::join(home, own_folder::kTop);
    const std::string folder = path::join(home, own_folder::kPath);
    if (!files.attributes(top).exists) {
        files.make_folder(top);
        files.make_folder(folder);
        return true;
    }
    if (!files.attributes(folder).exists)
        files.make_folder(folder);
    return false;
}

} // namespace vk::backup
