// The one walker of a folder tree, folder by folder.
#include "backup/walk.h"
#include "core/backup_rules.h"
#include "core/error.h"
#include "core/path.h"
#include "core/text.h"
#include <set>

namespace vk::backup {
namespace {

// Lists each folder among `nodes` (entries of `folder`) and what lies below it, depth first; a junction, mount
// point or link too when `into_links`. False when a folder could not be listed (`unreadable` names it) or `between`
// said stop.
bool fill(platform::Files& files, const std::string& folder, std::vector<Node>& nodes, bool into_links,
          const Between& between, std::string& unreadable, bool& stopped) {
    for (Node& node : nodes) {
        if (!node.entry.folder || (node.entry.reparse && !into_links))
            continue;
        if (between && !between()) {
            stopped = true;
            return false;
        }
        const std::string path = path::join(folder, node.entry.name);
        try {
            auto listing = files.list_folder(path);
            node.children.reserve(listing.size());
            for (auto& entry : listing)
                node.children.push_back({std::move(entry), {}});
        } catch (const Error&) {
            unreadable = path;
            return false;
        }
        if (!fill(files, path, node.children, into_links, between, unreadable, stopped))
            return false;
    }
    return true;
}

std::string twin_in(const std::vector<Node>& nodes) {
    std::set<std::u32string> seen;
    for (const Node& node : nodes)
        if (!seen.insert(text::folded_name(node.entry.name)).second)
            return node.entry.name;
    return {};
}

std::size_t folded_hash(std::string_view name) {
    std::size_t hash = 2166136261u; // FNV-1a
    for (const char c : name)
        hash = (hash ^ static_cast<unsigned char>(text::ascii_lower(c))) * 16777619u;
    return hash;
}

// What walk_as_expected lists: every folder `expected` names, by its path, each before those below it.
struct ExpectedFolders {
    std::vector<std::string> paths;
    std::vector<std::optional<std::vector<platform::FolderEntry>>> found;

    void add(const std::string& folder, const std::vector<Node>& expected) {
        paths.push_back(folder);
        for (const Node& node : expected)
            if (node.entry.folder)
                add(path::join(folder, node.entry.name), node.children);
    }

    static std::size_t folders_in(const std::vector<Node>& nodes) {
        std::size_t count = 0;
        for (const Node& node : nodes)
            if (node.entry.folder)
                count += 1 + folders_in(node.children);
        return count;
    }

    // `into` stands for the folder listed at `next`; its expected folders take the indices after it, in order.
    void assemble(Node& into, const std::vector<Node>& expected, std::size_t& next) {
        auto& listing = found[next++];
        if (listing)
            for (auto& entry : *listing)
                into.children.push_back({std::move(entry), {}});
        const FoldedNames names(into.children);
        for (const Node& node : expected) {
            if (!node.entry.folder)
                continue;
            const std::size_t there = listing ? names.find(node.entry.name) : FoldedNames::kNone;
            if (there != FoldedNames::kNone && into.children[there].entry.folder)
                assemble(into.children[there], node.children, next);
            else
                next += 1 + folders_in(node.children);
        }
    }
};

} // namespace

std::string case_twin(const std::vector<Node>& nodes) {
    if (std::string twin = twin_in(nodes); !twin.empty())
        return twin;
    std::string found;
    visit_nodes(nodes, [&found](const std::string& path, const Node& node) {
        if (found.empty() && node.entry.folder)
            if (const std::string twin = twin_in(node.children); !twin.empty())
                found = path::join(path, twin);
        return found.empty();
    });
    return found;
}

void for_each_file(const std::vector<Node>& nodes,
                   const std::function<void(const std::string& path, const platform::FolderEntry& file)>& visit) {
    visit_nodes(nodes, [&visit](const std::string& path, const Node& node) {
        if (!node.entry.folder)
            visit(path, node.entry);
        return true;
    });
}

Tally tally(const std::vector<Node>& nodes) {
    Tally t;
    visit_nodes(nodes, [&t](const std::string&, const Node& node) {
        if (node.entry.folder) {
            ++t.folders;
        } else {
            ++t.files;
            t.bytes += node.entry.size;
        }
        return true;
    });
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
    fill(files, root, walk.copied, true, between, walk.unreadable, walk.stopped);
    return walk;
}

Tree walk_tree(platform::Files& files, const std::string& folder_path) {
    Tree tree;
    try {
        for (auto& entry : files.list_folder(folder_path))
            tree.nodes.push_back({std::move(entry), {}});
    } catch (const Error&) {
        tree.unreadable = folder_path;
        return tree;
    }
    bool stopped = false;
    fill(files, folder_path, tree.nodes, false, {}, tree.unreadable, stopped);
    return tree;
}

std::optional<Node> walk_as_expected(platform::Files& files, const std::string& folder_path,
                                     const std::vector<Node>& expected, const Between& between) {
    ExpectedFolders folders;
    folders.add(folder_path, expected);
    folders.found.resize(folders.paths.size());
    const bool went_on = on_workers(
        folders.paths.size(),
        [&](std::size_t i) {
            try {
                folders.found[i].emplace(files.list_folder(folders.paths[i]));
            } catch (const Error&) {
            }
        },
        between);
    if (!went_on)
        return std::nullopt;
    platform::FolderEntry root;
    root.folder = true;
    Node found{std::move(root), {}};
    std::size_t next = 0;
    folders.assemble(found, expected, next);
    return found;
}

FoldedNames::FoldedNames(const std::vector<Node>& nodes) : nodes_(nodes) {
    std::size_t size = 8;
    while (size < 2 * nodes_.size())
        size *= 2;
    slots_.assign(size, kNone);
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        std::size_t slot = folded_hash(nodes_[i].entry.name) & (size - 1);
        while (slots_[slot] != kNone && !text::same_ascii_nocase(nodes_[slots_[slot]].entry.name, nodes_[i].entry.name))
            slot = (slot + 1) & (size - 1);
        if (slots_[slot] == kNone)
            slots_[slot] = i;
    }
}

std::size_t FoldedNames::find(std::string_view name) const {
    for (std::size_t slot = folded_hash(name) & (slots_.size() - 1); slots_[slot] != kNone;
         slot = (slot + 1) & (slots_.size() - 1))
        if (text::same_ascii_nocase(nodes_[slots_[slot]].entry.name, name))
            return slots_[slot];
    return kNone;
}

} // namespace vk::backup
