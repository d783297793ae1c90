// SHA-256 from the system's own implementation: of a file as it lies on the disk, and of a short text.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace vk::platform {

// Every call stands alone, so worker threads may hash, several at once, while the interface thread uses the other
// services.
class Hashing {
  public:
    virtual ~Hashing() = default;
    // The 32 bytes of the digest of the file at `path` (a Windows-style path as Files takes it), read in
    // chunks of kChunk bytes. `progress`, when given, hears the bytes read so far after each chunk; when it
    // says false the read stops with vk::Error("stopped"). vk::Error when the file cannot be read (a folder,
    // a device or a pipe counts as unreadable).
    virtual std::string sha256_file(std::string_view path, const std::function<bool(std::uint64_t done)>& progress) = 0;
    // The same for a file that is to be shared between backups: read through a handle that first checks that the
    // file denies writing its data to everyone, under every name (as Files::deny_writing sets it), and sets that
    // where it is missing or the system cannot say, so that what is hashed is what stays shared.
    enum class Protection { Had, Set, Refused };
    struct Protected {
        std::string digest;
        Protection protection = Protection::Refused; // Refused: the digest is read all the same
    };
    virtual Protected sha256_protected_file(std::string_view path,
                                            const std::function<bool(std::uint64_t done)>& progress) = 0;
    // The 32 bytes of the digest of `bytes`, for small texts.
    virtual std::string sha256(std::string_view bytes) = 0;

    static constexpr std::size_t kChunk = 1u << 20;
};

} // namespace vk::platform
