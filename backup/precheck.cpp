// The check before the copy, over the walk of the stick.
#include "backup/precheck.h"
#include "core/backup_rules.h"
#include "core/path.h"
#include <algorithm>

namespace vk::backup {
namespace {

// One pass over the walked nodes sums the bytes and remembers the first entry that breaks each
// rule. The refusals are then judged in a fixed order: an overlong path, a file too big for FAT,
// the free space. The struct holds references, so what it is built from must outlive it.
struct Before {
    const std::string& from;
    const std::string& into;
    const FoundDrive& target;
    std::uint64_t needed = 0;
    std::optional<Reason> path_reason{};
    std::optional<Reason> fat_reason{};

    bool visit(const std::string& path, const Node& node) {
        if (!path_reason && !backup_rules::path_fits(backup_rules::backup_path_length(into, path), node.entry.folder))
            path_reason = Reason{.why = Why::PathTooLong, .path = path::join(from, path), .drive = target.drive};
        if (!fat_reason && !node.entry.folder && backup_rules::too_big_for(target.volume.file_system, node.entry.size))
            fat_reason = Reason{.why = Why::TooBigForFat, .path = path::join(from, path), .drive = target.drive};
        needed += node.entry.size;
        // A finding does not end the walk, so the total still covers what follows it.
        return true;
    }
};

} // namespace

std::optional<Reason> precheck(const std::vector<Node>& copied, const std::string& from, const std::string& into,
                               const FoundDrive& target, std::uint64_t shared) {
    const platform::Volume& volume = target.volume;
    // Judged first, as the file system and free bytes of the volume are used below.
    if (!volume.ready)
        return Reason{.why = Why::NotReady, .drive = target.drive};
    Before before{from, into, target};
    visit_nodes(copied, [&before](const std::string& path, const Node& node) { return before.visit(path, node); });
    // Capped because the total is unsigned: 100 needed with 150 shared gives 0 instead of wrapping
    // round.
    before.needed -= std::min(shared, before.needed);
    if (before.path_reason)
        return before.path_reason;
    if (before.fat_reason)
        return before.fat_reason;
    if (!backup_rules::fits_free_space(before.needed, volume.free_bytes))
        return Reason{.why = Why::NoSpace, .drive = target.drive, .needed = before.needed, .free = volume.free_bytes};
    return std::nullopt;
}

} // namespace vk::backup
