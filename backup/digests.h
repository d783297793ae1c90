// The files of a backup hashed on a few worker threads, for the manifest after a run and for an inspection later.
#pragma once
#include "platform/hash.h"
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vk::backup {

struct FileToHash {
    std::string path;       // as the file system takes it
    std::uint64_t size = 0; // as a listing found it: what the progress counts
};

struct Digests {
    std::vector<std::string> hex; // each file's digest, in the files' order; empty unless all were read
    bool stopped = false;         // a callback said stop: nothing is known
    std::string unreadable;       // set: the first file in order that could not be read
};

// Hashes `files` on up to four worker threads, half of them taking the largest file left, the others the smallest.
// `progress` hears the bytes hashed of all the files' sizes on the calling thread, about every 50 ms while the workers
// run; once it says false the workers stop within a chunk and it is not called again. A file that cannot be read stops
// the files after it; those before it are still hashed, so the one reported is the first, as a serial reading would
// find it.
Digests hash_files(platform::Hashing& hashing, const std::vector<FileToHash>& files,
                   const std::function<bool(std::uint64_t done, std::uint64_t total)>& progress);

} // namespace vk::backup
