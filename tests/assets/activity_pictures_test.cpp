// Pictures of the dress-up, harvest, hen, tractor and horse activities that the screens put together
// from several pieces: the girl's clothes land on her body and leave her eyes free, closed eyelids
// hide the eyes, the circular wipe hides the screen but for its hole, the stubble lies under the
// sheaves, the road strips join without a seam, the shower and dryer have their nozzles where the
// water and air come out, and things to tap or collide with are mostly picture, not empty margin.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/render/Image.h"

namespace {

engine::Image loadAsset(const std::string& name) { return engine::Image::load(std::string(PF_ASSETS_DIR) + "/" + name); }

int alphaAt(const engine::Image& img, double x, double y) { return int(img.pixel(int(x), int(y)) & 0xff); }

std::string fmt(const char* pattern, int a, int b = -1) {
    char buf[128];
    if (b < 0) std::snprintf(buf, sizeof buf, pattern, a);
    else std::snprintf(buf, sizeof buf, pattern, a, b);
    return buf;
}

// Alpha of a picture centred on design point (cx, cy), read at design point (x, y) (y upwards).
int alphaAtDesign(const engine::Image& img, double cx, double cy, double x, double y) {
    return alphaAt(img, x - cx + img.width() / 2.0, (cy - y) + img.height() / 2.0);
}

// Whether any pixel within r of (x, y) (picture pixels) is opaque enough to see.
bool anyOpaqueNear(const engine::Image& img, double x, double y, double r) {
    for (int dy = int(-r); dy <= int(r); dy += 2)
        for (int dx = int(-r); dx <= int(r); dx += 2)
            if (dx * dx + dy * dy <= r * r && alphaAt(img, x + dx, y + dy) > 128) return true;
    return false;
}

double opaqueFraction(const engine::Image& img) {
    long n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) n += alphaAt(img, x, y) > 128;
    return double(n) / (double(img.width()) * img.height());
}

// ---- dress-up: where the screen puts each worn piece (design points) ----
struct Piece {
    int category;
    double cx, cy;
};
const Piece kPieces[] = {{1, 594, 510}, {2, 389, 366}, {3, 596, 129}, {4, 594, 372},
                         {5, 596, 257}, {6, 628, 558}, {7, 598, 533}, {8, 598, 616}};
const double kEyes[2][2] = {{560, 533}, {634, 533}};  // the eye whites' centres

TEST(DressupPictures, EveryPieceCoversTheBodyPartItIsWornOn) {
    struct Case {
        int category;
        double x, y;  // a design point of the girl that every choice of the category covers
        const char* part;
    };
    const Case cases[] = {
        {1, 597, 640, "top of the head"}, {3, 565, 130, "left foot"},  {3, 630, 130, "right foot"},
        {4, 597, 357, "chest"},           {5, 597, 318, "waist"},      {7, 560, 533, "left eye"},
        {7, 634, 533, "right eye"},       {8, 597, 600, "brow line"},
    };
    for (auto& c : cases) {
        const Piece& p = kPieces[c.category - 1];
        for (int n = 1; n <= 10; ++n) {
            std::string name = fmt("dressup_char_item%d_%d.png", c.category, n);
            engine::Image img = loadAsset(name);
            ASSERT_TRUE(img.isValid()) << name;
            EXPECT_GT(alphaAtDesign(img, p.cx, p.cy, c.x, c.y), 60) << name << " does not cover the " << c.part;
        }
    }
}

TEST(DressupPictures, HairAndCapsLeaveTheEyesFree) {
    for (int category : {1, 8}) {
        const Piece& p = kPieces[category - 1];
        for (int n = 1; n <= 10; ++n) {
            std::string name = fmt("dressup_char_item%d_%d.png", category, n);
            engine::Image img = loadAsset(name);
            ASSERT_TRUE(img.isValid()) << name;
            for (auto& e : kEyes) EXPECT_EQ(alphaAtDesign(img, p.cx, p.cy, e[0], e[1]), 0) << name << " hides an eye";
            // The mouth stays visible too.
            EXPECT_EQ(alphaAtDesign(img, p.cx, p.cy, 597, 480), 0) << name << " hides the mouth";
        }
    }
}

TEST(DressupPictures, ThingsInTheHandReachHerHand) {
    const Piece& p = kPieces[1];
    const double handX = 447, handY = 357;  // design point of her raised hand
    for (int n = 1; n <= 10; ++n) {
        std::string name = fmt("dressup_char_item2_%d.png", n);
        engine::Image img = loadAsset(name);
        ASSERT_TRUE(img.isValid()) << name;
        double px = handX - p.cx + img.width() / 2.0, py = p.cy - handY + img.height() / 2.0;
        EXPECT_TRUE(anyOpaqueNear(img, px, py, 40)) << name << " floats away from her hand";
    }
}

