// Files and folders: Windows-style paths (drive letters, "\" or "/"), relative ones against the working directory.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vk::platform {

struct Attributes {
    bool exists = false;
    bool folder = false;
    bool hidden = false;
    bool system = false;
    bool readonly = false;
};

struct FolderEntry {
    std::string name; // UTF-8, as the file system holds it (names outside the ANSI code page too)
    // The 8.3 alias where the volume keeps one for a name that is not 8.3 itself; empty otherwise, and in
    // listings that skip it. The backup's from-list depends on it for the stick's root, where a wildcard
    // search also sees it.
    std::string short_name;
    bool folder = false;
    std::uint64_t size = 0;
    // Last write, in 100-ns ticks since 1601-01-01 UTC (a FILETIME), as the file system keeps it.
    std::uint64_t modified = 0;
    // A junction, mount point or symbolic link: what it shows may live on another volume, or be shared.
    bool reparse = false;
    // The attributes a copy carries and a user sees. Some systems show a file that denies writing (deny_writing)
    // as read-only too.
    bool hidden = false, system = false, readonly = false;
};

class Files {
  public:
    virtual ~Files() = default;
    // Throws vk::Error when the entry cannot be probed (unreadable drive, bad path).
    virtual Attributes attributes(std::string_view path) = 0;
    virtual void make_folder(std::string_view path) = 0;
    // Sets the attributes to hidden alone (read-only, archive and the rest cleared).
    virtual void set_hidden_only(std::string_view path) = 0;
    // Whole file as text, converted from the ANSI code page to UTF-8. A file of more than `limit` bytes counts
    // as unreadable (vk::Error), so no input can exhaust memory.
    virtual std::string read_text(std::string_view path, std::size_t limit) = 0;
    // A file that write_unicode_text wrote: UTF-8 behind a byte order mark, returned without the mark; a
    // file without it is read as ANSI text. The same limit as read_text.
    virtual std::string read_unicode_text(std::string_view path, std::size_t limit) = 0;
    // The file's bytes as they are, for texts that are UTF-8 without a mark (a manifest); the same limit.
    virtual std::string read_bytes(std::string_view path, std::size_t limit) = 0;
    // Creates or replaces the file with the bytes as they are.
    virtual void write_bytes(std::string_view path, std::string_view bytes) = 0;
    // Creates or replaces the file with the UTF-8 text converted to the ANSI code page.
    virtual void write_text(std::string_view path, std::string_view text) = 0;
    // Creates or replaces the file with the UTF-8 text as it is, behind a byte order mark: for lists of
    // names that the ANSI code page cannot hold.
    virtual void write_unicode_text(std::string_view path, std::string_view text) = 0;
    // Every entry of a folder, hidden and system ones too, however long its path; vk::Error when it
    // cannot be read. Short names only when taken: they cost the file system a lookup an entry.
    enum class ShortNames { Skip, Take };
    virtual std::vector<FolderEntry> list_folder(std::string_view path, ShortNames short_names) = 0;
    std::vector<FolderEntry> list_folder(std::string_view path) { return list_folder(path, ShortNames::Skip); }
    // A further name `new_path` for the file `existing`, on its volume: both names then show one file. False,
    // with nothing made, when it cannot be had for any reason (FAT or exFAT, a file at its most links, another
    // volume); whether a volume takes links is known only by trying.
    virtual bool make_hard_link(std::string_view existing, std::string_view new_path) = 0;
    // Denies writing the file's data to everyone, under every name it has, while it can still be renamed and
    // deleted; false when that could not be set.
    virtual bool deny_writing(std::string_view path) = 0;
    // Undoes that and the read-only mark: the file can be written again under its own rights; false when it could
    // not be made so.
    virtual bool allow_writing(std::string_view path) = 0;
    // The folder that holds the program's executable, without a trailing separator unless it is a root.
    virtual std::string program_folder() = 0;
};

} // namespace vk::platform
