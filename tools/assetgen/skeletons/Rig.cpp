// Turns a character table into its skeleton, atlas and page files.
#include "skeletons/Rig.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace rig {
namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr int kPad = 2;      // transparent pixels around each picture, inside its region
constexpr int kSpacing = 2;  // empty pixels between regions

// Ease-in-out, the same bezier everywhere a key is smooth.
const nlohmann::json kSmooth = {0.42, 0.0, 0.58, 1.0};

// Two decimals for everything written to the skeleton, key times included: 0.678 becomes 0.68.
double round2(double v) { return std::round(v * 100.0) / 100.0; }

// A bone's setup transform in character space: rotation then offset (no scale in setup poses).
struct Frame {
    // The position is in character space and rot is the total turn in degrees, counter-clockwise
    // with y up.
    double x = 0, y = 0, rot = 0;
    // Character-space point to this frame's local space.
    void toLocal(double px, double py, double& lx, double& ly) const {
        // The angle is negated because this undoes the frame's turn. For a frame at (214, 408)
        // turned 180 degrees, the point (200, 470) is (-14, 62) away and becomes (14, -62).
        double dx = px - x, dy = py - y, r = -rot * kPi / 180.0;
        lx = dx * std::cos(r) - dy * std::sin(r);
        ly = dx * std::sin(r) + dy * std::cos(r);
    }
};

// Needs parents listed before their children, which validate checks first; otherwise at() throws.
std::map<std::string, Frame> boneFrames(const Character& ch) {
    std::map<std::string, Frame> frames;
    for (auto& b : ch.bones) {
        Frame parent;
        if (!b.parent.empty()) parent = frames.at(b.parent);
        // Only the rotation builds up along the chain. The position is taken as it is, since bones
        // are already given in character space.
        frames[b.name] = {b.x, b.y, parent.rot + b.rotation};
    }
    return frames;
}


// The padding is added after scaling, so it is 2 page pixels at any density: 70 units at density
// 0.5 give 35 + 4 = 39 pixels.
int pixels(double units, double density) { return int(std::ceil(units * density)) + 2 * kPad; }

// Keys of one cycle repeated `cycles` times over `dur`, values given per fraction of a cycle.
std::vector<Key> cycleKeys(double dur, int cycles, const std::vector<std::pair<double, std::pair<double, double>>>& shape) {
    // The shape must not be empty, and should end on the values it starts with. Its first point is
    // written once and the loop skips it, because the end of one cycle is the start of the next:
    // two nods over 1 second give keys at 0, 0.25, 0.5, 0.75 and 1. A count below 1 is treated as
    // 1, which also avoids dividing by zero.
    std::vector<Key> keys;
    cycles = std::max(1, cycles);
    double period = dur / cycles;
    keys.push_back({0, shape.front().second.first, shape.front().second.second});
    for (int c = 0; c < cycles; ++c)
        for (size_t i = 1; i < shape.size(); ++i)
            keys.push_back({period * (c + shape[i].first), shape[i].second.first, shape[i].second.second});
    return keys;
}
}  // namespace

// The time of the latest key in any timeline, or 0 when there are no keys, which validate refuses.
double Anim::duration() const {
    double d = 0;
    for (auto& t : tracks)
        for (auto& k : t.keys) d = std::max(d, k.t);
    for (auto& s : slots)
        for (auto& k : s.keys) d = std::max(d, k.t);
    return d;
}

// Plays both at the same time by joining their lists. Nothing is merged: if both drive the same
// channel of one bone, or the same slot, skeletonJson throws.
Anim operator+(Anim a, const Anim& b) {
    a.tracks.insert(a.tracks.end(), b.tracks.begin(), b.tracks.end());
    a.slots.insert(a.slots.end(), b.slots.begin(), b.slots.end());
    return a;
}

