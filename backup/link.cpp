// Linking a repeat backup's unchanged files to the last one.
#include "backup/link.h"
#include "backup/file_operation.h"
#include "backup/manifest.h"
#include "backup/workers.h"
#include "core/ansi_list.h"
#include "core/backup_linking.h"
#include "core/error.h"
#include "core/manifest.h"
#include "core/path.h"
#include "core/shell_record.h"
#include "core/utf8.h"
#include <algorithm>
#include <atomic>
#include <unordered_map>

namespace vk::backup {
namespace {

struct Planner {
    const ansi_list::Holds& holds;
    std::string_view stick_file_system, target_file_system;
    const Earlier& earlier;
    bool copies_protected; // the earlier backup was made with linking: its files deny writing
    Linking& out;
    bool listable = true;

    static backup_linking::Seen seen(const platform::FolderEntry& entry) {
        return {entry.size, entry.modified, entry.hidden, entry.system, entry.readonly};
    }

    void visit(const std::vector<Node>& nodes, const std::vector<Node>* there_nodes, std::string& relative) {
        std::unordered_map<std::string_view, const Node*> there;
        if (there_nodes)
            for (const Node& node : *there_nodes)
                if (!node.entry.reparse)
                    there.emplace(node.entry.name, &node);
        for (const Node& node : nodes) {
            const RelativePath path(relative, node.entry.name);
            listable = listable && ansi_list::holds_name(path.str(), holds);
            const auto found = there.find(node.entry.name);
            const Node* copy =
                found == there.end() || found->second->entry.folder != node.entry.folder ? nullptr : found->second;
            if (node.entry.folder) {
                out.folder_paths.push_back(path.str());
                visit(node.children, copy ? &copy->children : nullptr, relative);
            } else if (copy && earlier.digests.count(manifest::path_of(path.str())) &&
                       backup_linking::looks_unchanged(seen(node.entry), seen(copy->entry), stick_file_system,
                                                       target_file_system, copies_protected)) {
                out.linked.push_back({path.str(), node.entry.size, copy->entry.modified});
            } else {
                out.copied.push_back({path.str(), node.entry.size, 0});
            }
        }
    }
};

// What reading a planned link's two files found.
enum class Read { Same, Differs, EarlierChanged, Unprotected };

} // namespace

std::uint64_t Linking::bytes(const std::vector<File>& files) {
    std::uint64_t total = 0;
    for (const File& file : files)
        total += file.size;
    return total;
}

std::optional<Earlier> earlier_backup(const platform::System& system, const Destination& destination,
                                      const StickKey& stick, const FoundDrive& target) {
    if (stick.identity.empty())
        return std::nullopt;
    const auto catalog = read_catalog(*system.files, destination.parent, stick);
    if (!catalog)
        return std::nullopt;
    // The newest that is sound: one changed since its record, or without a manifest that vouches for every file
    // it holds, is never shared.
    for (const KnownBackup& backup : catalog->backups) {
        if (backup.folder == destination.name)
            continue;
        auto tree = catalog->as_recorded(*system.files, backup, target.volume.file_system);
        if (!tree)
            continue;
        const auto manifest = read_recorded_manifest(system, destination.parent, backup.record).entries;
        if (!manifest || manifest->size() != backup.record.files)
            continue;
        Earlier earlier{catalog->path(backup), backup.record, {}, {}};
        for (const manifest::Entry& entry : *manifest)
            earlier.digests.emplace(entry.path, entry.sha256);
        bool whole = earlier.digests.size() == manifest->size();
        for_each_file(*tree, [&](const std::string& path, const platform::FolderEntry&) {
            whole = whole && earlier.digests.count(manifest::path_of(path)) != 0;
        });
        if (!whole)
            continue;
        earlier.tree = std::move(*tree);
        return earlier;
    }
    return std::nullopt;
}

std::optional<Linking> plan_links(platform::Shell& shell, const Walk& walk, const Earlier& earlier,
                                  const FoundDrive& stick, const FoundDrive& target) {
    Linking linking;
    linking.earlier_path = earlier.path;
    const ansi_list::Holds holds = [&shell](char32_t c) { return shell.ansi_holds(c); };
    const bool copies_protected = earlier.record.linking.has_value();
    Planner planner{holds, stick.volume.file_system, target.volume.file_system, earlier, copies_protected, linking};
    std::string relative;
    planner.visit(walk.copied, &earlier.tree, relative);
    if (!planner.listable)
        return std::nullopt;
    return linking;
}

bool compare_contents(platform::Hashing& hashing, Linking& linking, const Earlier& earlier, const FoundDrive& stick,
                      const std::function<bool(unsigned percent)>& answer) {
    const std::string stick_root = stick.root();
    const std::size_t count = linking.linked.size();
    std::uint64_t total = 0;
    for (const Linking::File& file : linking.linked)
        total += 2 * file.size;
    std::vector<Read> read(count, Read::Differs);
    std::vector<std::string> digests(count);
    std::atomic<std::uint64_t> done{0};
    std::atomic<bool> stop{false};
    const auto hash_one = [&](std::size_t i) {
        if (stop.load())
            return;
        const Linking::File& file = linking.linked[i];
        // Each file counts its size twice, once a read; what the reads found counts up to that.
        std::uint64_t base = 0, credited = 0;
        const auto credit = [&](std::uint64_t now) {
            done += now - credited;
            credited = now;
        };
        const auto progress = [&](std::uint64_t bytes) {
            credit(base + std::min(bytes, file.size));
            return !stop.load();
        };
        // The earlier copy first: once it is protected nothing writes it, so what it reads is what is shared.
        const auto expected = earlier.digests.find(manifest::path_of(file.path));
        read[i] = Read::EarlierChanged;
        try {
            const auto copy = hashing.sha256_protected_file(path::join(linking.earlier_path, file.path), progress);
            if (expected != earlier.digests.end() && manifest::hex(copy.digest) == expected->second) {
                read[i] = Read::Differs;
                base = file.size;
                credit(base);
                std::string stick = manifest::hex(hashing.sha256_file(path::join(stick_root, file.path), progress));
                if (stick == expected->second) {
                    read[i] =
                        copy.protection == platform::Hashing::Protection::Refused ? Read::Unprotected : Read::Same;
                    digests[i] = std::move(stick);
                }
            }
        } catch (const Error&) {
            // Unreadable: copied, which the copy and verify then face; an earlier copy counts as changed.
            if (stop.load())
                return;
        }
        credit(2 * file.size);
    };
    // Largest first from one end, smallest from the other: the large files' reading and the small ones' opening
    // go on side by side.
    std::vector<std::size_t> order(count);
    for (std::size_t i = 0; i < count; ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return linking.linked[a].size > linking.linked[b].size; });
    const bool went_on = on_workers(
        count, [&](std::size_t at) { hash_one(order[at]); },
        [&] {
            if (!answer(total == 0 ? 100 : static_cast<unsigned>(std::min(done.load(), total) * 100 / total)))
                stop.store(true);
            return !stop.load();
        },
        Take::FromBothEnds);
    // The window shows the end too, however soon the workers got there.
    if (!went_on || stop.load() || !answer(100))
        return false;
    std::vector<Linking::File> linked;
    for (std::size_t i = 0; i < count; ++i) {
        Linking::File& file = linking.linked[i];
        if (read[i] == Read::Same) {
            linking.digests.emplace(manifest::path_of(file.path), std::move(digests[i]));
            linked.push_back(std::move(file));
        } else {
            if (read[i] == Read::EarlierChanged)
                ++linking.earlier_changed;
            linking.copied.push_back(std::move(file));
        }
    }
    linking.linked = std::move(linked);
    return true;
}

