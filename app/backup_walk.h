// The stick walked once for a backup: every entry to copy, its kind and size, as a tree below the root.
#pragma once
#include "platform/files.h"
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vk::app {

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

} // namespace vk::app
