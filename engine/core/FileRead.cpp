#include "engine/core/FileRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace engine {

namespace {

// Closes the descriptor on every way out.
struct Fd {
    int fd;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

FileRead::Result FileRead::Whole(const std::filesystem::path& path, std::string& out,
                                 std::string& error) {
    out.clear();
    // Non-blocking, so that opening a FIFO with no writer returns at once; fstat then refuses it.
    Fd f{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    if (f.fd < 0) {
        int e = errno;
        error = std::strerror(e);
        return e == ENOENT || e == ENOTDIR ? Result::Missing : Result::Failed;
    }
    struct stat st {};
    if (::fstat(f.fd, &st) != 0) {
        error = std::strerror(errno);
        return Result::Failed;
    }
    if (S_ISDIR(st.st_mode)) {
        error = "is a folder, not a file";
        return Result::NotAFile;
    }
    if (!S_ISREG(st.st_mode)) {
        error = "is not a regular file (a FIFO, device or socket)";
        return Result::NotAFile;
    }
    const std::string limit = std::to_string(kMaxBytes >> 20) + " MB a content file may hold";
    auto tooLarge = [&](std::string why) {
        error = std::move(why);
        out.clear();
        out.shrink_to_fit();
        return Result::TooLarge;
    };
    if (std::uintmax_t(st.st_size) > kMaxBytes)
        return tooLarge("is " + std::to_string(st.st_size) + " bytes, more than the " + limit);
    if (st.st_size > 0) out.reserve(size_t(st.st_size));
    char buffer[1 << 16];
    for (;;) {
        ssize_t n = ::read(f.fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            error = std::strerror(errno);
            out.clear();
            return Result::Failed;
        }
        if (out.size() + size_t(n) > kMaxBytes)
            return tooLarge("grew past the " + limit + " while it was read");
        out.append(buffer, size_t(n));
    }
    return Result::Ok;
}

}  // namespace engine
