// The generated character skeletons: each loads through the engine's skeleton loader, holds every
// bone and animation the screens ask for, and every animation moves the character the way its name
// says (jumps go up and land, eating lowers the head, _EB ones blink), starting and ending on the
// setup pose. Sizes are checked where the screens place the characters.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/Ref.h"
#include "engine/io/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/Atlas.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonData.h"

using namespace engine;

namespace {
namespace fs = std::filesystem;

// What the screens ask of each skeleton: the bones they look up and the animations they play.
struct Needs {
    const char* name;
    std::vector<std::string> bones;
    std::vector<std::string> animations;
};

const std::vector<std::string> kMapGirl = {"Ideal_Normal", "Down_Happy", "Down_Normal", "Hello_Happy_EB",
                                           "Looking_Left_Happy_EB"};
const std::vector<std::string> kCelebrationGirl = {"Fully_Normal_EB", "Fully_Happy"};

std::vector<std::string> join(std::initializer_list<std::vector<std::string>> lists) {
    std::vector<std::string> out;
    for (auto& l : lists) out.insert(out.end(), l.begin(), l.end());
    return out;
}

const std::vector<Needs>& needs() {
    static const std::vector<Needs> table = {
        // Main menu, dress-up girl of the map, celebration.
        {"Girl_1", {}, join({{"Ideal_Happy", "Ideal_Normal_EB", "Looking_Left_Happy_EB", "Looking_Left_Happy_Normal",
                              "Looking_Right_Happy", "Looking_Right_Happy_EB", "Down_Happy", "Extra_EB", "Up_Happy_EB"},
                             kMapGirl, kCelebrationGirl})},
        // Tomato girl of the map, celebration.
        {"Girl_2", {}, join({{"Up_Happy"}, kMapGirl, kCelebrationGirl})},
        // Harvest girl of the map, celebration with her work animations.
        {"Girl_3", {}, join({{"Extra_EB", "Up_Happy_EB", "Wheat", "Wheat_EB", "Tomato", "Tomato_EB"}, kMapGirl,
                             kCelebrationGirl})},
        {"Girl_4", {}, join({{"Down_Normal"}, kCelebrationGirl})},
        {"Horse", {"Body_"}, {"Idle", "Idle_EB", "Idle_Happy", "Idle_Happy_EB", "Lookaround", "Lookaround_Happy", "Happy"}},
        {"WhiteSheep", {}, {"Ideal", "Ideal_EB", "Ideal2", "Ideal2_EB", "Happy", "Happy_EB", "Jump", "Jump_EB", "Dance",
                            "Dance_EB", "Lookaround", "Lookaround_Happy", "Eat", "YesSir_3_Bags_Full",
                            "YesSir_3_Bags_Full_EB"}},
        {"Little_hen", {}, {"Idle", "Idle_EB", "eating", "running", "walking"}},
        // The hens of the feeding game and the rooster of the map ("Idle", "Ideal").
        {"Hen_Exp", {}, {"Ideal", "Ideal_EB", "Idle", "Happy", "Happy_EB", "Sad", "Sad_EB", "Laugh", "Head_Down",
                         "Head_Down_EB"}},
        {"Cow_Front_Exp", {}, {"Eat", "Ideal_EB", "Sad_EB", "Ideal2"}},
        {"duck", {}, {"Walk_EB"}},
        {"red tractor farmer", {}, {"driving_EB"}},
        {"Sun", {}, {"idle"}},
    };
    return table;
}

std::string assets() { return PF_ASSETS_DIR; }

std::string readText(const std::string& path) { return engine::readWholeFile(path).value_or(""); }

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The state of a posed skeleton that the checks look at.
struct Pose {
    std::vector<Vec2> position;     // bone world positions
    std::vector<float> rotation;    // bone local rotations
    std::vector<std::string> shown; // slot attachments
    std::vector<Vec2> corners;      // world corners of every shown picture, four per slot
};

class SkeletonAssets : public ::testing::Test {
protected:
    void SetUp() override {
        auto& fu = FileUtils::instance();
        const auto& paths = fu.searchPaths();
        if (std::find(paths.begin(), paths.end(), assets()) == paths.end()) fu.addSearchPath(assets());
    }

