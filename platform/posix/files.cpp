// Files and folders on the Linux folders that stand in for drives.
#include "core/error.h"
#include "platform/posix/dosattr.h"
#include "platform/posix/handles.h"
#include "platform/posix/rawfile.h"
#include "platform/posix/services.h"
#include "platform/posix/winpath.h"
#include <cerrno>
#include <cstdint>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace vk::platform::posix {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

[[noreturn]] void fail(const std::string& what, const std::string& native) {
    throw Error(what + " " + native + ": " + std::generic_category().message(errno));
}

// 100-ns ticks since 1601-01-01 UTC; 0 for a time before then.
std::uint64_t filetime_of(const struct timespec& time) {
    constexpr std::int64_t kSecondsFrom1601To1970 = 11644473600;
    if (time.tv_sec < -kSecondsFrom1601To1970)
        return 0;
    return static_cast<std::uint64_t>(time.tv_sec + kSecondsFrom1601To1970) * 10000000u +
           static_cast<std::uint64_t>(time.tv_nsec) / 100u;
}

} // namespace

Attributes PosixFiles::attributes(std::string_view path) {
    const std::string native = paths_.resolve(path);
    struct stat st {};
    if (::stat(native.c_str(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return {};
        fail("cannot probe", native);
    }
    const std::uint32_t bits = read_dos_bits(native);
    Attributes attributes;
    attributes.exists = true;
    attributes.folder = S_ISDIR(st.st_mode);
    attributes.hidden = (bits & kAttrHidden) != 0;
    attributes.system = (bits & kAttrSystem) != 0;
    attributes.readonly = (bits & kAttrReadonly) != 0 || (st.st_mode & S_IWUSR) == 0;
    return attributes;
}

void PosixFiles::make_folder(std::string_view path) {
    const std::string native = paths_.resolve(path);
    if (::mkdir(native.c_str(), 0777) != 0)
        fail("cannot make the folder", native);
}

void PosixFiles::set_hidden_only(std::string_view path) {
    const std::string native = paths_.resolve(path);
    struct stat st {};
    if (::stat(native.c_str(), &st) != 0)
        fail("cannot probe", native);
    write_dos_bits(native, kAttrHidden);
    // Read-only lives in the permission bits too; hidden alone means writable.
    if ((st.st_mode & S_IWUSR) == 0 && ::chmod(native.c_str(), (st.st_mode & 07777) | S_IWUSR) != 0)
        fail("cannot change the permissions of", native);
}

std::string PosixFiles::read_text(std::string_view path, std::size_t limit) {
    return code_page_.from_ansi(posix::read_bytes(paths_.resolve(path), limit));
}

std::string PosixFiles::read_unicode_text(std::string_view path, std::size_t limit) {
    const std::string bytes = posix::read_bytes(paths_.resolve(path), limit);
    if (bytes.starts_with(kByteOrderMark))
        return CodePage(kCodePageUtf8).from_ansi(std::string_view(bytes).substr(kByteOrderMark.size()));
    return code_page_.from_ansi(bytes);
}

void PosixFiles::write_text(std::string_view path, std::string_view text) {
    posix::write_bytes(paths_.resolve(path), code_page_.to_ansi(text));
}

std::string PosixFiles::read_bytes(std::string_view path, std::size_t limit) {
    return posix::read_bytes(paths_.resolve(path), limit);
}

void PosixFiles::write_bytes(std::string_view path, std::string_view bytes) {
    posix::write_bytes(paths_.resolve(path), bytes);
}

void PosixFiles::write_unicode_text(std::string_view path, std::string_view text) {
    posix::write_bytes(paths_.resolve(path), std::string(kByteOrderMark) + std::string(text));
}

bool PosixFiles::make_hard_link(std::string_view existing, std::string_view new_path) {
    try {
        return ::link(paths_.resolve(existing).c_str(), paths_.resolve(new_path).c_str()) == 0;
    } catch (const Error&) {
        return false;
    }
}

// The permission bits are what every name of the file shares; the folder's own bits still allow the delete.
bool PosixFiles::deny_writing(std::string_view path) {
    try {
        const std::string native = paths_.resolve(path);
        struct stat st {};
        return ::stat(native.c_str(), &st) == 0 && ::chmod(native.c_str(), st.st_mode & 07555) == 0;
    } catch (const Error&) {
        return false;
    }
}

// The owner's write bit back, and the DOS read-only bit off where a Windows program left it.
bool PosixFiles::allow_writing(std::string_view path) {
    try {
        const std::string native = paths_.resolve(path);
        struct stat st {};
        if (::stat(native.c_str(), &st) != 0 || ::chmod(native.c_str(), (st.st_mode & 07777) | S_IWUSR) != 0)
            return false;
        if (const std::uint32_t bits = read_dos_bits(native); bits & kAttrReadonly)
            write_dos_bits(native, bits & ~kAttrReadonly);
        return true;
    } catch (const Error&) {
        return false;
    }
}

// No file system here keeps 8.3 aliases. A symbolic link stands for a junction or a symbolic link, and a folder
// on another file system than the one listed for a mount point: both are reparse points on Windows.
std::vector<FolderEntry> PosixFiles::list_folder(std::string_view path, ShortNames) {
    const std::string native = paths_.resolve(path);
    const Dir dir(::opendir(native.c_str()));
    if (!dir)
        fail("cannot list", native);
    struct stat here {};
    if (::fstat(::dirfd(dir.get()), &here) != 0)
        fail("cannot probe", native);
    std::vector<FolderEntry> entries;
    for (;;) {
        errno = 0;
        const dirent* e = ::readdir(dir.get());
        if (!e) {
            if (errno != 0)
                fail("cannot list", native);
            break;
        }
        const std::string name = e->d_name;
        if (name == "." || name == "..")
            continue;
        struct stat link {
        }, st{};
        if (::fstatat(::dirfd(dir.get()), name.c_str(), &link, AT_SYMLINK_NOFOLLOW) != 0)
            continue; // gone since it was listed
        if (!S_ISLNK(link.st_mode))
            st = link;
        else if (::fstatat(::dirfd(dir.get()), name.c_str(), &st, 0) != 0)
            continue; // a dangling link is nothing the shell could copy either
        FolderEntry entry;
        entry.name = name;
        entry.folder = S_ISDIR(st.st_mode);
        entry.reparse = S_ISLNK(link.st_mode) || (entry.folder && st.st_dev != here.st_dev);
        entry.size = entry.folder ? 0 : static_cast<std::uint64_t>(st.st_size);
        entry.modified = filetime_of(st.st_mtim);
        // As attributes() reads them: the DOS bits where a Windows program left them, read-only from the mode too.
        const std::uint32_t bits = read_dos_bits(join(native, name));
        entry.hidden = (bits & kAttrHidden) != 0;
        entry.system = (bits & kAttrSystem) != 0;
        entry.readonly = (bits & kAttrReadonly) != 0 || (st.st_mode & S_IWUSR) == 0;
        entries.push_back(std::move(entry));
    }
    return entries;
}

} // namespace vk::platform::posix
