// Comparing a backup with its source by names, kinds and sizes.
#include "app/backup_check.h"
#include "core/error.h"
#include <algorithm>
#include <cctype>
#include <map>

namespace vk::app {

namespace {

std::string folded(std::string name) {
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name;
}

std::string join(const std::string& folder, const std::string& name) {
    if (!folder.empty() && (folder.back() == '\\' || folder.back() == '/'))
        return folder + name;
    return folder + "\\" + name;
}

bool same_tree(platform::Files& files, const std::string& source, const std::string& copy, const std::string& skip) {
    std::map<std::string, platform::FolderEntry> copied;
    for (auto& entry : files.list_folder(copy))
        copied.emplace(folded(entry.name), std::move(entry));
    for (const auto& entry : files.list_folder(source)) {
        if (!skip.empty() && folded(entry.name) == skip)
            continue;
        const auto found = copied.find(folded(entry.name));
        if (found == copied.end() || found->second.folder != entry.folder)
            return false;
        if (entry.folder ? !same_tree(files, join(source, entry.name), join(copy, entry.name), {})
                         : found->second.size != entry.size)
            return false;
    }
    return true;
}

} // namespace

bool backup_complete(platform::Files& files, const std::string& source, const std::string& destination,
                     const std::string& inside_source) {
    try {
        return same_tree(files, source, destination, folded(inside_source));
    } catch (const Error&) {
        return false;
    }
}

} // namespace vk::app
