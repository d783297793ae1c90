// Files and folders through the ANSI file functions; every file is closed before the call returns.
#include "core/error.h"
#include "core/utf8.h"
#include "platform/win32/ansi.h"
#include "platform/win32/handles.h"
#include "platform/win32/protection.h"
#include "platform/win32/quiet_errors.h"
#include "platform/win32/services.h"
#include <aclapi.h>
#include <algorithm>
#include <sddl.h>
#include <windows.h>

namespace vk::platform::win32 {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

[[noreturn]] void fail(std::string_view what, std::string_view path) {
    throw Error(std::string(what) + " \"" + std::string(path) + "\" (error " + std::to_string(GetLastError()) + ")");
}

} // namespace

Attributes Win32Files::attributes(std::string_view path) {
    const QuietErrors quiet;
    const DWORD bits = GetFileAttributesA(to_ansi(path).c_str());
    if (bits == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
            return {};
        fail("cannot probe", path);
    }
    Attributes result;
    result.exists = true;
    result.folder = (bits & FILE_ATTRIBUTE_DIRECTORY) != 0;
    result.hidden = (bits & FILE_ATTRIBUTE_HIDDEN) != 0;
    result.system = (bits & FILE_ATTRIBUTE_SYSTEM) != 0;
    result.readonly = (bits & FILE_ATTRIBUTE_READONLY) != 0;
    return result;
}

void Win32Files::make_folder(std::string_view path) {
    const QuietErrors quiet;
    if (!CreateDirectoryA(to_ansi(path).c_str(), nullptr))
        fail("cannot make folder", path);
}

void Win32Files::set_hidden_only(std::string_view path) {
    const QuietErrors quiet;
    if (!SetFileAttributesA(to_ansi(path).c_str(), FILE_ATTRIBUTE_HIDDEN))
        fail("cannot set attributes of", path);
}

std::string Win32Files::read_bytes(std::string_view path, std::size_t limit) {
    const QuietErrors quiet;
    const FileHandle file(CreateFileA(to_ansi(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        fail("cannot open", path);
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.get(), &size))
        fail("cannot measure", path);
    if (static_cast<ULONGLONG>(size.QuadPart) > limit)
        throw Error("too large to read: \"" + std::string(path) + "\"");
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(size.QuadPart));
    char chunk[4096];
    for (;;) {
        // One byte past the limit tells a file that grew since it was measured.
        const std::size_t room = limit - bytes.size();
        const DWORD want = room < sizeof chunk ? static_cast<DWORD>(room + 1) : DWORD{sizeof chunk};
        DWORD got = 0;
        if (!ReadFile(file.get(), chunk, want, &got, nullptr))
            fail("cannot read", path);
        if (got == 0)
            break;
        if (got > room)
            throw Error("too large to read: \"" + std::string(path) + "\"");
        bytes.append(chunk, got);
    }
    return bytes;
}

std::string Win32Files::read_text(std::string_view path, std::size_t limit) {
    return from_ansi(read_bytes(path, limit));
}

std::string Win32Files::read_unicode_text(std::string_view path, std::size_t limit) {
    const std::string bytes = read_bytes(path, limit);
    if (bytes.starts_with(kByteOrderMark)) // through UTF-16 and back: a malformed byte becomes U+FFFD
        return from_wide(to_wide(std::string_view(bytes).substr(kByteOrderMark.size())));
    return from_ansi(bytes);
}

void Win32Files::write_text(std::string_view path, std::string_view text) {
    write_bytes(path, to_ansi(text));
}

void Win32Files::write_unicode_text(std::string_view path, std::string_view text) {
    write_bytes(path, std::string(kByteOrderMark) + std::string(text));
}

void Win32Files::write_bytes(std::string_view path, std::string_view bytes) {
    const QuietErrors quiet;
    const std::string name = to_ansi(path);
    // Replacing a hidden or system file fails unless the new file keeps those attributes.
    DWORD keep = FILE_ATTRIBUTE_NORMAL;
    const DWORD old = GetFileAttributesA(name.c_str());
    if (old != INVALID_FILE_ATTRIBUTES && (old & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
        (old & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) != 0)
        keep = old & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
    const FileHandle file(CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, keep, nullptr));
    if (!file)
        fail("cannot create", path);
    std::size_t done = 0;
    while (done < bytes.size()) {
        DWORD wrote = 0;
        const DWORD part = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 20));
        if (!WriteFile(file.get(), bytes.data() + done, part, &wrote, nullptr) || wrote == 0)
            fail("cannot write", path);
        done += wrote;
    }
}

bool Win32Files::make_hard_link(std::string_view existing, std::string_view new_path) {
    const QuietErrors quiet;
    const std::wstring from = long_path(existing);
    const std::wstring to = long_path(new_path);
    return !from.empty() && !to.empty() && CreateHardLinkW(to.c_str(), from.c_str(), nullptr) != FALSE;
}

