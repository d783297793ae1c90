// Linking a repeat backup's unchanged files to the last one.
#include "backup/link.h"
#include "backup/keep.h"
#include "backup/manifest.h"
#include "backup/record.h"
#include "backup/workers.h"
#include "core/backup_linking.h"
#include "core/error.h"
#include "core/manifest.h"
#include "core/path.h"
#include "core/shell_record.h"
#include "core/utf8.h"
#include "shellcopy/file_operation.h"
#include <algorithm>
#include <atomic>
#include <unordered_map>

namespace vk::backup {
namespace {

struct Planner {
    platform::Shell& shell;
    std::string_view stick_file_system, target_file_system;
    Linking& out;
    bool listable = true;

    bool ansi(std::string_view path) {
        for (std::size_t at = 0; at < path.size();) {
            const utf8::Char c = utf8::decode(path, at);
            if (!c.valid || !shell.ansi_holds(c.code_point))
                return false;
            at += c.length;
        }
        return true;
    }

    void visit(std::vector<Node>& nodes, const std::vector<Node>* earlier, std::string& relative) {
        std::unordered_map<std::string_view, const Node*> there;
        if (earlier)
            for (const Node& node : *earlier)
                if (!node.entry.reparse)
                    there.emplace(node.entry.name, &node);
        for (Node& node : nodes) {
            const RelativePath path(relative, node.entry.name);
            listable = listable && ansi(path.str());
            const auto found = there.find(node.entry.name);
            const Node* copy =
                found == there.end() || found->second->entry.folder != node.entry.folder ? nullptr : found->second;
            if (node.entry.folder) {
                out.folders.push_back(path.str());
                visit(node.children, copy ? &copy->children : nullptr, relative);
            } else if (copy && backup_linking::unchanged({node.entry.size, node.entry.modified},
                                                         {copy->entry.size, copy->entry.modified}, stick_file_system,
                                                         target_file_system)) {
                out.linked.push_back({path.str(), node.entry.size});
                // What the backup holds once linked, which the check after the copy must find.
                node.entry.modified = copy->entry.modified;
            } else {
                out.copied.push_back({path.str(), node.entry.size});
            }
        }
    }
};

} // namespace

std::uint64_t Linking::bytes(const std::vector<File>& files) {
    std::uint64_t total = 0;
    for (const File& file : files)
        total += file.size;
    return total;
}

std::optional<Earlier> earlier_backup(const platform::System& system, const Destination& destination,
                                      const backup_keeping::Stick& stick, std::string_view target_file_system) {
    if (stick.identity.empty())
        return std::nullopt;
    std::vector<backup_keeping::Candidate> candidates;
    try {
        candidates = candidates_in(*system.files, destination.parent);
    } catch (const Error&) {
        return std::nullopt;
    }
    std::vector<Earlier> own;
    for (const auto& candidate : candidates)
        if (!candidate.reparse && candidate.folder != destination.name)
            if (auto record = backup_keeping::own_record(candidate, stick))
                own.push_back({path::join(destination.parent, candidate.folder), std::move(*record), {}, {}});
    std::sort(own.begin(), own.end(),
              [](const Earlier& a, const Earlier& b) { return a.record.sequence > b.record.sequence; });
    // The newest that still holds what its record says; one changed since is never shared.
    for (Earlier& backup : own) {
        auto tree = as_recorded(*system.files, backup.folder, backup.record, target_file_system);
        if (!tree)
            continue;
        backup.tree = std::move(*tree);
        if (const auto manifest = read_recorded_manifest(system, destination.parent, backup.record).entries)
            for (const manifest::Entry& entry : *manifest)
                backup.digests.emplace(entry.path, entry.sha256);
        return std::move(backup);
    }
    return std::nullopt;
}

std::optional<Linking> plan_links(platform::Shell& shell, Walk& walk, const Earlier& earlier,
                                  std::string_view stick_file_system, std::string_view target_file_system) {
    Linking linking;
    linking.earlier = earlier.folder;
    linking.earlier_protected =
        earlier.record.linking && earlier.record.linking->protected_files == earlier.record.files;
    Planner planner{shell, stick_file_system, target_file_system, linking};
    std::string relative;
    // Planned on a copy of the walk, so that nothing of it changes when the shell cannot be given a path.
    std::vector<Node> nodes = walk.copied;
    planner.visit(nodes, &earlier.tree, relative);
    if (!planner.listable)
        return std::nullopt;
    walk.copied = std::move(nodes);
    for (const Linking::File& file : linking.linked)
        if (const auto digest = earlier.digests.find(manifest::path_of(file.path)); digest != earlier.digests.end())
            linking.digests.insert(*digest);
    // A manifest that lacks a linked file is not trusted for any.
    if (linking.digests.size() != linking.linked.size())
        linking.digests.clear();
    return linking;
}

Made make_links(platform::Files& files, Linking& linking, const Destination& destination, const Between& between) {
    const std::string folder = destination.path();
    try {
        for (const std::string& below : linking.folders)
            files.make_folder(path::join(folder, below));
    } catch (const Error&) {
        return Made::NoFolder;
    }
    // On a few workers: each file costs the file system two calls, and Windows (and Wine the more) takes them
    // side by side.
    std::vector<char> shared(linking.linked.size(), 0);
    const bool went_on = on_workers(
        linking.linked.size(),
        [&](std::size_t i) {
            const std::string copy = path::join(linking.earlier, linking.linked[i].path);
            // Protected before it is shared, so that no name of it can be written once it has two.
            shared[i] = (linking.earlier_protected || files.deny_writing(copy)) &&
                        files.make_hard_link(copy, path::join(folder, linking.linked[i].path));
        },
        between);
    if (!went_on)
        return Made::Stopped;
    std::vector<Linking::File> linked;
    linked.reserve(linking.linked.size());
    for (std::size_t i = 0; i < shared.size(); ++i) {
        Linking::File& file = linking.linked[i];
        if (shared[i]) {
            linked.push_back(std::move(file));
        } else {
            linking.digests.erase(manifest::path_of(file.path));
            linking.copied.push_back(std::move(file));
        }
    }
    linking.linked = std::move(linked);
    return Made::Done;
}

std::optional<std::uint64_t> protect_copied(platform::Files& files, const std::vector<std::string>& paths,
                                            const Destination& destination, const Between& between) {
    const std::string folder = destination.path();
    std::atomic<std::uint64_t> protected_files{0};
    if (!on_workers(
            paths.size(),
            [&](std::size_t i) {
                if (files.deny_writing(path::join(folder, paths[i])))
                    ++protected_files;
            },
            between))
        return std::nullopt;
    return protected_files.load();
}

bool copy_changed(platform::Shell& shell, std::uintptr_t owner, const Linking& linking, const std::string& stick_root,
                  const Destination& destination) {
    if (linking.copied.empty())
        return true;
    std::string from, to;
    for (const Linking::File& file : linking.copied) {
        if (!from.empty()) {
            from += '\0';
            to += '\0';
        }
        from += path::join(stick_root, file.path);
        to += path::join(destination.path(), file.path);
    }
    // As the whole copy: no question, the shell's progress window owned by the run's window, and its undo.
    return FileOperation(shell, owner, shell_record::kCopy, shell_record::from_list(from), shell_record::to_list(to),
                         shell_record::kNoConfirmation | shell_record::kAllowUndo | shell_record::kMultiDestFiles);
}

} // namespace vk::backup
