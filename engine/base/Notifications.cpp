/*
 * Keeps a process-wide table of named callbacks and posts a name by calling the matching ones
 * synchronously, in id order.
 */
#include "engine/base/Notifications.h"

#include <map>
#include <vector>

namespace engine {

namespace {
struct Observer {
    std::string name;
    std::function<void()> callback;
};
std::map<int, Observer>& observers() {
    static auto* o = new std::map<int, Observer>();
    return *o;
}
int g_nextId = 1;
}  // namespace

void postNotification(const std::string& name) {
    // Ids are collected first because callbacks may change the map; an observer added during a
    // post waits for the next one.
    std::vector<int> ids;
    for (auto& [id, o] : observers())
        if (o.name == name) ids.push_back(id);
    for (int id : ids) {
        auto it = observers().find(id);
        if (it == observers().end()) continue;  // removed by an earlier observer
        auto cb = it->second.callback;
        if (cb) cb();
    }
}

int addObserver(const std::string& name, std::function<void()> callback) {
    int id = g_nextId++;
    observers()[id] = {name, std::move(callback)};
    return id;
}

void removeObserver(int id) { observers().erase(id); }

}  // namespace engine