// Keys are relative to the setup pose: angle 0, offset (0, 0) and scale (1, 1) leave the bone as
// it was built.
Anim rot(const std::string& bone, std::vector<Key> keys) { return {{{Channel::Rotate, bone, std::move(keys)}}, {}}; }
Anim move(const std::string& bone, std::vector<Key> keys) { return {{{Channel::Translate, bone, std::move(keys)}}, {}}; }
Anim scale(const std::string& bone, std::vector<Key> keys) { return {{{Channel::Scale, bone, std::move(keys)}}, {}}; }
Anim show(const std::string& slot, std::vector<SlotKey> keys) { return {{}, {{slot, std::move(keys)}}}; }

// Goes to both sides and passes through rest: 6 degrees over 1 second gives 6 at 0.25, 0 at 0.5,
// -6 at 0.75 and 0 at 1. For a turn to one side and back use nod.
Anim swing(const std::string& bone, double dur, int cycles, double deg) {
    return rot(bone, cycleKeys(dur, cycles, {{0, {0, 0}}, {0.25, {deg, 0}}, {0.5, {0, 0}}, {0.75, {-deg, 0}}, {1, {0, 0}}}));
}
Anim sway(const std::string& bone, double dur, int cycles, double x, double y) {
    return move(bone, cycleKeys(dur, cycles, {{0, {0, 0}}, {0.25, {x, y}}, {0.5, {0, 0}}, {0.75, {-x, -y}}, {1, {0, 0}}}));
}
Anim hop(const std::string& bone, double dur, int cycles, double x, double y) {
    return move(bone, cycleKeys(dur, cycles, {{0, {0, 0}}, {0.5, {x, y}}, {1, {0, 0}}}));
}
Anim nod(const std::string& bone, double dur, int cycles, double deg) {
    return rot(bone, cycleKeys(dur, cycles, {{0, {0, 0}}, {0.5, {deg, 0}}, {1, {0, 0}}}));
}
// Starts and ends at scale 1, not 0, and reaches (sx, sy) halfway through each cycle.
Anim pulse(const std::string& bone, double dur, int cycles, double sx, double sy) {
    return scale(bone, cycleKeys(dur, cycles, {{0, {1, 1}}, {0.5, {sx, sy}}, {1, {1, 1}}}));
}
// Dur must be at least twice ease, or the second and third keys swap order and validate rejects
// the animation. With dur 1.6 and ease 0.4 the turn is held from 0.4 to 1.2.
Anim turnHold(const std::string& bone, double dur, double deg, double ease) {
    return rot(bone, {{0, 0}, {ease, deg}, {dur - ease, deg}, {dur, 0}});
}
Anim moveHold(const std::string& bone, double dur, double x, double y, double ease) {
    return move(bone, {{0, 0, 0}, {ease, x, y}, {dur - ease, x, y}, {dur, 0, 0}});
}
Anim spin(const std::string& bone, double dur, int cycles, double degPerCycle) {
    std::vector<Key> keys;
    cycles = std::max(1, cycles);
    // Steps of at most a quarter turn, so no reading of the keys can take the short way round.
    int steps = std::max(4, int(std::ceil(std::fabs(degPerCycle) / 90.0)));
    // The angle keeps growing over the cycles instead of starting again at 0, and the keys are not
    // smooth, so the speed stays even. A turn of 360 takes 4 steps of 90, one of 720 takes 8. The
    // bound is inclusive to write the closing key.
    for (int i = 0; i <= cycles * steps; ++i)
        keys.push_back({dur * i / (cycles * double(steps)), degPerCycle * i / double(steps), 0, false});
    return rot(bone, std::move(keys));
}
Anim swap(const std::string& slot, const std::string& setup, const std::string& other, double from, double to) {
    std::vector<SlotKey> keys;
    // When the change starts at 0, its own key is the first one; a setup key here would put two
    // keys at time 0.
    if (from > 0) keys.push_back({0, setup});
    keys.push_back({from, other});
    keys.push_back({to, setup});
    return show(slot, std::move(keys));
}
Anim blink(const std::string& slot, const std::string& open, const std::string& closed, double dur, int times) {
    std::vector<SlotKey> keys{{0, open}};
    for (int i = 0; i < times; ++i) {
        // Each blink closes the eyes for 0.12 seconds, ending 60 % into its share of the time. One
        // blink in 1.33 seconds closes at 0.678 and opens at 0.798. The lower limits below keep a
        // very short animation from closing the eyes at or before time 0.
        double t = dur * (i + 0.6) / times - 0.12;
        keys.push_back({std::max(0.01, t), closed});
        keys.push_back({std::max(0.13, t + 0.12), open});
    }
    // Makes the timeline last the full duration. It must stay the last key, because Hens.cpp
    // renames it to end on another picture.
    keys.push_back({dur, open});
    return show(slot, std::move(keys));
}
Anim talk(const std::string& slot, const std::string& shut, const std::string& open, double from, double to,
          int times) {
    std::vector<SlotKey> keys;
    if (from > 0) keys.push_back({0, shut});
    // Each beat is open for its first half and shut for the second. Two beats from 0.2 to 1.2 open
    // at 0.2 and 0.7 and shut at 0.45 and 0.95. The limit of 1 avoids dividing by zero; with no
    // beats, only shut keys are written.
    double p = (to - from) / std::max(1, times);
    for (int i = 0; i < times; ++i) {
        keys.push_back({from + i * p, open});
        keys.push_back({from + i * p + p * 0.5, shut});
    }
    keys.push_back({to, shut});
    return show(slot, std::move(keys));
}