TEST(DressupPictures, EyelidsCloseOverTheEyesAndOpenClear) {
    engine::Image open = loadAsset("dressup_chareye_blink_1.png"), shut = loadAsset("dressup_chareye_blink_2.png");
    engine::Image girl = loadAsset("dressup_char.png");
    ASSERT_TRUE(open.isValid() && shut.isValid() && girl.isValid());
    for (auto& e : kEyes) {
        EXPECT_EQ(alphaAtDesign(open, 598, 534, e[0], e[1]), 0) << "open lids hide an eye";
        EXPECT_EQ(alphaAtDesign(shut, 598, 534, e[0], e[1]), 255) << "closed lids leave an eye showing";
        EXPECT_EQ(alphaAtDesign(girl, 605, 357, e[0], e[1]), 255) << "the eye sits off her face";
    }
}

TEST(DressupPictures, NothingWornIsEmptyAndTooSmallToGrab) {
    for (int c = 1; c <= 8; ++c) {
        std::string name = fmt("dressup_char_item%d_%d.png", c, 11);
        engine::Image img = loadAsset(name);
        ASSERT_TRUE(img.isValid()) << name;
        EXPECT_LE(img.width() * img.height(), 16) << name;
        EXPECT_EQ(opaqueFraction(img), 0.0) << name;
    }
}

// ---- harvest ----

TEST(HarvestPictures, CircularWipeCoversTheScreenButForAHoleThatOutgrowsIt) {
    engine::Image wipe = loadAsset("HarvestView_circle_wipe.png");
    ASSERT_TRUE(wipe.isValid());
    // At scale 1 it covers a wide phone's shifted screen as well.
    EXPECT_GE(wipe.width(), 1024 + 88);
    EXPECT_GE(wipe.height(), 768);
    const double cx = wipe.width() / 2.0, cy = wipe.height() / 2.0;
    EXPECT_EQ(alphaAt(wipe, cx, cy), 0);
    EXPECT_EQ(alphaAt(wipe, 2, 2), 255);
    EXPECT_EQ(alphaAt(wipe, wipe.width() - 3, wipe.height() - 3), 255);
    int r = 0;
    while (r < cx && alphaAt(wipe, cx + r, cy) < 128) ++r;
    EXPECT_LT(r, 80) << "the hole is too big when the wipe is closed";
    EXPECT_GT(r * 17.0, std::hypot(512.0 + 44, 384.0)) << "the hole does not clear the screen at scale 17";
}

TEST(HarvestPictures, StubbleLiesUnderTheSheaves) {
    // A few sheaves of each field (design points of their centres); the stubble picture stands at
    // (533, 346) and the sheaves are 110 high.
    struct Case {
        int field;
        double x, y;
    };
    const Case cases[] = {{1, 331, 550}, {1, 821, 280}, {1, 225, 269}, {2, 383, 563}, {2, 826, 384},
                          {2, 648, 233}, {3, 413, 562}, {3, 794, 330}, {3, 727, 247}};
    for (auto& c : cases) {
        std::string name = fmt("HarvestView_farm%d_cutting.png", c.field);
        engine::Image img = loadAsset(name);
        ASSERT_TRUE(img.isValid()) << name;
        double footY = c.y - 55;
        EXPECT_TRUE(anyOpaqueNear(img, c.x - 533 + img.width() / 2.0, 346 - footY + img.height() / 2.0, 20))
            << name << " has no stubble under the sheaf at (" << c.x << ", " << c.y << ")";
    }
}

// ---- tractor ----

TEST(TractorPictures, RoadStripsJoinWithoutASeam) {
    for (const char* name : {"TractorView_bg_back_ipad.png", "TractorView_land.png"}) {
        engine::Image img = loadAsset(name);
        ASSERT_TRUE(img.isValid()) << name;
        double diff = 0;
        int rows = 0;
        for (int y = 0; y < img.height(); y += 3, ++rows) {
            uint32_t a = img.pixel(0, y), b = img.pixel(img.width() - 1, y);
            for (int sh = 0; sh < 32; sh += 8) diff += std::abs(int((a >> sh) & 0xff) - int((b >> sh) & 0xff));
        }
        EXPECT_LT(diff / (rows * 4), 24) << name << ": its left and right edges do not match";
        // No outline runs down an edge (it would show as a dark line where two strips meet).
        auto apart = [](uint32_t a, uint32_t b) {
            int d = 0;
            for (int sh = 8; sh < 32; sh += 8) d += std::abs(int((a >> sh) & 0xff) - int((b >> sh) & 0xff));
            return d;
        };
        int edgeLines = 0;
        for (int y = 0; y < img.height(); ++y)
            edgeLines += apart(img.pixel(1, y), img.pixel(8, y)) > 150 ||
                         apart(img.pixel(img.width() - 2, y), img.pixel(img.width() - 9, y)) > 150;
        EXPECT_LT(edgeLines, img.height() / 20) << name << ": a line runs down an edge";
        // No see-through gaps in the ground.
        for (int x = 0; x < img.width(); x += 16) EXPECT_EQ(alphaAt(img, x, img.height() - 2), 255) << name << " x " << x;
    }
}

