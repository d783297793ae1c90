// Files on the mapped drives as the suite prepares and checks them: whole trees with names, bytes and attributes.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>
#include <windows.h>

namespace vk::e2e {

struct Entry {
    bool folder = false;
    DWORD attributes = 0; // hidden, system and read-only only: what a copy must keep
    std::string bytes;
    bool operator==(const Entry&) const = default;
};

// Relative path ("a\b.txt") -> entry, for everything below a folder.
using Tree = std::map<std::wstring, Entry>;

Tree snapshot(const std::wstring& folder);
// The entries of `tree` outside the folder `top` (a name relative to the tree's root).
Tree outside(const Tree& tree, const std::wstring& top);
enum class Folders { KeepAttributes, AnyAttributes };
// Readable differences, as few as make the fault plain.
std::vector<std::string> differences(const Tree& expected, const Tree& actual,
                                     Folders folders = Folders::KeepAttributes, std::size_t most = 15);

// Everything below a folder goes, whatever its attributes; the folder stays.
void wipe(const std::wstring& folder);
void make_folder(const std::wstring& path, DWORD attributes = 0);
// Everything below `from` into the existing folder `to`, as an unpacked download lies: files and folders.
void copy_tree(const std::wstring& from, const std::wstring& to);
void write_file(const std::wstring& path, const std::string& bytes, DWORD attributes = 0);
std::string read_file(const std::wstring& path);
bool exists(const std::wstring& path);
// The file written anew with the bytes given, of its old size, and its last-write time put back as it was.
void rewrite_keeping_time(const std::wstring& path, const std::string& bytes);

// A file's identity on its volume and its number of names.
struct Identity {
    DWORD volume = 0, high = 0, low = 0, links = 0;
    bool same_file(const Identity& o) const { return volume == o.volume && high == o.high && low == o.low; }
};
std::optional<Identity> identity_of(const std::wstring& path);
// The names of the entries of a folder, as the file system spells them.
std::vector<std::wstring> names_in(const std::wstring& folder);

// The stamp a backup of today carries: yyyy-mm-dd.
std::wstring date_stamp(const SYSTEMTIME& day);
std::wstring today_stamp();

// The sections of an INI file in file order, each with its key=value lines in order.
using IniFile = std::vector<std::pair<std::string, std::vector<std::string>>>;
IniFile parse_ini(const std::string& bytes);
// The values of a backup record by key, as a person reads them; empty when it is not one.
std::map<std::string, std::string> record_at(const std::wstring& path);

} // namespace vk::e2e
