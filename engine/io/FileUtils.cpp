/*
 * Finds, reads and writes files by name, from disk folders or from readers mounted under a root. A
 * name is first tried against the search paths in order to get a full path; readerFor() then picks
 * the mount holding that path, or the plain folder reader, which returns the bytes. Disk reads
 * share one loop that enforces a size limit, and whole-file writes to regular files go through a
 * temporary file and a rename. The mutex guards only the mount table.
 */
#include "engine/io/FileUtils.h"

#include <cerrno>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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
    // An empty folder stays empty: adding a slash would turn the working directory into the file
    // system's root.
    if (!dir.empty() && dir.back() != '/') dir.push_back('/');
    return dir;
}

bool isRegularFile(const std::string& path) {
    // The error_code overload makes a missing or unreachable path count as false instead of
    // throwing.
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
    // Compared after the slashes are added, so "res" and "res/" count as the same path and leave
    // the version alone.
    if (paths == searchPaths_) return;
    searchPaths_ = std::move(paths);
    ++searchPathsVersion_;
}

void FileUtils::addSearchPath(const std::string& path) {
    searchPaths_.push_back(withSlash(path));
    ++searchPathsVersion_;
}

void FileUtils::mount(const std::string& root, std::shared_ptr<const FileReader> reader) {
    std::lock_guard<std::mutex> lock(mountsMutex_);
    // Mounting a root again replaces its reader; a null reader just unmounts it.
    std::erase_if(mounts_, [&](const Mount& m) { return m.root == root; });
    if (reader && !root.empty()) mounts_.push_back({root, std::move(reader)});
}

// The first mount whose root starts the path wins, and `name` becomes the rest without leading
// slashes: root "/pak" and path "/pak/a.png" give "a.png". The shared pointer keeps the reader
// alive after the lock is released, even if it is unmounted meanwhile.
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
        // An empty inner name is the mount's own root, which is not a file.
        return !inside.empty() && reader->isFile(inside);
    };
    // An absolute name skips the search paths, and so does any name while there are none;
    // otherwise the first folder that has the file wins.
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

namespace {

// Only a regular file is read: a folder reads as nothing, and a fifo or a device could block or
// never end (non-blocking open, then the check on what was opened). With `prefix` the first
// `limit` bytes come back; without it a file longer than `limit` is refused.
std::optional<std::string> readRegular(const std::string& path, size_t limit, bool prefix, ReadFailure& failure) {
    using Kind = ReadFailure::Kind;
    failure = {};
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // ENOTDIR counts as missing too: a parent in the path is a file, so nothing can be there.
        failure = {errno == ENOENT || errno == ENOTDIR ? Kind::Missing : Kind::Unreadable, errno};
        return std::nullopt;
    }
    struct stat st {};
    // Checking the open descriptor, not the path, means the file tested is the one read even if
    // the path changes in between.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        failure.kind = Kind::NotRegular;
        return std::nullopt;
    }
    // Refuses an oversized file before reading it; the loop checks again because the file may grow
    // after this.
    if (!prefix && uint64_t(st.st_size) > limit) {
        ::close(fd);
        failure.kind = Kind::TooLarge;
        return std::nullopt;
    }
    std::string bytes;
    bytes.reserve(std::min(size_t(st.st_size), limit));
    char buf[65536];
    for (;;) {
        // A prefix stops at the limit; a whole read goes on to the end, refused once it passes the limit.
        const size_t room = prefix ? limit - bytes.size() : sizeof buf;
        if (room == 0) break;
        ssize_t n = ::read(fd, buf, std::min(sizeof buf, room));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // errno is saved before close(), which may overwrite it.
            failure = {Kind::Unreadable, errno};
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        // `bytes` is at most `limit` long here, so the subtraction cannot wrap. With a limit of
        // 100000 and 65536 bytes read, 34464 more fit and a chunk of 40000 is refused.
        if (!prefix && size_t(n) > limit - bytes.size()) {
            ::close(fd);
            failure.kind = Kind::TooLarge;
            return std::nullopt;
        }
        bytes.append(buf, size_t(n));
    }
    ::close(fd);
    return bytes;
}

}  // namespace

std::optional<std::string> FolderReader::read(const std::string& path, size_t limit) const {
    ReadFailure failure;
    return readRegular(path, limit, true, failure);
}

