/*
 * Keeps named flags and integers in memory, backed by one JSON file. Opening a path discards the
 * current state and loads that file; the setters change memory alone, and flush writes everything
 * to a temporary file that is then renamed over the old one. A file with unusable content is moved
 * aside so that a new one can take its place, while one that cannot be read or moved blocks
 * writing until the next open. Entries of other kinds are carried along as JSON text, so a flush
 * does not drop them.
 */
#include "engine/io/Settings.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

namespace engine {
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// "a/b.json" gives "a", "/b.json" gives "/", and a bare "b.json" gives ".", so the result can
// always be opened as a folder name.
std::string folderOf(const std::string& path) {
    auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool writeAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        // write may be interrupted by a signal before it transfers anything, which is no failure,
        // and may also take just part of the bytes; the loop resumes from done in both cases.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

}  // namespace

Settings& Settings::shared() {
    static Settings store;
    return store;
}

Settings::Settings(std::string path) { open(std::move(path)); }

// Values set but not flushed are lost here. The flags are cleared before load, which may set
// blocked_ again for the new file.
void Settings::open(std::string path) {
    path_ = std::move(path);
    values_.clear();
    blocked_ = false;
    blockedTold_ = false;
    unsaved_ = false;
    load();
}

// The file holds a few dozen flags and counters; anything far bigger or deeper is not ours, and a
// deep one would also recurse when written back.
constexpr size_t kMaxFileBytes = 1 << 20;
constexpr int kMaxDepth = 16;

namespace {

// Deepest nesting of arrays and objects in JSON text (strings skipped); stops counting past `limit`.
int nestingDepth(const std::string& text, int limit) {
    // Runs before the real parser, on text that may not be valid JSON. For [{"a":[1]}] the depth
    // climbs to 3, and brackets inside strings do not count.
    int depth = 0, deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            // Skips the escaped character, so that \" does not end the string.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
            if (deepest > limit) return deepest;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

}  // namespace

void Settings::load() {
    // An empty path means a store that lives in memory only.
    if (path_.empty()) return;
    // Non-blocking, so a fifo left at the path cannot hang the start; then only a regular file is read.
    ReadFailure failure;
    std::optional<std::string> read = readRegularFile(path_, kMaxFileBytes, failure);
    switch (failure.kind) {
        case ReadFailure::Kind::None: break;
        case ReadFailure::Kind::Missing: return;  // first run: defaults
        case ReadFailure::Kind::Unreadable:
            // Unreadable (not corrupt): keep it where it is and do not write over it.
            blocked_ = true;
            engine::logFormat("settings: cannot read %s: %s; using defaults", path_.c_str(), std::strerror(failure.error));
            return;
        case ReadFailure::Kind::NotRegular:
            // Blocking matters here because the rename in flush would replace whatever stands at
            // the path.
            blocked_ = true;
            engine::logFormat("settings: %s is not a regular file; using defaults, not writing", path_.c_str());
            return;
        // Size and content problems are moved aside rather than blocked: the file can be kept
        // under another name and writing can go on.
        case ReadFailure::Kind::TooLarge: return moveAside("larger than " + std::to_string(kMaxFileBytes) + " bytes");
    }
    // Relies on readRegularFile returning a value whenever it leaves the failure kind at None; the
    // other kinds have returned above.
    const std::string& bytes = *read;
    if (nestingDepth(bytes, kMaxDepth) > kMaxDepth)
        return moveAside("nested deeper than " + std::to_string(kMaxDepth) + " levels");
    // With exceptions off, a syntax error yields a discarded value, which the next line checks.
    json doc = json::parse(bytes, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) return moveAside("not valid JSON (corrupt or truncated)");
    if (!doc.is_object()) return moveAside("not a JSON object");
    for (auto& [key, v] : doc.items()) {
        Entry e;
        if (v.is_boolean()) {
            e.kind = Entry::Kind::Bool;
            e.value = v.get<bool>() ? 1 : 0;
        } else if (v.is_number_integer() && v.get<int64_t>() >= std::numeric_limits<int>::min() &&
                   v.get<int64_t>() <= std::numeric_limits<int>::max()) {
            e.kind = Entry::Kind::Int;
            e.value = int(v.get<int64_t>());
        } else {
            // Strings, fractions, arrays, objects, null and integers such as 3000000000 that do
            // not fit an int land here. The getters treat them as absent, but flush writes them
            // back.
            e.kind = Entry::Kind::Other;
            e.json = v.dump();
        }
        values_[key] = std::move(e);
    }
}

void Settings::moveAside(const std::string& why) {
    values_.clear();
    std::error_code ec;
    for (int n = 1; n < 1000; ++n) {
        // The names tried are ".bad", then ".bad-2", ".bad-3" and so on, so earlier rescued files
        // are not overwritten.
        std::string aside = path_ + ".bad" + (n == 1 ? std::string() : "-" + std::to_string(n));
        // symlink_status does not follow links, so a dangling link also counts as a name in use.
        if (fs::exists(fs::symlink_status(aside, ec))) continue;
        fs::rename(path_, aside, ec);
        if (ec) break;
        engine::logFormat("settings: %s is %s; moved aside to %s, using defaults", path_.c_str(), why.c_str(), aside.c_str());
        return;
    }
    // Reached when the rename fails or no name is free. The old file is still in place, so flush
    // must not replace it.
    blocked_ = true;
    engine::logFormat("settings: %s is %s and cannot be moved aside; using defaults, not writing", path_.c_str(),
                why.c_str());
}

// The kind must match: an entry stored as an integer gives the fallback here, even if it is 0 or
// 1.
bool Settings::getBool(const std::string& key, bool fallback) const {
    auto it = values_.find(key);
    return it != values_.end() && it->second.kind == Entry::Kind::Bool ? it->second.value != 0 : fallback;
}

int Settings::getInt(const std::string& key, int fallback) const {
    auto it = values_.find(key);
    return it != values_.end() && it->second.kind == Entry::Kind::Int ? it->second.value : fallback;
}

bool Settings::hasInt(const std::string& key) const {
    auto it = values_.find(key);
    return it != values_.end() && it->second.kind == Entry::Kind::Int;
}

void Settings::setBool(const std::string& key, bool value) {
    // Replaces the entry whatever its kind was, so getInt on this key falls back afterwards. The
    // observer is told after the store, and so sees the new value if it reads it back.
    values_[key] = Entry{Entry::Kind::Bool, value ? 1 : 0, {}};
    unsaved_ = true;
    notify({SettingEvent::Op::Set, key, "bool", value ? 1 : 0});
}

void Settings::setInt(const std::string& key, int value) {
    values_[key] = Entry{Entry::Kind::Int, value, {}};
    unsaved_ = true;
    notify({SettingEvent::Op::Set, key, "int", value});
}

bool Settings::flush() {
    // Sent before the checks below, so it reports that a flush was asked for, not that it
    // succeeded.
    notify({SettingEvent::Op::Flush, {}, {}, 0});
    if (path_.empty()) return true;  // an in-memory store has nothing to write
    if (blocked_) {
        // Said once: every later flush would only say it again.
        if (!blockedTold_) engine::logFormat("settings: not writing %s (an unreadable file is still there)", path_.c_str());
        blockedTold_ = true;
        return false;
    }
    json doc = json::object();
    for (const auto& [key, e] : values_) {
        if (e.kind == Entry::Kind::Bool) doc[key] = e.value != 0;
        else if (e.kind == Entry::Kind::Int) doc[key] = e.value;
        else doc[key] = json::parse(e.json, nullptr, false);
    }
    std::string bytes = doc.dump(2) + "\n";

    // The temporary file sits beside the target because rename cannot cross file systems.
    std::string temp = path_ + ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        engine::logFormat("settings: cannot write %s: %s", temp.c_str(), std::strerror(errno));
        return false;
    }
    // The data must be on the disk before the rename; otherwise a power loss could leave the final
    // name pointing at incomplete content.
    bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
    int writeErr = errno;
    // close comes first in the expression so that the descriptor is released even when writing
    // failed.
    written = (::close(fd) == 0) && written;
    if (!written) {
        engine::logFormat("settings: cannot write %s: %s", temp.c_str(), std::strerror(writeErr));
        ::unlink(temp.c_str());
        return false;
    }
    // Leaves the finished temporary file next to an untouched path_, as a crash just before the
    // rename would.
    if (stopBeforeRename_) return false;
    if (::rename(temp.c_str(), path_.c_str()) != 0) {
        engine::logFormat("settings: cannot replace %s: %s", path_.c_str(), std::strerror(errno));
        ::unlink(temp.c_str());
        return false;
    }
    // The rename itself is only durable once the folder is synced.
    int dir = ::open(folderOf(path_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Syncing the folder is best effort: the new file is already in place, so a failure here does
    // not change the result.
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    unsaved_ = false;
    return true;
}

void Settings::notify(const SettingEvent& ev) const {
    if (observer_) observer_(ev);
}

}  // namespace engine
