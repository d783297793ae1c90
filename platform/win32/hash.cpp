// SHA-256 through the system's CNG primitives (bcrypt, loaded on first use), on files opened through the wide
// functions.
#include "core/error.h"
#include "platform/win32/ansi.h"
#include "platform/win32/cng.h"
#include "platform/win32/handles.h"
#include "platform/win32/protection.h"
#include "platform/win32/quiet_errors.h"
#include "platform/win32/services.h"
#include <algorithm>
#include <memory>
#include <windows.h>

namespace vk::platform::win32 {
namespace {

[[noreturn]] void fail(std::string_view what, std::string_view path) {
    throw Error(std::string(what) + " \"" + std::string(path) + "\" (error " + std::to_string(GetLastError()) + ")");
}

// `path` made full by the system (separators, "." and ".." resolved, relative ones against the working
// directory), then behind the long-path prefix, which turns off both the MAX_PATH limit and that rewriting;
// "\\server\share" as "\\?\UNC\server\share". A device path ("\\.\nul") stays as it is, for the caller to refuse.
std::wstring prefixed_full_path(std::string_view path) {
    const std::wstring given = to_wide(path);
    const DWORD need = GetFullPathNameW(given.c_str(), 0, nullptr, nullptr);
    std::wstring full(need, L'\0');
    const DWORD got = need ? GetFullPathNameW(given.c_str(), need, full.data(), nullptr) : 0;
    if (got == 0 || got >= need)
        fail("cannot resolve", path);
    full.resize(got);
    if (full.rfind(L"\\\\?\\", 0) == 0 || full.rfind(L"\\\\.\\", 0) == 0)
        return full;
    if (full.rfind(L"\\\\", 0) == 0)
        return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}

[[noreturn]] void fail_status(std::string_view what, NTSTATUS status) {
    throw Error(std::string(what) + " (status " + std::to_string(status) + ")");
}

// The SHA-256 provider, opened once for the process: CNG lets threads share an algorithm handle, though not a
// hash object. It stays until the process ends.
BCRYPT_ALG_HANDLE sha256_provider() {
    static const BCRYPT_ALG_HANDLE provider = [] {
        BCRYPT_ALG_HANDLE algorithm = nullptr;
        const NTSTATUS status = cng().open_algorithm_provider(&algorithm, BCRYPT_SHA256_ALGORITHM, nullptr, 0);
        if (!BCRYPT_SUCCESS(status))
            fail_status("cannot open the SHA-256 provider", status);
        return algorithm;
    }();
    return provider;
}

struct HashTraits {
    using Handle = BCRYPT_HASH_HANDLE;
    static Handle none() { return nullptr; }
    static bool close(Handle h) { return BCRYPT_SUCCESS(cng().destroy_hash(h)); }
};

// One digest in progress, with a hash object of its own: those are not shared between threads. The system
// keeps the hash object's memory (from Windows 7 on).
class Sha256 {
  public:
    Sha256() {
        BCRYPT_HASH_HANDLE hash = nullptr;
        const NTSTATUS status = cng().create_hash(sha256_provider(), &hash, nullptr, 0, nullptr, 0, 0);
        if (!BCRYPT_SUCCESS(status))
            fail_status("cannot start a SHA-256 digest", status);
        hash_.reset(hash);
    }
    void add(const void* data, ULONG size) {
        const NTSTATUS status = cng().hash_data(hash_.get(), static_cast<PUCHAR>(const_cast<void*>(data)), size, 0);
        if (!BCRYPT_SUCCESS(status))
            fail_status("cannot compute a SHA-256 digest", status);
    }
    std::string finish() {
        UCHAR digest[32];
        const NTSTATUS status = cng().finish_hash(hash_.get(), digest, sizeof digest, 0);
        if (!BCRYPT_SUCCESS(status))
            fail_status("cannot compute a SHA-256 digest", status);
        return std::string(reinterpret_cast<const char*>(digest), sizeof digest);
    }

  private:
    Owned<HashTraits> hash_;
};

// The digest of what the open file holds from where it stands.
std::string digest_of(HANDLE file, std::string_view path, const std::function<bool(std::uint64_t)>& progress) {
    // A device or a pipe ("nul", "con", "\\.\pipe\...") opens as well: it reads as empty, waits for input or
    // never ends.
    if (GetFileType(file) != FILE_TYPE_DISK) {
        SetLastError(ERROR_INVALID_FUNCTION);
        fail("cannot read", path);
    }
    Sha256 digest;
    // One buffer a thread for all its files: a fresh megabyte for each small file cost more than reading it
    // (under Wine about a millisecond a file, and the threads waited on each other for it).
    thread_local const std::unique_ptr<char[]> chunk(new char[Hashing::kChunk]);
    std::uint64_t done = 0;
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(file, chunk.get(), static_cast<DWORD>(Hashing::kChunk), &got, nullptr))
            fail("cannot read", path);
        if (got == 0)
            return digest.finish();
        digest.add(chunk.get(), got);
        done += got;
        if (progress && !progress(done))
            throw Error("stopped");
    }
}

} // namespace

std::string Win32Hashing::sha256_file(std::string_view path, const std::function<bool(std::uint64_t)>& progress) {
    const QuietErrors quiet;
    const std::wstring name = prefixed_full_path(path);
    const FileHandle file(CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file)
        fail("cannot open", path);
    return digest_of(file.get(), path, progress);
}

// Opened once, shared for reading only while it is read: the entry is looked for, set where missing, and the data
// read through that handle, so nothing can write it between the look and the read.
Hashing::Protected Win32Hashing::sha256_protected_file(std::string_view path,
                                                       const std::function<bool(std::uint64_t)>& progress) {
    const QuietErrors quiet;
    const std::wstring name = prefixed_full_path(path);
    constexpr DWORD kFlags = FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN;
    FileHandle file(CreateFileW(name.c_str(), GENERIC_READ | READ_CONTROL | WRITE_DAC, FILE_SHARE_READ, nullptr,
                                OPEN_EXISTING, kFlags, nullptr));
    const bool may_change = static_cast<bool>(file);
    if (!file) // the user may not change its rights: it can still be read, and may have the entry already
        file.reset(CreateFileW(name.c_str(), GENERIC_READ | READ_CONTROL, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                               kFlags, nullptr));
    if (!file)
        fail("cannot open", path);
    Protected result;
    if (denies_writing(file.get()))
        result.protection = Protection::Had;
    else if (may_change && deny_writing(file.get()))
        result.protection = Protection::Set;
    result.digest = digest_of(file.get(), path, progress);
    return result;
}

std::string Win32Hashing::sha256(std::string_view bytes) {
    Sha256 digest;
    // In parts a ULONG can count, however long the text.
    for (std::size_t at = 0; at < bytes.size(); at += kChunk)
        digest.add(bytes.data() + at, static_cast<ULONG>(std::min(kChunk, bytes.size() - at)));
    return digest.finish();
}

} // namespace vk::platform::win32
