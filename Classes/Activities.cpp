/*
 * Collects activity rows and two hub factories as they register, then answers lookups from one
 * sorted, checked table. The first lookup builds that table from a copy of the rows and keeps it;
 * a later registration drops it, so the next lookup builds again. Lookups by number, map point or
 * successor all go through all(), so they throw TableError while the rows are bad. Panel handles
 * live apart from the table, and clearing them leaves the rows alone.
 */
#include "Activities.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>

namespace activities {

namespace {

// The rows as the screens registered them (static initialisation, in no fixed order).
std::vector<Activity>& registered() {
    // A static inside the function is constructed on first use, so a row can register whichever
    // source file initialises first.
    static std::vector<Activity> rows;
    return rows;
}

using Factory = engine::Scene* (*)();
Factory& hubFactory(Hub hub) {
    static Factory factories[2] = {};
    return factories[hub == Hub::Map ? 0 : 1];
}

engine::Scene* hubScene(Hub hub) {
    Factory f = hubFactory(hub);
    return f ? f() : nullptr;
}

std::optional<std::vector<Activity>>& builtTable() {
    static std::optional<std::vector<Activity>> table;
    return table;
}

// Panel handles by View_No (a node's weak handle; the screen fills its own in).
std::map<int, engine::WeakRef<SettingPanel>>& panels() {
    static std::map<int, engine::WeakRef<SettingPanel>> handles;
    return handles;
}

std::string nameOf(const Activity& a) {
    return std::string(a.className ? a.className : "(unnamed)") + " (View_No " + std::to_string(a.viewNo) + ")";
}

std::string rectText(const engine::Rect& r) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%g, %g) to (%g, %g)", r.getMinX(), r.getMinY(), r.getMaxX(), r.getMaxY());
    return buf;
}

// Whether two hit areas share more than an edge.
bool overlap(const engine::Rect& a, const engine::Rect& b) {
    // The strict comparisons let neighbours touch: x ranges 0 to 100 and 100 to 200 fail 100 <
    // 100, so they do not overlap.
    return a.getMinX() < b.getMaxX() && b.getMinX() < a.getMaxX() && a.getMinY() < b.getMaxY() &&
           b.getMinY() < a.getMaxY();
}

}  // namespace

bool registerRow(const Activity& row) {
    registered().push_back(row);
    // Pointers and references obtained from the lookups dangle after this reset.
    builtTable().reset();
    return true;
}

bool registerHub(Hub hub, engine::Scene* (*scene)()) {
    hubFactory(hub) = scene;
    return true;
}

std::vector<Activity> buildTable(std::vector<Activity> rows) {
    std::stable_sort(rows.begin(), rows.end(), [](const Activity& a, const Activity& b) { return a.viewNo < b.viewNo; });
    for (size_t i = 0; i < rows.size(); ++i) {
        const Activity& a = rows[i];
        if (!a.scene) throw TableError("activity table: " + nameOf(a) + " has no scene factory");
        if (a.viewNo < 1) throw TableError("activity table: " + nameOf(a) + " needs a View_No of 1 or more");
        for (size_t j = 0; j < i; ++j) {
            const Activity& b = rows[j];
            if (a.viewNo == b.viewNo)
                throw TableError("activity table: " + nameOf(b) + " and " + nameOf(a) + " have the same View_No");
            if (overlap(a.station.hitArea, b.station.hitArea))
                throw TableError("activity table: the map stations of " + nameOf(b) + " " +
                                 rectText(b.station.hitArea) + " and " + nameOf(a) + " " +
                                 rectText(a.station.hitArea) + " overlap");
        }
    }
    return rows;
}

void checkTable() { all(); }

const std::vector<Activity>& all() {
    auto& table = builtTable();
    // If buildTable throws, nothing is stored, so the next call tries again and throws again.
    if (!table) table = buildTable(registered());
    return *table;
}

const Activity* byViewNo(int viewNo) {
    for (const Activity& a : all())
        if (a.viewNo == viewNo) return &a;
    return nullptr;
}

const Activity* nextAfter(int viewNo) {
    // In sorted order the first larger number is the successor. With rows 1, 3 and 5, 3 leads to
    // 5, but 2 gives null because it has no row.
    for (const Activity& a : all())
        if (a.viewNo > viewNo) return byViewNo(viewNo) ? &a : nullptr;
    return nullptr;
}

bool isLast(int viewNo) { return byViewNo(viewNo) && !nextAfter(viewNo); }

engine::Scene* open(const Activity& activity) {
    // Set before the factory runs, so the new screen can read its starting value while it is being
    // built.
    if (activity.sets.variable) *activity.sets.variable = activity.sets.value;
    return activity.scene();
}

const Activity* atMapPoint(engine::Vec2 p) {
    for (const Activity& a : all())
        if (a.station.hitArea.containsPoint(p)) return &a;
    return nullptr;
}

engine::WeakRef<SettingPanel>& panelHandle(int viewNo) {
    if (!byViewNo(viewNo)) {
        static engine::WeakRef<SettingPanel> none;
        // Emptied on each such call, so a handle stored under an unknown number does not reach the
        // next caller.
        none = nullptr;
        return none;
    }
    // The first request creates an empty handle; the reference stays valid until forgetPanels.
    return panels()[viewNo];
}

void forgetPanels() { panels().clear(); }

engine::Scene* mapScene() { return hubScene(Hub::Map); }
engine::Scene* menuScene() { return hubScene(Hub::Menu); }

}  // namespace activities
