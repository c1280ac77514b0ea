// The POSIX half of the file layer: one whole-file read and the write-then-rename.
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

#include "core/files/file_io.hpp"
#include "core/files/file_io_system.hpp"

namespace relaydesk::files {

using system_half::cut_short_reason;
using system_half::fail;
using system_half::injected;
using system_half::read_failure;

FileRead read_whole_file(const std::filesystem::path& path) {
    try {
        if (auto reason = injected(FileOp::open, path)) return read_failure(*reason, path);
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            const int code = errno;
            if (code == ENOENT || code == ENOTDIR) return FileRead{};
            return read_failure(std::strerror(code), path);
        }
        struct Closer {
            int fd;
            ~Closer() { ::close(fd); }
        } closer{fd};
        struct stat info {};
        if (::fstat(fd, &info) != 0) return read_failure(std::strerror(errno), path);
        if (S_ISDIR(info.st_mode)) return read_failure(std::strerror(EISDIR), path);
        const std::size_t expected = S_ISREG(info.st_mode) ? static_cast<std::size_t>(info.st_size) : 0;
        FileRead read{FileRead::Outcome::bytes, {}, {}};
        read.bytes.reserve(expected);
        char chunk[64 * 1024];
        for (;;) {
            if (auto reason = injected(FileOp::read, path)) return read_failure(*reason, path);
            const ssize_t got = ::read(fd, chunk, sizeof chunk);
            if (got < 0) {
                if (errno == EINTR) continue;
                return read_failure(std::strerror(errno), path);
            }
            if (got == 0 || injected(FileOp::short_read, path)) break;
            read.bytes.append(chunk, static_cast<std::size_t>(got));
        }
        if (read.bytes.size() < expected) return read_failure(cut_short_reason(), path);
        return read;
    } catch (const std::bad_alloc&) {
        return read_failure("not enough memory", path);
    }
}

namespace {

[[noreturn]] void close_and_fail(int fd, const std::filesystem::path& path, const std::string& reason) {
    ::close(fd);
    fail(path, reason);
}

void write_temporary(const std::filesystem::path& tmp, std::string_view bytes) {
    if (auto reason = injected(FileOp::open, tmp)) fail(tmp, *reason);
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) fail(tmp, std::strerror(errno));
    const auto fail_open = [&](const std::string& reason) { close_and_fail(fd, tmp, reason); };
    std::size_t done = 0;
    while (done < bytes.size()) {
        if (auto reason = injected(FileOp::write, tmp)) fail_open(*reason);
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            close_and_fail(fd, tmp, std::strerror(errno));
        }
        done += static_cast<std::size_t>(n);
    }
    if (auto reason = injected(FileOp::flush, tmp)) fail_open(*reason);
    if (::fsync(fd) != 0) fail_open(std::strerror(errno));
    if (::close(fd) != 0) fail(tmp, std::strerror(errno));
}

}  // namespace

namespace system_half {

void write_and_replace(const std::filesystem::path& target, const std::filesystem::path& tmp,
                       std::string_view bytes) {
    try {
        write_temporary(tmp, bytes);
        if (auto reason = injected(FileOp::replace, target)) fail(target, *reason);
        if (::rename(tmp.c_str(), target.c_str()) != 0) fail(target, std::strerror(errno));
    } catch (const FileError&) {
        ::unlink(tmp.c_str());  // the old file stays as it was; no half-written copy is left behind
        throw;
    }
}

}  // namespace system_half

}  // namespace relaydesk::files