    // A node of the skeleton at load scale 1, kept alive by the test.
    RefPtr<SkeletonAnimation> node(const std::string& name) {
        auto data = SkeletonData::load(name + ".json", name + ".atlas", 1.0f);
        if (!data) return nullptr;
        RefPtr<SkeletonAnimation> s(SkeletonAnimation::createWithData(data));
        s->setToSetupPose();
        s->updateWorldTransform();
        return s;
    }

    static Pose capture(SkeletonAnimation& s) {
        Pose p;
        for (auto& b : s.getBones()) {
            p.position.push_back(b.getWorldPosition());
            p.rotation.push_back(b.getRotation());
        }
        for (auto& slot : s.getSkeletonData()->slots) {
            p.shown.push_back(s.getSlotAttachmentName(slot.name));
            int a = slot.findAttachment(p.shown.back());
            const Affine& w = s.getBones()[slot.bone].getWorldTransform();
            for (int i = 0; i < 4; ++i) p.corners.push_back(a < 0 ? Vec2{0, 0} : w.apply(slot.attachments[a].corners[i]));
        }
        return p;
    }

    // Plays an animation once from the setup pose and samples it every 1/60 s through its end.
    static std::vector<Pose> play(SkeletonAnimation& s, const std::string& name) {
        s.clearTracks();
        s.setToSetupPose();
        s.updateWorldTransform();
        std::vector<Pose> poses{capture(s)};
        const Animation* a = s.getSkeletonData()->findAnimation(name);
        if (!a || !s.setAnimation(0, name, false)) return poses;
        s.advance(0);
        s.updateWorldTransform();
        poses.push_back(capture(s));
        int steps = int(std::ceil(a->duration * 60)) + 1;
        for (int i = 0; i < steps; ++i) {
            s.advance(1.0f / 60);
            s.updateWorldTransform();
            poses.push_back(capture(s));
        }
        return poses;
    }

    // Axis-aligned bounds of the setup pose's pictures, in the node's space.
    static Rect setupBounds(SkeletonAnimation& s) {
        s.setToSetupPose();
        s.updateWorldTransform();
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        const SkeletonData* d = s.getSkeletonData();
        for (auto& slot : d->slots) {
            if (slot.attachment < 0) continue;
            const Affine& w = s.getBones()[slot.bone].getWorldTransform();
            for (const Vec2& c : slot.attachments[slot.attachment].corners) {
                Vec2 p = w.apply(c);
                x0 = std::min(x0, p.x); x1 = std::max(x1, p.x);
                y0 = std::min(y0, p.y); y1 = std::max(y1, p.y);
            }
        }
        return Rect(x0, y0, x1 - x0, y1 - y0);
    }
};

TEST_F(SkeletonAssets, FilesAgreeWithEachOther) {
    for (const Needs& n : needs()) {
        SCOPED_TRACE(n.name);
        std::string base = assets() + "/" + n.name;
        ASSERT_TRUE(fs::exists(base + ".json")) << "missing " << base << ".json";
        nlohmann::json j = nlohmann::json::parse(readText(base + ".json"), nullptr, false);
        ASSERT_FALSE(j.is_discarded()) << "the json does not parse";
        Atlas atlas = Atlas::parse(readText(base + ".atlas"), std::string(n.name) + ".atlas");
        ASSERT_TRUE(atlas.isValid()) << atlas.error;
        EXPECT_EQ(atlas.page, std::string(n.name) + ".png");
        EXPECT_EQ(j["skeleton"].value("atlas", ""), std::string(n.name) + ".atlas");

        // The page holds every region, and has the size the atlas claims.
        Image page = Image::load(assets() + "/" + atlas.page);
        ASSERT_TRUE(page.isValid()) << "page image does not decode";
        EXPECT_EQ(page.width(), atlas.pageWidth);
        EXPECT_EQ(page.height(), atlas.pageHeight);
        for (auto& r : atlas.regions) {
            EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= atlas.pageWidth && r.y + r.height <= atlas.pageHeight)
                << r.name << " lies outside the page";
            // Something is drawn in it: its centre row is not all transparent.
            int y = r.y + r.height / 2, opaque = 0;
            for (int x = r.x; x < r.x + r.width; ++x) opaque += (page.pixel(x, y) >> 24) != 0;
            EXPECT_GT(opaque, 0) << r.name << " is empty";
        }

        std::set<std::string> bones;
        for (auto& b : j["bones"]) {
            if (b.contains("parent")) {
                EXPECT_TRUE(bones.count(b["parent"].get<std::string>())) << b["name"] << "'s parent comes later";
            }
            bones.insert(b["name"].get<std::string>());
        }
        for (auto& slot : j["slots"]) {
            std::string name = slot["name"];
            EXPECT_TRUE(bones.count(slot["bone"].get<std::string>())) << "slot " << name << " has no bone";
            ASSERT_TRUE(j["attachments"].contains(name)) << "slot " << name << " has no pictures";
            for (auto& [attachment, a] : j["attachments"][name].items())
                EXPECT_NE(atlas.findRegion(a.value("region", attachment)), nullptr) << attachment << " has no region";
        }
    }
}

