// The check after the copy: every entry of the walk in the backup.
#include "backup/verify.h"
#include "backup/missing_list.h"
#include "backup/workers.h"
#include "core/backup_rules.h"
#include "core/error.h"
#include "core/path.h"
#include "core/text.h"
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_map>

namespace vk::backup {
namespace {

std::size_t folded_hash(std::string_view name) {
    std::size_t hash = 2166136261u; // FNV-1a
    for (const char c : name)
        hash = (hash ^ static_cast<unsigned char>(text::ascii_lower(c))) * 16777619u;
    return hash;
}

// A folder's listing, found by folded name in constant time: open addressing over indices, no allocation an
// entry. The first of two names that fold alike is the one found, as a case-sensitive file system may hold both.
class Listing {
  public:
    explicit Listing(std::vector<platform::FolderEntry> entries) : entries_(std::move(entries)) {
        std::size_t size = 8;
        while (size < 2 * entries_.size())
            size *= 2;
        slots_.assign(size, kEmpty);
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            std::size_t slot = folded_hash(entries_[i].name) & (size - 1);
            while (slots_[slot] != kEmpty && !text::same_ascii_nocase(entries_[slots_[slot]].name, entries_[i].name))
                slot = (slot + 1) & (size - 1);
            if (slots_[slot] == kEmpty)
                slots_[slot] = i;
        }
    }
    const platform::FolderEntry* find(std::string_view name) const {
        for (std::size_t slot = folded_hash(name) & (slots_.size() - 1); slots_[slot] != kEmpty;
             slot = (slot + 1) & (slots_.size() - 1))
            if (text::same_ascii_nocase(entries_[slots_[slot]].name, name))
                return &entries_[slots_[slot]];
        return nullptr;
    }

  private:
    static constexpr std::size_t kEmpty = SIZE_MAX;
    std::vector<platform::FolderEntry> entries_;
    std::vector<std::size_t> slots_;
};

void all_missing(const std::vector<Node>& nodes, std::string& relative, std::vector<Missing>& out) {
    for (const Node& node : nodes) {
        const RelativePath path(relative, node.entry.name);
        out.push_back({path.str(), Missing::What::Missing});
        all_missing(node.children, relative, out);
    }
}

// Every folder of the walk as the backup should hold it, listed beforehand on the workers: the file system lists
// folders side by side faster than one after another. A folder that cannot be listed has no listing.
class Listings {
  public:
    // False when `between` asked to stop.
    bool list(platform::Files& files, const std::vector<Node>& nodes, const std::string& backup_folder,
              const Between& between) {
        add(nodes, backup_folder);
        found_.resize(paths_.size());
        return on_workers(
            paths_.size(),
            [&](std::size_t i) {
                try {
                    found_[i].emplace(files.list_folder(paths_[i]));
                } catch (const Error&) {
                }
            },
            between);
    }
    const std::optional<Listing>& of(const std::string& folder) const { return found_[index_.at(folder)]; }

  private:
    void add(const std::vector<Node>& nodes, const std::string& folder) {
        index_.emplace(folder, paths_.size());
        paths_.push_back(folder);
        for (const Node& node : nodes)
            if (node.entry.folder)
                add(node.children, path::join(folder, node.entry.name));
    }
    std::vector<std::string> paths_;
    std::unordered_map<std::string, std::size_t> index_;
    std::vector<std::optional<Listing>> found_;
};

bool compare(const Listings& listings, const std::vector<Node>& nodes, const std::string& copy, std::string& relative,
             std::string_view file_system, const Between& between, Arrival& arrival) {
    if (between && !between()) {
        arrival.stopped = true;
        return false;
    }
    const std::optional<Listing>& found = listings.of(copy);
    if (!found) {
        all_missing(nodes, relative, arrival.missing);
        return true;
    }
    for (const Node& node : nodes) {
        const RelativePath path(relative, node.entry.name);
        const platform::FolderEntry* copied = found->find(node.entry.name);
        if (!copied) {
            arrival.missing.push_back({path.str(), Missing::What::Missing});
            all_missing(node.children, relative, arrival.missing);
        } else if (copied->folder != node.entry.folder) {
            arrival.missing.push_back({path.str(), Missing::What::OtherKind});
            all_missing(node.children, relative, arrival.missing);
        } else if (!node.entry.folder && copied->size != node.entry.size) {
            arrival.missing.push_back({path.str(), Missing::What::OtherSize});
        } else if (!node.entry.folder) {
            arrival.newest = std::max(arrival.newest, copied->modified);
            if (!backup_rules::same_time(node.entry.modified, copied->modified, file_system))
                arrival.missing.push_back({path.str(), Missing::What::Changed});
        } else if (!compare(listings, node.children, path::join(copy, node.entry.name), relative, file_system, between,
                            arrival)) {
            return false;
        }
    }
    return true;
}

} // namespace

Arrival check_arrival(platform::Files& files, const std::vector<Node>& copied, const std::string& backup_folder,
                      std::string_view file_system, const Between& between) {
    Arrival arrival;
    Listings listings;
    if (!listings.list(files, copied, backup_folder, between)) {
        arrival.stopped = true;
        return arrival;
    }
    std::string relative;
    compare(listings, copied, backup_folder, relative, file_system, between, arrival);
    return arrival;
}

Verdict verify_backup(platform::Files& files, const Walk& walk, const std::string& stick_root,
                      const std::string& folder, bool copy_succeeded, const Drive& drive, std::string_view file_system,
                      Language language, const Between& between) {
    const Arrival arrival = check_arrival(files, walk.copied, folder, file_system, between);
    if (arrival.stopped)
        return {Reason{.why = Why::NotChecked, .drive = drive}};
    if (!arrival.missing.empty()) {
        write_missing_list(files, walk.root, stick_root, folder, arrival.missing, language);
        // What did not arrive tells more than what changed on the way.
        const Missing* first = nullptr;
        std::size_t count = 0;
        for (const Missing& missing : arrival.missing)
            if (missing.what != Missing::What::Changed) {
                first = first ? first : &missing;
                ++count;
            }
        if (!first)
            return {Reason{.why = Why::Changed,
                           .path = path::join(stick_root, arrival.missing.front().path),
                           .drive = drive,
                           .count = arrival.missing.size()}};
        return {Reason{
            .why = Why::Incomplete, .path = path::join(stick_root, first->path), .drive = drive, .count = count}};
    }
    if (!copy_succeeded)
        return {Reason{.why = Why::CopyFailed, .drive = drive}};
    return {Reason{}, arrival.newest};
}

} // namespace vk::backup
