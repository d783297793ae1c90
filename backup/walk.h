// Step 2 of a run: the stick walked once, every entry to copy with its kind, size and time, as a tree below
// the root; the checks before and after the copy and the record all work from it.
#pragma once
#include "platform/files.h"
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vk::backup {

struct Node {
    platform::FolderEntry entry;
    std::vector<Node> children; // a folder's content
};

// Called between folders so the window can answer; false ends the walk early.
using Between = std::function<bool()>;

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

// Walks `root` ("e:\") through Files::list_folder, leaving out what the backup never copies.
Walk walk_stick(platform::Files& files, const std::string& root, bool onto_stick, const Between& between);

} // namespace vk::backup