TEST_F(SkeletonAssets, LoadThroughTheEngineWithEveryBoneAndAnimationTheScreensUse) {
    for (const Needs& n : needs()) {
        SCOPED_TRACE(n.name);
        auto s = node(n.name);
        ASSERT_TRUE(s && s->isValid()) << n.name << " does not load";
        for (auto& b : n.bones) EXPECT_NE(s->findBone(b), nullptr) << "no bone " << b;
        for (auto& a : n.animations) {
            EXPECT_TRUE(s->hasAnimation(a)) << "no animation " << a;
            EXPECT_NE(s->setAnimation(0, a, true), nullptr) << a << " cannot be set";
            EXPECT_EQ(s->getCurrentAnimationName(0), a);
        }
    }
}

// Every animation moves something, starts and ends on the setup pose (so looping it, or following it
// with another, shows no jump), and blinks exactly when its name ends in "_EB".
TEST_F(SkeletonAssets, EveryAnimationMovesLoopsCleanlyAndBlinksWhenNamedSo) {
    for (const Needs& n : needs()) {
        auto s = node(n.name);
        ASSERT_TRUE(s);
        const float height = s->getSkeletonData()->height;
        for (const std::string& a : s->getAnimationNames()) {
            SCOPED_TRACE(std::string(n.name) + " / " + a);
            auto poses = play(*s, a);
            ASSERT_GT(poses.size(), 10u) << "too short to see";
            const Pose& setup = poses.front();
            float moved = 0;
            bool closes = false, switches = false;
            for (auto& p : poses) {
                for (size_t c = 0; c < p.corners.size(); ++c)
                    if (p.shown[c / 4] == setup.shown[c / 4])
                        moved = std::max(moved, std::hypot(p.corners[c].x - setup.corners[c].x, p.corners[c].y - setup.corners[c].y));
                for (size_t i = 0; i < p.shown.size(); ++i) {
                    switches |= p.shown[i] != setup.shown[i];
                    closes |= p.shown[i].find("closed") != std::string::npos;
                }
            }
            EXPECT_GT(moved, height * 0.015f) << "hardly moves (" << moved << " units)";
            EXPECT_EQ(closes, endsWith(a, "_EB")) << (closes ? "blinks without _EB" : "does not blink");
            if (endsWith(a, "_EB")) {
                EXPECT_TRUE(switches);
            }
            const Pose& last = poses.back();
            for (size_t b = 0; b < last.position.size(); ++b) {
                EXPECT_NEAR(last.position[b].x, setup.position[b].x, 0.5f) << s->getBones()[b].getName();
                EXPECT_NEAR(last.position[b].y, setup.position[b].y, 0.5f) << s->getBones()[b].getName();
                EXPECT_NEAR(std::fmod(last.rotation[b] - setup.rotation[b] + 720.0f, 360.0f), 0.0f, 0.5f)
                    << s->getBones()[b].getName();
            }
            EXPECT_EQ(last.shown, setup.shown) << "ends on other pictures than it started";
        }
    }
}