draw::Style ink(draw::Color c, double lineUnits) { return draw::fill(c, lineUnits); }

// Throws at the first problem found. It runs before pack and skeletonJson, whose lookups by name
// rely on what is checked here.
void validate(const Character& ch) {
    auto fail = [&](const std::string& what) { throw std::runtime_error(ch.name + ": " + what); };
    std::set<std::string> bones, slots, pics;
    std::map<std::string, std::set<std::string>> slotPics;
    if (ch.bones.empty() || !ch.bones.front().parent.empty()) fail("the first bone must be the root");
    for (auto& b : ch.bones) {
        if (b.name.empty()) fail("a bone without a name");
        // Only bones already seen count as known, which forces parents before children. The bone's
        // own name is added afterwards, so it cannot be its own parent.
        if (!b.parent.empty() && !bones.count(b.parent)) fail("bone " + b.name + " has an unknown or later parent " + b.parent);
        if (!bones.insert(b.name).second) fail("two bones named " + b.name);
    }
    for (auto& s : ch.slots) {
        if (!bones.count(s.bone)) fail("slot " + s.name + " rides on unknown bone " + s.bone);
        if (!slots.insert(s.name).second) fail("two slots named " + s.name);
        if (s.pics.empty()) fail("slot " + s.name + " has no picture");
        for (auto& p : s.pics) {
            if (p.w <= 0 || p.h <= 0) fail("picture " + p.name + " has no size");
            if (!p.paint) fail("picture " + p.name + " has no painter");
            // Picture names must be unique over the whole character, not just within a slot,
            // because the atlas and regionOf find regions by name alone.
            if (!pics.insert(p.name).second) fail("two pictures named " + p.name);
            slotPics[s.name].insert(p.name);
        }
    }
    std::set<std::string> names;
    for (auto& [name, a] : ch.animations) {
        if (!names.insert(name).second) fail("two animations named " + name);
        if (a.duration() <= 0) fail("animation " + name + " has no length");
        for (auto& t : a.tracks) {
            if (!bones.count(t.bone)) fail("animation " + name + " moves unknown bone " + t.bone);
            if (t.keys.empty()) fail("animation " + name + " has an empty timeline on " + t.bone);
            // Two keys at the same time are allowed; only going backwards is an error.
            for (size_t i = 1; i < t.keys.size(); ++i)
                if (t.keys[i].t < t.keys[i - 1].t) fail("animation " + name + " has keys out of order on " + t.bone);
        }
        for (auto& s : a.slots) {
            if (!slots.count(s.slot)) fail("animation " + name + " switches unknown slot " + s.slot);
            // A key without a name shows nothing and is accepted. A named picture must belong to
            // this very slot, as attachments are stored under their slot.
            for (auto& k : s.keys)
                if (k.name && !slotPics[s.slot].count(*k.name))
                    fail("animation " + name + " shows " + *k.name + ", which slot " + s.slot + " lacks");
        }
    }
}

