// Where files are: the asset search path (read-only, by name) and the app's writable folder.
// Names resolve against each search path in order; absolute paths are used as they are.
// Files are read through readers: folders on disk by default, and readers a host mounts under a
// root of its own (an Android app's packaged assets under "apk:/"), so nothing needs unpacking.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A source of read-only files by name (relative to the reader's root, no leading '/').
class FileReader {
public:
    virtual ~FileReader() = default;
    // Whether a file of that name is there (folders do not count).
    virtual bool isFile(const std::string& name) const = 0;
    // Whether a folder of that name is there ("" is the reader's root).
    virtual bool isFolder(const std::string& name) const = 0;
    // The file's first `limit` bytes (the whole file by default); nullopt when it is missing or
    // cannot be read. No log line: callers log with their context.
    virtual std::optional<std::string> read(const std::string& name, size_t limit = size_t(-1)) const = 0;
};

// Files on disk: names are paths, relative to the working folder or absolute. Only regular files
// are read (a fifo or a device could block or never end).
class FolderReader final : public FileReader {
public:
    bool isFile(const std::string& path) const override;
    bool isFolder(const std::string& path) const override;
    std::optional<std::string> read(const std::string& path, size_t limit = size_t(-1)) const override;
};

// The whole file at exactly `path` (not searched for) as bytes, through the reader mounted at
// the path's root or from disk; nullopt when it cannot be opened or read. No log line.
std::optional<std::string> readWholeFile(const std::string& path);
// The first `limit` bytes of that file (fewer when it is shorter).
std::optional<std::string> readFilePrefix(const std::string& path, size_t limit);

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

    // Serves every path that starts with `root` (for example "apk:/") from `reader`, with the rest
    // of the path as the name; a null reader unmounts the root. Search paths may then name
    // folders under that root ("apk:/" itself, or "apk:/data").
    void mount(const std::string& root, std::shared_ptr<const FileReader> reader);
    // The reader behind a full path and the name it takes there (disk paths: the folder reader).
    std::shared_ptr<const FileReader> readerFor(const std::string& path, std::string& name) const;
    // Whether `path` is a folder (on disk or under a mounted root).
    bool isFolder(const std::string& path) const;

    // The writable folder, always ending in '/'; created on first use.
    std::string writablePath() const;
    // Chooses the writable folder (empty: the default under the user's data directory).
    void setWritablePath(const std::string& dir);

private:
    struct Mount {
        std::string root;
        std::shared_ptr<const FileReader> reader;
    };
    mutable std::mutex mountsMutex_;  // loader threads read files while the host may mount
    std::vector<Mount> mounts_;
    std::shared_ptr<const FileReader> folders_ = std::make_shared<FolderReader>();
    std::vector<std::string> searchPaths_;
    uint64_t searchPathsVersion_ = 0;
    std::string writable_;
    mutable std::string unmakeable_;  // a folder that could not be created, so that is said once
};

}  // namespace engine