// The screens often set an animation over one that is half-way through, without going back to the
// setup pose first; the new one must look exactly as when it starts from rest (no arm left raised,
// no eyes left shut).
TEST_F(SkeletonAssets, AnAnimationSetHalfWayThroughAnotherShowsNoLeftovers) {
    for (const Needs& n : needs()) {
        auto s = node(n.name);
        ASSERT_TRUE(s);
        auto names = s->getAnimationNames();
        std::map<std::string, Pose> fresh;
        for (auto& b : names) {
            s->clearTracks();
            s->setToSetupPose();
            s->setAnimation(0, b, false);
            s->advance(0);
            s->updateWorldTransform();
            fresh[b] = capture(*s);
        }
        for (auto& a : names)
            for (auto& b : names) {
                SCOPED_TRACE(std::string(n.name) + ": " + b + " over " + a);
                s->clearTracks();
                s->setToSetupPose();
                s->setAnimation(0, a, true);
                s->advance(s->getSkeletonData()->findAnimation(a)->duration * 0.45f);
                s->setAnimation(0, b, false);
                s->advance(0);
                s->updateWorldTransform();
                Pose p = capture(*s);
                const Pose& want = fresh[b];
                ASSERT_EQ(p.shown, want.shown);
                for (size_t i = 0; i < p.position.size(); ++i) {
                    ASSERT_NEAR(p.position[i].x, want.position[i].x, 0.01f) << s->getBones()[i].getName();
                    ASSERT_NEAR(p.position[i].y, want.position[i].y, 0.01f) << s->getBones()[i].getName();
                    ASSERT_NEAR(p.rotation[i], want.rotation[i], 0.01f) << s->getBones()[i].getName();
                }
            }
    }
}

// The motion each name promises, measured on one bone or slot.
enum class Check {
    Rises,        // the bone goes up by at least `amount` × height and comes back down
    Lowers,       // the bone goes down by at least `amount` × height
    MovesLeft,    // world x decreases by at least `amount` × height
    MovesRight,   // world x increases by at least `amount` × height
    Raises,       // local rotation moves by at least `amount` degrees (either way)
    RocksBothWays,  // local rotation goes past +amount and -amount degrees
    TurnsFully,   // local rotation covers a whole turn
    Talks,        // the slot changes picture at least `amount` times
    Shows,        // the slot shows the picture `picture` at some moment
};
struct Meaning {
    const char* character;
    const char* animation;
    const char* part;  // bone, or slot for Talks
    Check check;
    float amount;
    const char* picture = "";
};
const Meaning kMeanings[] = {
    {"Girl_1", "Looking_Left_Happy_EB", "eyes", Check::MovesLeft, 0.02f},
    {"Girl_1", "Looking_Left_Happy_Normal", "eyes", Check::MovesLeft, 0.02f},
    {"Girl_1", "Looking_Right_Happy", "eyes", Check::MovesRight, 0.02f},
    {"Girl_1", "Looking_Right_Happy_EB", "eyes", Check::MovesRight, 0.02f},
    {"Girl_1", "Down_Normal", "eyes", Check::Lowers, 0.02f},
    {"Girl_3", "Down_Happy", "eyes", Check::Lowers, 0.02f},
    {"Girl_2", "Hello_Happy_EB", "armR", Check::Raises, 100},
    {"Girl_2", "Hello_Happy_EB", "mouth", Check::Talks, 3},
    {"Girl_2", "Up_Happy", "armL", Check::Raises, 100},
    {"Girl_2", "Up_Happy", "root", Check::Rises, 0.04f},
    {"Girl_4", "Fully_Happy", "root", Check::Rises, 0.08f},
    {"Girl_3", "Wheat", "armR", Check::RocksBothWays, 15},
    {"Girl_3", "Tomato", "armR", Check::Raises, 100},
    {"Girl_3", "Tomato_EB", "prop", Check::Shows, 0, "girl_tomato"},
    {"Girl_3", "Wheat_EB", "prop", Check::Shows, 0, "girl_wheat"},
    {"Girl_1", "Extra_EB", "body", Check::RocksBothWays, 5},
    {"Horse", "Happy", "root", Check::Rises, 0.04f},
    {"Horse", "Happy", "legFront", Check::Raises, 20},
    {"Horse", "Lookaround", "head", Check::Rises, 0.02f},
    {"Horse", "Lookaround", "head", Check::Lowers, 0.02f},
    {"Horse", "Idle", "tail", Check::RocksBothWays, 5},
    {"WhiteSheep", "Jump", "root", Check::Rises, 0.25f},
    {"WhiteSheep", "Jump_EB", "root", Check::Rises, 0.25f},
    {"WhiteSheep", "Happy", "root", Check::Rises, 0.05f},
    {"WhiteSheep", "Eat", "eyes", Check::Lowers, 0.15f},
    {"WhiteSheep", "Dance", "body", Check::RocksBothWays, 5},
    {"WhiteSheep", "Lookaround", "head", Check::RocksBothWays, 8},
    {"WhiteSheep", "YesSir_3_Bags_Full", "mouth", Check::Talks, 5},
    {"Little_hen", "eating", "eye", Check::Lowers, 0.1f},
    {"Little_hen", "walking", "legL", Check::RocksBothWays, 15},
    {"Little_hen", "running", "legR", Check::RocksBothWays, 25},
    {"Hen_Exp", "Head_Down", "head", Check::Lowers, 0.1f},
    {"Hen_Exp", "Head_Down_EB", "head", Check::Lowers, 0.1f},
    {"Hen_Exp", "Happy", "root", Check::Rises, 0.05f},
    {"Hen_Exp", "Sad", "head", Check::Lowers, 0.03f},
    {"Hen_Exp", "Laugh", "beak", Check::Talks, 5},
    {"Cow_Front_Exp", "Eat", "mouth", Check::Talks, 3},
    {"Cow_Front_Exp", "Sad_EB", "head", Check::Lowers, 0.04f},
    {"duck", "Walk_EB", "legL", Check::RocksBothWays, 15},
    {"red tractor farmer", "driving_EB", "wheelBack", Check::TurnsFully, 0},
    {"red tractor farmer", "driving_EB", "wheelFront", Check::TurnsFully, 0},
    {"red tractor farmer", "driving_EB", "chassis", Check::Rises, 0.005f},
    {"Sun", "idle", "rays", Check::RocksBothWays, 10},
};