// The regions keep pointers to the pictures inside ch, so the page must not outlive that
// character.
Page pack(const Character& ch) {
    std::vector<Region> regions;
    for (auto& s : ch.slots)
        for (auto& p : s.pics) regions.push_back({p.name, 0, 0, pixels(p.w, ch.density), pixels(p.h, ch.density), &p});
    // Tallest first, so that neighbours on a shelf have similar heights and waste little room. The
    // stable sort keeps pictures of equal height in slot order, so the same table gives the same
    // page.
    std::stable_sort(regions.begin(), regions.end(), [](const Region& a, const Region& b) { return a.h > b.h; });
    int widest = 0;
    for (auto& r : regions) widest = std::max(widest, r.w + kSpacing);
    auto pow2 = [](int v) { int p = 64; while (p < v) p *= 2; return p; };

    // Shelves left to right, top to bottom, tried for every power-of-two page width.
    Page best;
    long bestArea = -1;
    // If the widest picture and its gap need more than 4096 pixels, the loop never runs and the
    // page has no regions. The lookup in skeletonJson then throws, and addRecipes reports the
    // character as failed.
    for (int width = pow2(widest); width <= 4096; width *= 2) {
        Page page;
        page.regions = regions;
        int x = kSpacing, y = kSpacing, shelf = 0;
        for (auto& r : page.regions) {
            // Starts a new shelf below the tallest picture of the current one when the next
            // picture and its gap do not fit.
            if (x + r.w + kSpacing > width) { x = kSpacing; y += shelf + kSpacing; shelf = 0; }
            r.x = x;
            r.y = y;
            x += r.w + kSpacing;
            shelf = std::max(shelf, r.h);
        }
        page.width = width;
        page.height = pow2(y + shelf + kSpacing);
        long area = long(page.width) * page.height;
        // The smallest page wins; of equal ones the squarest.
        auto skew = [](const Page& p) { return std::abs(p.width - p.height); };
        // The negative start value lets the first page in. Between 256 x 1024 and 512 x 512 the
        // areas are equal and the square one wins; on a full tie the earlier, narrower page stays.
        if (bestArea < 0 || area < bestArea || (area == bestArea && skew(page) < skew(best))) { best = page; bestArea = area; }
    }
    return best;
}

