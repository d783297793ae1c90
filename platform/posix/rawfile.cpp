// Whole-file reads and writes with plain descriptors, so FIFOs and devices are refused rather than waited on.
#include "platform/posix/rawfile.h"
#include "core/error.h"
#include "platform/posix/dosattr.h"
#include "platform/posix/handles.h"
#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace vk::platform::posix {
namespace {

[[noreturn]] void fail(const char* what, const std::string& native, int error) {
    throw Error(std::string(what) + " " + native + ": " + std::generic_category().message(error));
}

} // namespace

Fd open_regular(const std::string& native, std::uint64_t& size) {
    Fd file(::open(native.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!file)
        fail("cannot open", native, errno);
    struct stat st {};
    if (::fstat(file.get(), &st) != 0)
        fail("cannot probe", native, errno);
    if (!S_ISREG(st.st_mode))
        fail("cannot read", native, S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
    size = static_cast<std::uint64_t>(st.st_size);
    return file;
}

std::string read_bytes(const std::string& native, std::size_t limit) {
    std::uint64_t size = 0;
    Fd file = open_regular(native, size);
    if (size > limit)
        fail("too large to read:", native, EFBIG);
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(size));
    char buffer[16384];
    for (;;) {
        // One byte past the limit tells a file that grew since it was measured.
        const std::size_t room = limit - bytes.size();
        const ssize_t got = ::read(file.get(), buffer, room < sizeof buffer ? room + 1 : sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            fail("cannot read", native, errno);
        if (got == 0)
            return bytes;
        if (static_cast<std::size_t>(got) > room)
            fail("too large to read:", native, EFBIG);
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
}

void write_bytes(const std::string& native, std::string_view bytes) {
    // A read-only file cannot be replaced, whoever runs the program (root included), as on Windows.
    struct stat st {};
    if (::stat(native.c_str(), &st) == 0 && ((st.st_mode & S_IWUSR) == 0 || (read_dos_bits(native) & kAttrReadonly)))
        fail("cannot replace the read-only", native, EACCES);
    Fd file(::open(native.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (!file)
        fail("cannot create", native, errno);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = ::write(file.get(), bytes.data() + done, bytes.size() - done);
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0)
            fail("cannot write", native, errno);
        done += static_cast<std::size_t>(put);
    }
    if (!file.close())
        fail("cannot write", native, errno);
}

} // namespace vk::platform::posix