// One explicit entry in front of those the file has, inherited ones kept: no writing of the data, by anyone.
// Deleting and renaming need other rights, which stay as they were. Read and written through one handle: the
// named calls open the file once each, which under Wine costs as much as the change itself.
bool Win32Files::deny_writing(std::string_view path) {
    const QuietErrors quiet;
    const std::wstring name = long_path(path);
    if (name.empty())
        return false;
    const FileHandle file(CreateFileW(name.c_str(), READ_CONTROL | WRITE_DAC,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        return false;
    return win32::deny_writing(file.get());
}

bool Win32Files::allow_writing(std::string_view path) {
    const QuietErrors quiet;
    const std::wstring name = long_path(path);
    if (name.empty())
        return false;
    {
        const FileHandle file(CreateFileW(name.c_str(), READ_CONTROL | WRITE_DAC,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file || !win32::allow_writing(file.get()))
            return false;
    }
    const DWORD attributes = GetFileAttributesW(name.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES &&
           ((attributes & FILE_ATTRIBUTE_READONLY) == 0 ||
            SetFileAttributesW(name.c_str(), attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY)));
}

std::string Win32Files::program_folder() {
    std::string buffer(MAX_PATH, '\0');
    for (;;) {
        const DWORD size = static_cast<DWORD>(buffer.size());
        const DWORD got = GetModuleFileNameA(nullptr, buffer.data(), size);
        if (got == 0)
            fail("cannot find the program file", "");
        if (got < size) {
            buffer.resize(got);
            break;
        }
        buffer.resize(buffer.size() * 2);
    }
    // Cut in UTF-8, where a backslash can never be the trail byte of a double-byte character.
    std::string folder = from_ansi(buffer);
    const auto slash = folder.find_last_of("\\/");
    if (slash == std::string::npos)
        return folder;
    folder.resize(slash);
    if (folder.size() == 2 && folder[1] == ':')
        folder += '\\';
    return folder;
}

// Through the wide functions with the long-path prefix: a check of what the shell copied must see every
// name and every depth, not only what the ANSI code page and MAX_PATH can hold.
std::vector<FolderEntry> Win32Files::list_folder(std::string_view path, ShortNames short_names) {
    const QuietErrors quiet;
    std::wstring full = long_path(path);
    if (full.empty())
        fail("cannot resolve", path);
    if (full.back() != L'\\')
        full += L'\\';

    // Fetched in large batches, and without the short names unless asked for: looking up an alias costs the file
    // system a search an entry, and the basic level leaves cAlternateFileName empty. A system that refuses
    // either (before Windows 7) gets the plain search, aliases and all.
    const std::wstring pattern = full + L"*";
    WIN32_FIND_DATAW found;
    FindHandle search(FindFirstFileExW(pattern.c_str(),
                                       short_names == ShortNames::Take ? FindExInfoStandard : FindExInfoBasic, &found,
                                       FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH));
    if (!search && GetLastError() == ERROR_INVALID_PARAMETER)
        search.reset(FindFirstFileExW(pattern.c_str(), FindExInfoStandard, &found, FindExSearchNameMatch, nullptr, 0));
    if (!search) {
        if (GetLastError() == ERROR_FILE_NOT_FOUND)
            return {};
        fail("cannot list", path);
    }
    std::vector<FolderEntry> entries;
    entries.reserve(64); // past the first few regrowths that a folder of a few dozen entries would make
    // A name is at most MAX_PATH UTF-16 units, three UTF-8 bytes each: one conversion an entry into this buffer,
    // and one copy of exactly its size into the entry.
    std::string name;
    name.reserve(3 * MAX_PATH);
    do {
        const std::wstring_view wide = found.cFileName;
        if (wide == L"." || wide == L"..")
            continue;
        name.clear();
        utf8::append_utf16(name, wide);
        FolderEntry& entry = entries.emplace_back();
        entry.name.assign(name);
        entry.folder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        entry.reparse = (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
        entry.hidden = (found.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN) != 0;
        entry.system = (found.dwFileAttributes & FILE_ATTRIBUTE_SYSTEM) != 0;
        entry.readonly = (found.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
        entry.size = (static_cast<std::uint64_t>(found.nFileSizeHigh) << 32) | found.nFileSizeLow;
        entry.modified = (static_cast<std::uint64_t>(found.ftLastWriteTime.dwHighDateTime) << 32) |
                         found.ftLastWriteTime.dwLowDateTime;
        if (short_names == ShortNames::Take) {
            const std::wstring_view alias = found.cAlternateFileName;
            if (!alias.empty())
                entry.short_name = from_wide(found.cAlternateFileName);
        }
    } while (FindNextFileW(search.get(), &found));
    const DWORD error = GetLastError();
    if (error != ERROR_NO_MORE_FILES)
        fail("cannot list", path);
    return entries;
}

} // namespace vk::platform::win32
