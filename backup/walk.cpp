// One walk of the stick, folder by folder.
#include "backup/walk.h"
#include "core/backup_rules.h"
#include "core/error.h"
#include "core/path.h"
#include "core/text.h"
#include <set>

namespace vk::backup {
namespace {

bool fill(platform::Files& files, const std::string& folder, std::vector<Node>& nodes, const Between& between,
          Walk& walk) {
    for (Node& node : nodes) {
        if (!node.entry.folder)
            continue;
        if (between && !between()) {
            walk.stopped = true;
            return false;
        }
        const std::string path = path::join(folder, node.entry.name);
        try {
            auto listing = files.list_folder(path);
            node.children.reserve(listing.size());
            for (auto& entry : listing)
                node.children.push_back({std::move(entry), {}});
        } catch (const Error&) {
            walk.unreadable = path;
            return false;
        }
        if (!fill(files, path, node.children, between, walk))
            return false;
    }
    return true;
}

void visit_files(const std::vector<Node>& nodes, std::string& relative,
                 const std::function<void(const std::string&, const platform::FolderEntry&)>& visit) {
    for (const Node& node : nodes) {
        const RelativePath path(relative, node.entry.name);
        if (node.entry.folder)
            visit_files(node.children, relative, visit);
        else
            visit(path.str(), node.entry);
    }
}

void add_up(const std::vector<Node>& nodes, Tally& t) {
    for (const Node& node : nodes) {
        if (node.entry.folder) {
            ++t.folders;
            add_up(node.children, t);
        } else {
            ++t.files;
            t.bytes += node.entry.size;
        }
    }
}

std::string twin_below(const std::vector<Node>& nodes, const std::string& relative) {
    std::set<std::u32string> seen;
    for (const Node& node : nodes)
        if (!seen.insert(text::folded_name(node.entry.name)).second)
            return path::join(relative, node.entry.name);
    for (const Node& node : nodes)
        if (node.entry.folder)
            if (std::string twin = twin_below(node.children, path::join(relative, node.entry.name)); !twin.empty())
                return twin;
    return {};
}

} // namespace

std::string case_twin(const std::vector<Node>& nodes) {
    return twin_below(nodes, "");
}

void for_each_file(const std::vector<Node>& nodes,
                   const std::function<void(const std::string& path, const platform::FolderEntry& file)>& visit) {
    std::string relative;
    visit_files(nodes, relative, visit);
}

Tally tally(const std::vector<Node>& nodes) {
    Tally t;
    add_up(nodes, t);
    return t;
}

Walk walk_stick(platform::Files& files, const std::string& root, bool onto_stick, const Between& between) {
    Walk walk;
    try {
        walk.root = files.list_folder(root, platform::Files::ShortNames::Take);
    } catch (const Error&) {
        walk.unreadable = root;
        return walk;
    }
    walk.copied.reserve(walk.root.size());
    for (const auto& entry : walk.root)
        if (!backup_rules::left_out(entry.name, onto_stick))
            walk.copied.push_back({entry, {}});
    fill(files, root, walk.copied, between, walk);
    return walk;
}

} // namespace vk::backup
