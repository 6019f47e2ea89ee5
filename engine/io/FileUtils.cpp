#include "engine/io/FileUtils.h"

#include <cerrno>
#include <algorithm>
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
    searchPaths_.clear();
    for (auto& p : paths) addSearchPath(p);
}

void FileUtils::addSearchPath(const std::string& path) {
    searchPaths_.push_back(withSlash(path));
}

void FileUtils::mount(const std::string& root, std::shared_ptr<const FileReader> reader) {
    std::lock_guard<std::mutex> lock(mountsMutex_);
    std::erase_if(mounts_, [&](const Mount& m) { return m.root == root; });
    if (reader && !root.empty()) mounts_.push_back({root, std::move(reader)});
}

std::shared_ptr<const FileReader> FileUtils::readerFor(const std::string& path, std::string& name) const {
    {
        std::lock_guard<std::mutex> lock(mountsMutex_);
        for (const Mount& m : mounts_) {
            if (path.compare(0, m.root.size(), m.root) != 0) continue;
            name = path.substr(m.root.size());
            while (!name.empty() && name.front() == '/') name.erase(0, 1);
            return m.reader;
        }
    }
    name = path;
    return folders_;
}

bool FileUtils::isFolder(const std::string& path) const {
    std::string name;
    auto reader = readerFor(path, name);
    return reader->isFolder(name);
}

std::string FileUtils::fullPath(const std::string& name) const {
    if (name.empty()) return {};
    auto isFile = [this](const std::string& path) {
        std::string inside;
        auto reader = readerFor(path, inside);
        return !inside.empty() && reader->isFile(inside);
    };
    if (name.front() == '/') return isFile(name) ? name : std::string();
    if (searchPaths_.empty()) return isFile(name) ? name : std::string();
    for (const auto& dir : searchPaths_) {
        std::string candidate = dir + name;
        if (isFile(candidate)) return candidate;
    }
    return {};
}

bool FolderReader::isFile(const std::string& path) const { return isRegularFile(path); }

bool FolderReader::isFolder(const std::string& path) const {
    std::error_code ec;
    return fs::is_directory(path.empty() ? "." : path, ec);
}

std::optional<std::string> FolderReader::read(const std::string& path, size_t limit) const {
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
    bytes.reserve(std::min(size_t(st.st_size), limit));
    char buf[65536];
    while (bytes.size() < limit) {
        ssize_t n = ::read(fd, buf, std::min(sizeof buf, limit - bytes.size()));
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

std::optional<std::string> readFilePrefix(const std::string& path, size_t limit) {
    std::string name;
    auto reader = FileUtils::instance().readerFor(path, name);
    if (name.empty()) return std::nullopt;
    return reader->read(name, limit);
}

std::optional<std::string> readWholeFile(const std::string& path) { return readFilePrefix(path, size_t(-1)); }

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