TEST_F(SkeletonAssets, AnimationsDoWhatTheirNamesSay) {
    for (const Meaning& m : kMeanings) {
        SCOPED_TRACE(std::string(m.character) + " / " + m.animation + " / " + m.part);
        auto s = node(m.character);
        ASSERT_TRUE(s);
        const SkeletonData* d = s->getSkeletonData();
        ASSERT_TRUE(s->hasAnimation(m.animation));
        auto poses = play(*s, m.animation);
        const float h = d->height;
        if (m.check == Check::Talks || m.check == Check::Shows) {
            int slot = d->findSlot(m.part);
            ASSERT_GE(slot, 0) << "no slot";
            int changes = 0;
            bool shown = false;
            for (size_t i = 1; i < poses.size(); ++i) {
                changes += poses[i].shown[slot] != poses[i - 1].shown[slot];
                shown |= poses[i].shown[slot] == m.picture;
            }
            if (m.check == Check::Talks) EXPECT_GE(changes, int(m.amount));
            else EXPECT_TRUE(shown) << "never shows " << m.picture;
            continue;
        }
        int bone = d->findBone(m.part);
        ASSERT_GE(bone, 0) << "no bone";
        const Pose& setup = poses.front();
        float up = 0, down = 0, left = 0, right = 0, rotMin = 0, rotMax = 0;
        for (auto& p : poses) {
            float dx = p.position[bone].x - setup.position[bone].x, dy = p.position[bone].y - setup.position[bone].y;
            float dr = p.rotation[bone] - setup.rotation[bone];
            up = std::max(up, dy); down = std::max(down, -dy);
            right = std::max(right, dx); left = std::max(left, -dx);
            rotMin = std::min(rotMin, dr); rotMax = std::max(rotMax, dr);
        }
        switch (m.check) {
            case Check::Rises: EXPECT_GE(up, m.amount * h); break;
            case Check::Lowers: EXPECT_GE(down, m.amount * h); break;
            case Check::MovesLeft: EXPECT_GE(left, m.amount * h); EXPECT_LT(right, left * 0.5f); break;
            case Check::MovesRight: EXPECT_GE(right, m.amount * h); EXPECT_LT(left, right * 0.5f); break;
            case Check::Raises: EXPECT_GE(std::max(rotMax, -rotMin), m.amount); break;
            case Check::RocksBothWays: EXPECT_GE(rotMax, m.amount); EXPECT_LE(rotMin, -m.amount); break;
            case Check::TurnsFully: EXPECT_GE(rotMax - rotMin, 359.0f); break;
            case Check::Talks:
            case Check::Shows: break;
        }
    }
}

