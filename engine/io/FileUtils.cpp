#include "engine/io/FileUtils.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/base/Log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

std::string withSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir.push_back('/');
    return dir;
}

bool isRegularFile(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

// Where the writable folder goes when no host has chosen one: the user's data directory.
std::string defaultWritableDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/pennyfield/";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/pennyfield/";
    return (fs::temp_directory_path() / "pennyfield").string() + "/";
}

}  // namespace

FileUtils& FileUtils::instance() {
    static FileUtils shared;
    return shared;
}

void FileUtils::setSearchPaths(std::vector<std::string> paths) {
    for (auto& p : paths) p = withSlash(std::move(p));
    if (paths == searchPaths_) return;
    searchPaths_ = std::move(paths);
    ++searchPathsVersion_;
}

void FileUtils::addSearchPath(const std::string& path) {
    searchPaths_.push_back(withSlash(path));
    ++searchPathsVersion_;
}

std::string FileUtils::fullPath(const std::string& name) const {
    if (name.empty()) return {};
    if (name.front() == '/') return isRegularFile(name) ? name : std::string();
    if (searchPaths_.empty()) return isRegularFile(name) ? name : std::string();
    for (const auto& dir : searchPaths_) {
        std::string candidate = dir + name;
        if (isRegularFile(candidate)) return candidate;
    }
    return {};
}

std::optional<std::string> readWholeFile(const std::string& path) {
    // Only a regular file is read: a folder reads as nothing, and a fifo or a device could block or
    // never end (non-blocking open, then the check on what was opened).
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    std::string bytes;
    bytes.reserve(size_t(st.st_size));
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        bytes.append(buf, size_t(n));
    }
    ::close(fd);
    return bytes;
}

std::optional<std::string> FileUtils::readFile(const std::string& name) const {
    std::string path = fullPath(name);
    if (path.empty()) return std::nullopt;
    return readWholeFile(path);
}

std::string FileUtils::writablePath() const {
    std::string dir = writable_.empty() ? defaultWritableDir() : writable_;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        fs::create_directories(dir, ec);
        if (ec && unmakeable_ != dir) {
            unmakeable_ = dir;
            engine::logFormat("io: cannot create writable folder %s: %s", dir.c_str(), ec.message().c_str());
        }
    }
    return dir;
}

void FileUtils::setWritablePath(const std::string& dir) { writable_ = withSlash(dir); }

}  // namespace engine
