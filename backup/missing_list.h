// The list of what did not arrive, which a backup that failed its check holds for the user: a text file in the
// backup folder, in the language of the run.
#pragma once
#include "core/language.h"
#include "platform/files.h"
#include <string>
#include <vector>

namespace vk::backup {

struct Missing {
    std::string path; // below the stick's root
    // Changed: same kind and size, but another last-write time than the walk found: the file was written
    // while it was copied, and the copy may hold some of each.
    enum class What { Missing, OtherKind, OtherSize, Changed } what = What::Missing;
};

// Writes the list of `missing` into the backup folder `folder`, headed by the stick's root, under a name that no
// entry of that root (`root_entries`) and nothing in the folder already has. A list that cannot be written is left
// out: the completion view says the backup failed all the same.
void write_missing_list(platform::Files& files, const std::vector<platform::FolderEntry>& root_entries,
                        const std::string& stick_root, const std::string& folder, const std::vector<Missing>& missing,
                        Language language);

} // namespace vk::backup