std::optional<std::string> readRegularFile(const std::string& path, size_t maxBytes, ReadFailure& failure) {
    return readRegular(path, maxBytes, false, failure);
}

std::optional<std::string> readFilePrefix(const std::string& path, size_t limit) {
    std::string name;
    auto reader = FileUtils::instance().readerFor(path, name);
    if (name.empty()) return std::nullopt;
    return reader->read(name, limit);
}

// The largest size_t as the limit means no limit in practice.
std::optional<std::string> readWholeFile(const std::string& path) { return readFilePrefix(path, size_t(-1)); }

std::string ReadFailure::describe(size_t maxBytes) const {
    switch (kind) {
        case Kind::None: return "was read";
        case Kind::Missing: return std::string("cannot be read (") + std::strerror(error ? error : ENOENT) + ")";
        case Kind::Unreadable: return std::string("cannot be read (") + std::strerror(error) + ")";
        case Kind::NotRegular: return "is not a regular file";
        case Kind::TooLarge: return "is larger than " + std::to_string(maxBytes) + " bytes";
    }
    return "";
}

namespace {

int writeAllOf(int fd, std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        // A write that takes nothing is reported as an error, since retrying it could loop
        // forever.
        if (n == 0) return EIO;
        done += size_t(n);
    }
    return 0;
}

// Renames `from` to `to`, failing with EEXIST when `to` is there (where the file system cannot
// rename that way, a hard link stands in).
int renameNoReplace(const char* from, const char* to) {
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return 0;
    // These two errors mean the kernel or file system lacks this kind of rename; others, EEXIST
    // among them, are final.
    if (errno != EINVAL && errno != ENOSYS) return errno;
#endif
    // link() fails with EEXIST when `to` exists, so check and creation are one step; the old name
    // is dropped only afterwards.
    if (::link(from, to) != 0) return errno;
    ::unlink(from);
    return 0;
}

}  // namespace

// Returns 0 or an errno value. Readers of a regular file see the old content or the new, not a
// half-written mix, as the bytes are complete before the rename. Without `replace`, an existing
// regular file gives EEXIST.
int writeFileWhole(const std::string& path, std::string_view bytes, bool replace) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        if (S_ISDIR(st.st_mode)) return EISDIR;
        // A device or a fifo takes the bytes as they come (without blocking on a fifo nobody reads).
        int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) return errno;
        int err = writeAllOf(fd, bytes);
        if (::close(fd) != 0 && !err) err = errno;
        return err;
    }
    const size_t slash = path.rfind('/');
    // "a.txt" gives ".", "/a.txt" gives "/" and "/d/a.txt" gives "/d".
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // The temporary file sits beside the target because a rename cannot cross file systems.
    std::string temp = (folder == "/" ? "" : folder) + "/." + name + ".XXXXXX";
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return errno;
    // mkostemp() creates the file readable by its owner only; this opens reading to everyone.
    int err = ::fchmod(fd, 0644) == 0 ? 0 : errno;
    if (!err) err = writeAllOf(fd, bytes);
    // The data must reach the disk before the rename, or a crash could leave the new name on an
    // incomplete file.
    if (!err && ::fsync(fd) != 0) err = errno;
    if (::close(fd) != 0 && !err) err = errno;
    if (!err) err = replace ? (::rename(temp.c_str(), path.c_str()) == 0 ? 0 : errno) : renameNoReplace(temp.c_str(), path.c_str());
    if (err) {
        ::unlink(temp.c_str());
        return err;
    }
    // The rename itself lasts once the folder is synced.
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The file is already in place, so failing to open or sync the folder is not reported as an
    // error.
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return 0;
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
        // Each call retries the creation, but repeated failures on the same folder are logged
        // once; the path is returned either way.
        if (ec && unmakeable_ != dir) {
            unmakeable_ = dir;
            engine::logFormat("io: cannot create writable folder %s: %s", dir.c_str(), ec.message().c_str());
        }
    }
    return dir;
}

// Nothing is created until writablePath() is called; an empty `dir` brings back the default
// folder.
void FileUtils::setWritablePath(const std::string& dir) { writable_ = withSlash(dir); }

}  // namespace engine