// Where the screens put each character and how big it must look there (design points of the
// 1024 x 768 screen): it has to read at that size and not crowd its neighbours.
struct Placement {
    const char* character;
    const char* where;
    float scale;
    float minHeight, maxHeight, maxWidth;
};
const Placement kPlacements[] = {
    {"Girl_1", "main menu, 0.8 at (153, 107)", 0.8f, 200, 330, 260},
    {"Girl_1", "celebration, four girls 185-199 points apart", 1.0f, 250, 400, 200},
    {"Girl_4", "celebration", 1.0f, 250, 400, 200},
    {"Girl_2", "farm map tomato girl", 0.4f, 90, 170, 120},
    {"Horse", "horse washing, 0.65 at (571, 16)", 0.65f, 320, 560, 700},
    {"Horse", "main menu, 0.22 at (900, 244)", 0.22f, 110, 200, 240},
    {"WhiteSheep", "main menu, 0.2 at (879, 61)", 0.2f, 60, 130, 150},
    {"Hen_Exp", "hen feeding, 0.3, hens 200 points apart", 0.3f, 120, 220, 190},
    {"Hen_Exp", "farm map rooster, 0.1", 0.1f, 40, 80, 70},
    {"Little_hen", "farm map, 0.5", 0.5f, 45, 90, 90},
    {"Cow_Front_Exp", "farm map, 0.2", 0.2f, 80, 140, 120},
    {"duck", "farm map, 0.5", 0.5f, 40, 90, 90},
    {"red tractor farmer", "tractor game, 0.2 at (321, 190)", 0.2f, 130, 220, 260},
    {"red tractor farmer", "farm map, 0.12", 0.12f, 80, 130, 150},
    {"Sun", "sky, mean scale at (773, 624)", 1.0f, 180, 300, 300},
};

TEST_F(SkeletonAssets, CharactersHaveTheirSizeWhereTheScreensPutThem) {
    for (const Placement& p : kPlacements) {
        SCOPED_TRACE(std::string(p.character) + " in " + p.where);
        auto s = node(p.character);
        ASSERT_TRUE(s);
        Rect r = setupBounds(*s);
        float w = r.size.width * p.scale, h = r.size.height * p.scale;
        EXPECT_GE(h, p.minHeight);
        EXPECT_LE(h, p.maxHeight);
        EXPECT_LE(w, p.maxWidth);
    }
}

TEST_F(SkeletonAssets, FeetOrCentreSitOnTheNodeOrigin) {
    // Standing characters have their feet (or wheels) at y = 0 and stand centred on x = 0, so a
    // position on the screen is where they stand; the sun is centred on its position.
    for (const Needs& n : needs()) {
        SCOPED_TRACE(n.name);
        auto s = node(n.name);
        ASSERT_TRUE(s);
        Rect r = setupBounds(*s);
        float h = r.size.height, midX = r.origin.x + r.size.width / 2;
        if (std::string(n.name) == "Sun") {
            EXPECT_NEAR(r.origin.y + h / 2, 0, h * 0.05f);
        } else {
            EXPECT_NEAR(r.origin.y, 0, h * 0.03f);
        }
        EXPECT_NEAR(midX, 0, r.size.width * 0.2f);
    }
}

// The washing screen pins a picture of the body to "Body_" with anchor (0.1, 0.4), flipped both
// ways and turned by the bone: that puts the picture's centre at the bone + (-0.4 w, -0.1 h). It
// must land where the skeleton's own body picture is.
TEST_F(SkeletonAssets, HorseBodyBoneCarriesTheBodyPictureTheWashingScreenFollows) {
    auto s = node("Horse");
    ASSERT_TRUE(s);
    const SkeletonData* d = s->getSkeletonData();
    int bone = d->findBone("Body_");
    ASSERT_GE(bone, 0);
    int slot = d->findSlot("body");
    ASSERT_GE(slot, 0);
    const SlotData& body = d->slots[slot];
    EXPECT_EQ(body.bone, bone) << "the body picture must ride on Body_";
    const RegionAttachment& a = body.attachments[body.attachment];
    const Bone& b = s->getBones()[bone];
    EXPECT_NEAR(std::fmod(b.getRotation() + 360.0f, 360.0f), 180.0f, 0.5f);
    Vec2 centre = b.getWorldTransform().apply({a.x, a.y});
    EXPECT_NEAR(centre.x, b.getWorldX() - 0.4f * a.width, 3.0f);
    EXPECT_NEAR(centre.y, b.getWorldY() - 0.1f * a.height, 3.0f);
}

TEST_F(SkeletonAssets, TheFourGirlsLookDifferent) {
    std::set<std::string> pages;
    for (const char* girl : {"Girl_1", "Girl_2", "Girl_3", "Girl_4"}) pages.insert(readText(assets() + "/" + girl + ".png"));
    EXPECT_EQ(pages.size(), 4u);
}

}  // namespace
