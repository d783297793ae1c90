// The checks before and after the copy, over one walk of the stick.
#include "app/backup_check.h"
#include "core/backup_rules.h"
#include "core/error.h"
#include "core/path.h"
#include "core/text.h"
#include <algorithm>
#include <cstdint>
#include <string_view>

namespace vk::app {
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

// The path of an entry below the stick's root, joined as path::join does but in one buffer that each level
// extends and cuts back, rather than a new string an entry.
class RelativePath {
  public:
    explicit RelativePath(std::string& buffer, std::string_view name) : buffer_(buffer), size_(buffer.size()) {
        if (!buffer_.empty())
            buffer_ += '\\';
        buffer_ += name;
    }
    ~RelativePath() { buffer_.resize(size_); }
    RelativePath(const RelativePath&) = delete;
    RelativePath& operator=(const RelativePath&) = delete;
    const std::string& str() const { return buffer_; }

  private:
    std::string& buffer_;
    std::size_t size_;
};

struct Before {
    const std::string& stick_root;
    const std::string& backup_folder;
    const std::string& drive;
    const platform::Volume& target;
    std::uint64_t needed = 0;
    std::optional<Reason> path_reason{};
    std::optional<Reason> fat_reason{};
    std::string relative{};

    void visit(const std::vector<Node>& nodes) {
        for (const Node& node : nodes) {
            const RelativePath path(relative, node.entry.name);
            if (!path_reason && !backup_rules::path_fits(backup_rules::backup_path_length(backup_folder, path.str()),
                                                         node.entry.folder))
                path_reason =
                    Reason{.why = Why::PathTooLong, .path = path::join(stick_root, path.str()), .drive = drive};
            if (!fat_reason && !node.entry.folder && backup_rules::too_big_for(target.file_system, node.entry.size))
                fat_reason =
                    Reason{.why = Why::TooBigForFat, .path = path::join(stick_root, path.str()), .drive = drive};
            needed += node.entry.size;
            visit(node.children);
        }
    }
};

void all_missing(const std::vector<Node>& nodes, std::string& relative, std::vector<Missing>& out) {
    for (const Node& node : nodes) {
        const RelativePath path(relative, node.entry.name);
        out.push_back({path.str(), Missing::What::Missing});
        all_missing(node.children, relative, out);
    }
}

bool compare(platform::Files& files, const std::vector<Node>& nodes, const std::string& copy, std::string& relative,
             std::string_view file_system, const Between& between, Arrival& arrival) {
    if (between && !between()) {
        arrival.stopped = true;
        return false;
    }
    std::optional<Listing> found;
    try {
        found.emplace(files.list_folder(copy));
    } catch (const Error&) {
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
        } else if (!compare(files, node.children, path::join(copy, node.entry.name), relative, file_system, between,
                            arrival)) {
            return false;
        }
    }
    return true;
}

} // namespace

std::optional<Reason> check_before_copy(const std::vector<Node>& copied, const std::string& stick_root,
                                        const std::string& backup_folder, const std::string& target_drive,
                                        const platform::Volume& target) {
    if (!target.ready)
        return Reason{.why = Why::NotReady, .drive = target_drive};
    Before before{stick_root, backup_folder, target_drive, target};
    before.visit(copied);
    if (before.path_reason)
        return before.path_reason;
    if (before.fat_reason)
        return before.fat_reason;
    if (!backup_rules::fits_free_space(before.needed, target.free_bytes))
        return Reason{.why = Why::NoSpace, .drive = target_drive, .needed = before.needed, .free = target.free_bytes};
    return std::nullopt;
}

Arrival check_arrival(platform::Files& files, const std::vector<Node>& copied, const std::string& backup_folder,
                      std::string_view file_system, const Between& between) {
    Arrival arrival;
    std::string relative;
    compare(files, copied, backup_folder, relative, file_system, between, arrival);
    return arrival;
}

} // namespace vk::app
