// The one walker of a folder tree: the stick walked once for a run (every entry to copy with its kind, size and
// time, as a tree below the root, which precheck, verify and the record work from), a backup walked again against
// its record or its manifest, and the backup's folders listed after the copy as the walk says they should be. And
// the one visit of such a tree.
#pragma once
#include "backup/workers.h"
#include "platform/files.h"
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vk::backup {

struct Node {
    platform::FolderEntry entry;
    std::vector<Node> children; // a folder's content
};

struct Walk {
    std::vector<platform::FolderEntry> root; // every root entry, those left out too
    std::vector<Node> copied;                // the root entries to copy, with what lies below them
    std::string unreadable;                  // set: this folder could not be listed, the walk is not whole
    bool stopped = false;                    // ended early by `between`
};

// The path of an entry below the stick's root, joined as path::join does but in one buffer that each level
// extends and cuts back, rather than a new string an entry.
class RelativePath {
  public:
    RelativePath(std::string& buffer, std::string_view name) : buffer_(buffer), size_(buffer.size()) {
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

namespace detail {
template <typename Nodes, typename Visit> void visit_below(Nodes& nodes, std::string& relative, Visit& visit) {
    for (auto& node : nodes) {
        const RelativePath path(relative, node.entry.name);
        if (visit(path.str(), node) && node.entry.folder)
            visit_below(node.children, relative, visit);
    }
}
} // namespace detail

// Calls `visit(path, node)` for every node below `nodes` in the walk's order, each folder before what it holds,
// with its path below them ("a\\b.txt"); what a folder holds is visited when `visit` returns true. The nodes may be
// changed through it when they are not const.
template <typename Nodes, typename Visit> void visit_nodes(Nodes& nodes, Visit&& visit) {
    std::string relative;
    detail::visit_below(nodes, relative, visit);
}

// Calls `visit` for every file below `nodes` with its path below the walk's root ("a\\b.txt"), in the walk's order.
void for_each_file(const std::vector<Node>& nodes,
                   const std::function<void(const std::string& path, const platform::FolderEntry& file)>& visit);

// What a walk holds below the entries given: the numbers a backup's record keeps.
struct Tally {
    std::uint64_t files = 0, folders = 0, bytes = 0;
};
Tally tally(const std::vector<Node>& nodes);

// The path below the walk's root ("a\\b") of the first name that folds to the same name as one before it in
// its folder, as a file system that ignores case sees them; empty when there is none.
std::string case_twin(const std::vector<Node>& nodes);

// Walks `root` ("e:\") through Files::list_folder, leaving out what the backup never copies. Every folder is walked
// into, a junction's too, as the shell's copy follows it.
Walk walk_stick(platform::Files& files, const std::string& root, bool onto_stick, const Between& between);

// A folder tree on disk as walk_tree found it.
struct Tree {
    std::vector<Node> nodes; // what the folder holds
    std::string unreadable;  // set: this folder could not be listed, the walk ended there
};

// Lists `folder_path` and every folder below it, depth first in the order of each listing. A junction, mount point or
// link is not walked into: what it shows is not the folder's, so it stands as an entry without content.
Tree walk_tree(platform::Files& files, const std::string& folder_path);

// The folders of `expected` (a walk of what the folder at `folder_path` should hold) as they are found there: each
// listed once, all of them beforehand and side by side on the workers, as the file system lists folders faster so
// than one after another. The node returned stands for the folder, holding what its listing found; a folder found
// under the name of one of `expected`'s (as a file system that ignores case finds it) holds what its own listing
// found; one whose listing failed holds nothing, as if empty. Nothing when `between` asked to stop.
std::optional<Node> walk_as_expected(platform::Files& files, const std::string& folder_path,
                                     const std::vector<Node>& expected, const Between& between);

// The nodes of one folder, found by a name as a file system that ignores case finds it, in constant time: open
// addressing over indices, no allocation an entry. The first of two names that fold alike is the one found, as a
// case-sensitive file system may hold both.
class FoldedNames {
  public:
    static constexpr std::size_t kNone = SIZE_MAX;
    explicit FoldedNames(const std::vector<Node>& nodes);
    // The index of the node of that name in the nodes given, or kNone.
    std::size_t find(std::string_view name) const;

  private:
    const std::vector<Node>& nodes_;
    std::vector<std::size_t> slots_;
};

} // namespace vk::backup
