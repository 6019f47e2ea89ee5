// Where files are: the asset search path (read-only, by name) and the app's writable folder.
// Names resolve against each search path in order; absolute paths are used as they are.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The whole file at exactly `path` (not searched for) as bytes; nullopt when it cannot be opened
// or read. No log line: callers log with their context.
std::optional<std::string> readWholeFile(const std::string& path);

// Why readRegularFile gave nothing.
struct ReadFailure {
    enum class Kind { None, Missing, Unreadable, NotRegular, TooLarge } kind = Kind::None;
    int error = 0;  // errno, for Unreadable
    // "cannot be read (Permission denied)", "is not a regular file", "is larger than N bytes".
    std::string describe(size_t maxBytes) const;
};

// The file at `path` when it is a regular file of at most `maxBytes` bytes. A fifo, a device or a
// folder is never read (opened without blocking, then checked), and a file that grows past the
// limit while it is read is refused too.
std::optional<std::string> readRegularFile(const std::string& path, size_t maxBytes, ReadFailure& failure);

// Writes `bytes` as the file `path` so that it is there whole or not at all: into a new temporary
// file in the same folder, flushed to the disk, then renamed to `path` (with `replace` false never
// over a file that is there already: EEXIST). A `path` that is there and not a regular file (a
// device, a fifo) is written straight, never replaced. On failure the temporary file is gone and
// the errno of the step that failed comes back (ENOSPC for a full disk); 0 when the file is written.
int writeFileWhole(const std::string& path, std::string_view bytes, bool replace);

class FileUtils {
public:
    // The process-wide file finder.
    static FileUtils& instance();

    // Replaces the asset folders, searched in this order (each gets a trailing '/').
    void setSearchPaths(std::vector<std::string> paths);
    // Adds an asset folder searched after the others.
    void addSearchPath(const std::string& path);
    // The asset folders, in search order.
    const std::vector<std::string>& searchPaths() const { return searchPaths_; }
    // Changes whenever the asset folders do. What is cached by asset name (a file read, or found
    // missing) holds only for the folders it was found in: caches compare this and start over.
    uint64_t searchPathsVersion() const { return searchPathsVersion_; }

    // Full path of an asset, or empty when no search path holds it (with none set: the working folder).
    std::string fullPath(const std::string& name) const;
    // Whether an asset of that name is there (folders do not count).
    bool exists(const std::string& name) const { return !fullPath(name).empty(); }
    // Whole file as bytes; nullopt (and no log line: callers log with their context) when missing.
    std::optional<std::string> readFile(const std::string& name) const;

    // The writable folder, always ending in '/'; created on first use.
    std::string writablePath() const;
    // Chooses the writable folder (empty: the default under the user's data directory).
    void setWritablePath(const std::string& dir);

private:
    std::vector<std::string> searchPaths_;
    uint64_t searchPathsVersion_ = 0;
    std::string writable_;
    mutable std::string unmakeable_;  // a folder that could not be created, so that is said once
};

}  // namespace engine
