// SHA-256 through OpenSSL's digest interface, on files read through plain descriptors as rawfile.cpp reads them.
#include "core/error.h"
#include "platform/posix/handles.h"
#include "platform/posix/rawfile.h"
#include "platform/posix/services.h"
#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace vk::platform::posix {
namespace {

[[noreturn]] void fail(const char* what, const std::string& native, int error) {
    throw Error(std::string(what) + " " + native + ": " + std::generic_category().message(error));
}

struct DigestTraits {
    using Handle = EVP_MD_CTX*;
    static Handle none() { return nullptr; }
    static bool close(Handle context) {
        EVP_MD_CTX_free(context);
        return true;
    }
};

// One digest in progress: its own context, so calls on other threads share nothing.
class Sha256 {
  public:
    Sha256() : context_(EVP_MD_CTX_new()) {
        if (!context_ || EVP_DigestInit_ex(context_.get(), EVP_sha256(), nullptr) != 1)
            throw Error("cannot start a SHA-256 digest");
    }
    void add(const void* data, std::size_t size) {
        if (EVP_DigestUpdate(context_.get(), data, size) != 1)
            throw Error("cannot compute a SHA-256 digest");
    }
    std::string finish() {
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int size = 0;
        if (EVP_DigestFinal_ex(context_.get(), digest, &size) != 1)
            throw Error("cannot compute a SHA-256 digest");
        return std::string(reinterpret_cast<const char*>(digest), size);
    }

  private:
    Owned<DigestTraits> context_;
};

} // namespace

namespace {

std::string digest_of(int file, const std::string& native, const std::function<bool(std::uint64_t)>& progress) {
    Sha256 digest;
    // One buffer a thread for all its files: a fresh megabyte for each small file cost more than reading it
    // (under Wine about a millisecond a file, and the threads waited on each other for it).
    thread_local const std::unique_ptr<char[]> chunk(new char[Hashing::kChunk]);
    std::uint64_t done = 0;
    for (;;) {
        const ssize_t got = ::read(file, chunk.get(), Hashing::kChunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            fail("cannot read", native, errno);
        if (got == 0)
            return digest.finish();
        digest.add(chunk.get(), static_cast<std::size_t>(got));
        done += static_cast<std::uint64_t>(got);
        if (progress && !progress(done))
            throw Error("stopped");
    }
}

} // namespace

std::string PosixHashing::sha256_file(std::string_view path, const std::function<bool(std::uint64_t)>& progress) {
    const std::string native = paths_.resolve(path);
    std::uint64_t size = 0;
    const Fd file = open_regular(native, size);
    return digest_of(file.get(), native, progress);
}

// Here the protection is the permission bits every name of the file shares: none may write once they are cleared.
Hashing::Protected PosixHashing::sha256_protected_file(std::string_view path,
                                                       const std::function<bool(std::uint64_t)>& progress) {
    const std::string native = paths_.resolve(path);
    std::uint64_t size = 0;
    const Fd file = open_regular(native, size);
    struct stat st {};
    if (::fstat(file.get(), &st) != 0)
        fail("cannot probe", native, errno);
    Protected result;
    if ((st.st_mode & 0222) == 0)
        result.protection = Protection::Had;
    else if (::fchmod(file.get(), st.st_mode & 07555) == 0)
        result.protection = Protection::Set;
    result.digest = digest_of(file.get(), native, progress);
    return result;
}

std::string PosixHashing::sha256(std::string_view bytes) {
    Sha256 digest;
    digest.add(bytes.data(), bytes.size());
    return digest.finish();
}

} // namespace vk::platform::posix
