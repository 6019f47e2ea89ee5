// The stored key-value settings: bools and ints by key, kept in a small JSON file in the writable
// folder and written atomically on flush. A missing or corrupt file gives defaults and loses nothing.
#pragma once

#include <functional>
#include <map>
#include <string>

namespace engine {

// One write or flush, as the driver's trace records it.
struct SettingEvent {
    enum class Op { Set, Flush };
    Op op = Op::Set;
    std::string key;   // Set only
    std::string type;  // Set only: "bool" or "int"
    int value = 0;     // Set only: the int, or 0/1 for a bool

    bool isBool() const { return type == "bool"; }
};

class Settings {
public:
    // The file name the hosts use inside the writable folder.
    static constexpr const char* kFileName = "settings.json";

    // The process-wide store the game uses; it keeps values in memory until a host opens a file.
    static Settings& shared();

    // A store with no file: values live in memory and flush writes nothing.
    Settings() = default;
    // A store backed by `path` (read at once).
    explicit Settings(std::string path);

    // Drops the values held and reads `path` (missing: defaults; corrupt: moved aside, defaults).
    void open(std::string path);
    // The file behind the store (empty: in memory only).
    const std::string& path() const { return path_; }

    // The stored bool, or `fallback` when the key is missing or holds another type.
    bool getBool(const std::string& key, bool fallback = false) const;
    // The stored int, or `fallback` when the key is missing or holds another type.
    int getInt(const std::string& key, int fallback = 0) const;
    // Whether `key` holds an int.
    bool hasInt(const std::string& key) const;
    // Stores a bool (in memory until the next flush).
    void setBool(const std::string& key, bool value);
    // Stores an int (in memory until the next flush).
    void setInt(const std::string& key, int value);

    // Writes the file atomically (temporary file, fsync, rename, fsync of the folder).
    // Returns false, logging one line, when it could not; the old file then stays as it was.
    bool flush();
    // Whether a value was set since the last flush that wrote the file.
    bool unsaved() const { return unsaved_; }

    using Observer = std::function<void(const SettingEvent&)>;
    // Receives every set and every flush (empty: none).
    void setObserver(Observer observer) { observer_ = std::move(observer); }

    // Test seam: flush writes and syncs the temporary file, then stops as if the process died
    // just before the rename.
    void stopBeforeRenameForTesting(bool stop) { stopBeforeRename_ = stop; }

private:
    void load();
    void moveAside(const std::string& why);
    void notify(const SettingEvent& ev) const;

    // A stored value; entries of other JSON types (from a newer build) are kept as their text.
    struct Entry {
        enum class Kind { Bool, Int, Other } kind = Kind::Int;
        int value = 0;
        std::string json;  // Other only
    };

    std::string path_;
    std::map<std::string, Entry> values_;
    Observer observer_;
    bool stopBeforeRename_ = false;
    bool blocked_ = false;  // a corrupt file could not be moved aside: never write over it
    bool blockedTold_ = false;  // the log has said so
    bool unsaved_ = false;
};

}  // namespace engine