std::string skeletonJson(const Character& ch, const Page& page) {
    using nlohmann::json;
    auto frames = boneFrames(ch);
    std::map<std::string, const Region*> regionOf;
    for (auto& r : page.regions) regionOf[r.name] = &r;

    json j;
    j["skeleton"] = {{"name", ch.name}, {"width", ch.width}, {"height", ch.height}, {"atlas", ch.name + ".atlas"}};
    json bones = json::array();
    for (auto& b : ch.bones) {
        json jb = {{"name", b.name}};
        if (!b.parent.empty()) {
            double lx, ly;
            // Character space becomes an offset in the parent's turned frame. A head at (30, 100)
            // on an unturned body at (0, 40) is written as (30, 60).
            frames.at(b.parent).toLocal(b.x, b.y, lx, ly);
            jb["parent"] = b.parent;
            jb["x"] = round2(lx);
            jb["y"] = round2(ly);
        } else {
            jb["x"] = round2(b.x);
            jb["y"] = round2(b.y);
        }
        jb["rotation"] = round2(b.rotation);
        jb["scaleX"] = 1;
        jb["scaleY"] = 1;
        jb["length"] = round2(b.length);
        bones.push_back(jb);
    }
    // Bones and slots are arrays because their order counts. Attachments and animations are
    // objects, which the library writes sorted by key, so the text does not depend on the order
    // they were added in.
    j["bones"] = bones;

    json slots = json::array(), attachments = json::object();
    for (auto& s : ch.slots) {
        json js = {{"name", s.name}, {"bone", s.bone}, {"color", "ffffffff"}};
        js["attachment"] = s.hiddenInSetup ? json(nullptr) : json(s.pics.front().name);
        slots.push_back(js);
        const Frame& f = frames.at(s.bone);
        for (auto& p : s.pics) {
            double lx, ly;
            f.toLocal(p.x, p.y, lx, ly);
            const Region* r = regionOf.at(p.name);
            // The opposite rotation cancels the bone's total turn, so the picture stands upright
            // in the setup pose. The size is the region's, padding included, turned back into
            // units: 39 pixels at density 0.5 are 78 units for a 70 unit picture. Using the bare
            // picture size would shrink the drawing.
            attachments[s.name][p.name] = {{"region", p.name},  {"x", round2(lx)},    {"y", round2(ly)},
                                           {"rotation", round2(-f.rot)}, {"scaleX", 1}, {"scaleY", 1},
                                           {"width", round2(r->w / ch.density)}, {"height", round2(r->h / ch.density)}};
        }
    }
    j["slots"] = slots;
    j["attachments"] = attachments;

    // What any animation of the character moves or switches. Every animation holds the setup value
    // of those it leaves alone, so one that starts over another half-way (the game sets animations
    // without resetting the pose) never inherits a raised arm or closed eyes.
    std::set<std::pair<std::string, int>> moved;
    std::set<std::string> switched;
    for (auto& [name, a] : ch.animations) {
        for (auto& t : a.tracks) moved.insert({t.bone, int(t.channel)});
        for (auto& s : a.slots) switched.insert(s.slot);
    }
    std::map<std::string, json> setupPicture;
    for (auto& s : ch.slots) setupPicture[s.name] = s.hiddenInSetup ? json(nullptr) : json(s.pics.front().name);

    json anims = json::object();
    for (auto& [name, a] : ch.animations) {
        json ja = {{"bones", json::object()}, {"slots", json::object()}};
        // Starts with a single rest key for everything in the moved set; the animation's own
        // timelines replace these further down.
        for (auto& [bone, channel] : moved) {
            switch (Channel(channel)) {
                case Channel::Rotate: ja["bones"][bone]["rotate"] = json::array({{{"time", 0}, {"angle", 0}}}); break;
                case Channel::Translate: ja["bones"][bone]["translate"] = json::array({{{"time", 0}, {"x", 0}, {"y", 0}}}); break;
                case Channel::Scale: ja["bones"][bone]["scale"] = json::array({{{"time", 0}, {"x", 1}, {"y", 1}}}); break;
            }
        }
        for (auto& slot : switched) ja["slots"][slot]["attachment"] = json::array({{{"time", 0}, {"name", setupPicture.at(slot)}}});
        std::set<std::pair<std::string, int>> own;
        std::set<std::string> ownSlots;
        for (auto& t : a.tracks) {
            const char* channel = t.channel == Channel::Rotate ? "rotate" : t.channel == Channel::Translate ? "translate" : "scale";
            json keys = json::array();
            for (size_t i = 0; i < t.keys.size(); ++i) {
                const Key& k = t.keys[i];
                json jk = {{"time", round2(k.t)}};
                if (t.channel == Channel::Rotate) jk["angle"] = round2(k.a);
                else { jk["x"] = round2(k.a); jk["y"] = round2(k.b); }
                // A curve describes the way from its key to the next one, so the last key has
                // none.
                if (k.smooth && i + 1 < t.keys.size()) jk["curve"] = kSmooth;
                keys.push_back(jk);
            }
            // Without this check the second timeline would silently overwrite the first in the
            // json object.
            if (!own.insert({t.bone, int(t.channel)}).second)
                throw std::runtime_error(ch.name + ": animation " + name + " has two " + channel + " timelines on " + t.bone);
            ja["bones"][t.bone][channel] = keys;
        }
        for (auto& s : a.slots) {
            json keys = json::array();
            for (auto& k : s.keys) keys.push_back({{"time", round2(k.t)}, {"name", k.name ? json(*k.name) : json(nullptr)}});
            if (!ownSlots.insert(s.slot).second)
                throw std::runtime_error(ch.name + ": animation " + name + " has two attachment timelines on " + s.slot);
            // Replaces the setup picture key written above for this slot.
            ja["slots"][s.slot]["attachment"] = keys;
        }
        anims[name] = ja;
    }
    j["animations"] = anims;
    return j.dump(1) + "\n";
}

