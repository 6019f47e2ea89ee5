// Where files are: the asset search path (read-only, by name) and the app's writable folder.
// Names resolve against each search path in order; absolute paths are used as they are.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine {

class FileUtils {
public:
    static FileUtils& instance();

    void setSearchPaths(std::vector<std::string> paths);
    void addSearchPath(const std::string& path);
    const std::vector<std::string>& searchPaths() const { return searchPaths_; }

    // Full path of an asset, or empty when no search path holds it.
    std::string fullPath(const std::string& name) const;
    bool exists(const std::string& name) const { return !fullPath(name).empty(); }
    // Whole file as bytes; nullopt (and no log line: callers log with their context) when missing.
    std::optional<std::string> readFile(const std::string& name) const;

    // The writable folder, always ending in '/'; created on first use.
    std::string writablePath() const;
    // Chooses the writable folder (empty: the default under the user's data directory).
    void setWritablePath(const std::string& dir);

private:
    std::vector<std::string> searchPaths_;
    std::string writable_;
    mutable std::string unmakeable_;  // a folder that could not be created, so that is said once
};

}  // namespace engine