std::optional<Reason> make_links(platform::System& system, Linking& linking, const Destination& destination,
                                 const Between& between) {
    platform::Files& files = *system.files;
    const std::string folder = destination.path();
    try {
        for (const std::string& below : linking.folder_paths)
            files.make_folder(path::join(folder, below));
    } catch (const Error&) {
        return Reason{.why = Why::NoFolder, .path = folder, .drive = destination.drive};
    }
    // On a few workers: Windows (and Wine the more) takes the file system's calls side by side.
    std::vector<char> shared(linking.linked.size(), 0);
    const bool went_on = on_workers(
        linking.linked.size(),
        [&](std::size_t i) {
            shared[i] = files.make_hard_link(path::join(linking.earlier_path, linking.linked[i].path),
                                             path::join(folder, linking.linked[i].path));
        },
        between);
    if (!went_on)
        return Reason{.why = Why::NotChecked, .drive = destination.drive};
    std::vector<Linking::File> linked;
    linked.reserve(linking.linked.size());
    for (std::size_t i = 0; i < shared.size(); ++i) {
        Linking::File& file = linking.linked[i];
        if (shared[i]) {
            linked.push_back(std::move(file));
        } else {
            // Copied with the stick's own time and attributes, and hashed from the copy.
            linking.digests.erase(manifest::path_of(file.path));
            linking.copied.push_back(std::move(file));
        }
    }
    const bool all_linked = linked.size() == shared.size();
    linking.linked = std::move(linked);
    // Links that failed are copied instead: those must fit too.
    if (!all_linked)
        if (const std::uint64_t needed = Linking::bytes(linking.copied),
            free = system.drives->volume(destination.drive).free_bytes;
            needed > free)
            return Reason{.why = Why::NoSpace, .drive = destination.drive, .needed = needed, .free = free};
    return std::nullopt;
}

Walk as_linked(const Walk& walk, const Linking& linking) {
    Walk linked = walk;
    std::unordered_map<std::string_view, std::uint64_t> times;
    for (const Linking::File& file : linking.linked)
        times.emplace(file.path, file.earlier_modified);
    visit_nodes(linked.copied, [&times](const std::string& path, Node& node) {
        if (!node.entry.folder)
            if (const auto time = times.find(path); time != times.end())
                node.entry.modified = time->second;
        return true;
    });
    return linked;
}

std::optional<backup_record::Record::Linking> protect_copies(platform::Files& files,
                                                             const std::optional<Linking>& linking, const Walk& walk,
                                                             const Destination& destination, const Between& between) {
    std::vector<std::string> paths;
    if (linking)
        for (const Linking::File& file : linking->copied)
            paths.push_back(file.path);
    else
        for_each_file(walk.copied,
                      [&](const std::string& path, const platform::FolderEntry&) { paths.push_back(path); });
    const std::string folder = destination.path();
    std::atomic<std::uint64_t> protected_copies{0};
    if (!on_workers(
            paths.size(),
            [&](std::size_t i) {
                if (files.deny_writing(path::join(folder, paths[i])))
                    ++protected_copies;
            },
            between))
        return std::nullopt;
    const std::uint64_t linked = linking ? linking->linked.size() : 0;
    return backup_record::Record::Linking{linked, paths.size(), linked + protected_copies.load()};
}

bool copy_changed(platform::Shell& shell, std::uintptr_t owner, const Linking& linking, const FoundDrive& stick,
                  const Destination& destination) {
    if (linking.copied.empty())
        return true;
    const std::string stick_root = stick.root();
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