// Lists the regions with the positions and sizes pack chose, padding included, so it must be given
// the same page as skeletonJson and paintPage.
std::string atlasText(const Character& ch, const Page& page) {
    std::ostringstream o;
    o << ch.name << ".png\n"
      << "size: " << page.width << "," << page.height << "\n";
    for (auto& r : page.regions)
        o << r.name << "\n  rotate: false\n  xy: " << r.x << ", " << r.y << "\n  size: " << r.w << ", " << r.h << "\n";
    return o.str();
}

bool paintPage(const Character& ch, const Page& page, const std::string& path) {
    draw::Canvas canvas(page.width, page.height);
    cairo_t* cr = canvas.cr();
    for (auto& r : page.regions) {
        canvas.push();
        // The clip keeps a painter that draws past its picture from spilling into the neighbouring
        // regions.
        cairo_rectangle(cr, r.x, r.y, r.w, r.h);
        cairo_clip(cr);
        // Puts the origin at the centre of the region, which is where painters expect it. The move
        // is in page pixels and so has to come before the scaling to units.
        canvas.translate(r.x + r.w / 2.0, r.y + r.h / 2.0);
        canvas.scale(ch.density, ch.density);
        r.pic->paint(canvas, r.pic->w, r.pic->h);
        canvas.pop();
    }
    return canvas.save(path);
}

// Builds, checks and packs the character at once, while the files are written later, when the
// recipes run.
void addRecipes(std::vector<assetgen::Recipe>& out, const std::string& name, std::function<Character()> build) {
    std::shared_ptr<const Character> ch;
    std::string error;
    Page page;
    std::string jsonText, atlas;
    try {
        auto made = std::make_shared<Character>(build());
        if (made->name != name) throw std::runtime_error("built as " + made->name);
        validate(*made);
        page = pack(*made);
        jsonText = skeletonJson(*made, page);
        atlas = atlasText(*made, page);
        // Set last, so an exception in any step above leaves ch empty and leads to the failure
        // branch.
        ch = made;
    } catch (const std::exception& e) {
        error = e.what();
        // Errors from validate already start with the character's name; others, such as a failed
        // lookup, get it added here.
        if (error.rfind(name + ":", 0) != 0) error = name + ": " + error;
    }
    if (!ch) {
        // Still list the files, so the failure shows when they are made instead of silently missing.
        for (const char* ext : {".json", ".atlas", ".png"})
            out.push_back({name + ext, error, [error](const std::string&) {
                               std::fprintf(stderr, "skeleton: %s\n", error.c_str());
                               return false;
                           }});
        return;
    }
    auto writeText = [](const std::string& text) {
        // The text is copied into the writer, because the recipe outlives this call.
        return [text](const std::string& path) {
            std::ofstream f(path, std::ios::binary);
            f << text;
            // Flushing before the test makes a file that could not be opened or fully written
            // count as a failure.
            return bool(f.flush());
        };
    };
    const size_t first = out.size();
    out.push_back({ch->name + ".json", jsonText, writeText(jsonText)});
    out.push_back({ch->name + ".atlas", atlas, writeText(atlas)});
    // The painter holds both the page and the shared character, since the page's regions point
    // into that character's pictures.
    assetgen::Recipe png{ch->name + ".png", atlas,
                         [ch, page](const std::string& path) { return paintPage(*ch, page, path); }};
    png.width = page.width;
    png.height = page.height;
    out.push_back(png);
    // The rig's own code is part of every key: a change in how files are written remakes them all.
    assetgen::dependOn(out, first, {"tools/assetgen/skeletons/Rig.h", "tools/assetgen/skeletons/Rig.cpp"});
}

}  // namespace rig