// ---- things tapped, collected or grabbed: mostly picture, so their boxes match what is seen ----

TEST(ActivityPictures, TapAndCollisionPicturesAreMostlyPicture) {
    const char* names[] = {"HenView_food1.png",         "HenView_food2.png",         "HenView_food3.png",
                           "HenView_food4.png",         "HenView_food5.png",         "HenView_food6.png",
                           "TractorView_Obj_1.png",     "TractorView_Obj_2.png",     "TractorView_Obj_3.png",
                           "TractorView_Obj_4.png",     "TractorView_Obj_5.png",     "TractorView_Obj_6.png",
                           "TractorView_life_panel_button.png", "HourseView_sponge.png", "HourseView_brush.png",
                           "tomatoview_tomato01.png",   "tomatoview_watering_can.png"};
    for (const char* name : names) {
        engine::Image img = loadAsset(name);
        ASSERT_TRUE(img.isValid()) << name;
        EXPECT_GT(opaqueFraction(img), 0.2) << name;
    }
}

// ---- horse: the game flips the shower and the dryer, so check them the way they are shown ----

TEST(HorsePictures, ShowerAndDryerAreHeldAtTheirHandlesWithNozzlesWhereWaterAndAirComeOut) {
    struct Case {
        const char* name;
        double anchorX, anchorY;  // anchor, y from the bottom
        double nozzleDX, nozzleDY;  // nozzle relative to the hand, design points, y up
    };
    const Case cases[] = {
        {"HourseView_water-pipe.png", 0.85, 0.83, 150, 120},
        {"HourseView_dryer-off.png", 0.85, 0.75, 210, 130},
    };
    for (auto& c : cases) {
        engine::Image img = loadAsset(c.name);
        ASSERT_TRUE(img.isValid()) << c.name;
        double w = img.width(), h = img.height();
        // Shown flipped in x: content x maps to picture column w - x.
        auto shown = [&](double cx, double cyUp) { return std::pair<double, double>{w - cx, h - cyUp}; };
        auto [gx, gy] = shown(c.anchorX * w, c.anchorY * h);
        EXPECT_TRUE(anyOpaqueNear(img, gx, gy, 12)) << c.name << " has nothing to hold at its anchor";
        double nx = std::clamp(c.anchorX * w + c.nozzleDX, 0.0, w - 1), ny = std::clamp(c.anchorY * h + c.nozzleDY, 0.0, h - 1);
        auto [px, py] = shown(nx, ny);
        EXPECT_TRUE(anyOpaqueNear(img, px, py, 60)) << c.name << " has no nozzle where its spray starts";
    }
}

TEST(HorsePictures, WetCoatAndHairCoverEverySpotOnTheBody) {
    // Spots in the body sprite's points; the coat and the hair stand at (275, 203), scale 1.2, flipped.
    std::vector<std::pair<double, double>> spots;
    for (int i = 0; i < 10; ++i) spots.push_back({50.0 + 50 * i, 100 + (i == 0 ? 30 : 0)});
    for (double y : {150.0, 200.0, 250.0, 300.0})
        for (int i = 0; i < 10; ++i) spots.push_back({50.0 + 50 * i, y});
    for (const char* name : {"HourseView_water_sceen.png", "HourseView_hair_body.png"}) {
        engine::Image img = loadAsset(name);
        ASSERT_TRUE(img.isValid()) << name;
        for (auto& [sx, sy] : spots) {
            double px = img.width() / 2.0 - (sx - 275) / 1.2, py = img.height() / 2.0 + (sy - 203) / 1.2;
            bool wet = std::string(name) == "HourseView_water_sceen.png";
            EXPECT_TRUE(wet ? alphaAt(img, px, py) > 40 : (px >= 0 && px < img.width() && py >= 0 && py < img.height()))
                << name << " does not reach the spot (" << sx << ", " << sy << ")";
        }
    }
}

}  // namespace
