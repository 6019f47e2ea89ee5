// The generated pictures: each decodes, has the size its recipe declares (assetgen --list-sizes),
// and the pictures that screens put together fit together (cards in the grid, frames of one
// animation alike, the sheep's eye holes and wool where the screen expects them).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "engine/render/Image.h"

namespace {
namespace fs = std::filesystem;

struct Size {
    int w = 0, h = 0;
};

// "file WxH" lines from the generator itself, so the test and the recipes cannot drift apart.
const std::map<std::string, Size>& declaredSizes() {
    static std::map<std::string, Size> sizes = [] {
        std::map<std::string, Size> out;
        std::string cmd = std::string(PF_ASSETGEN) + " --list-sizes";
        std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(cmd.c_str(), "r"), pclose);
        if (!pipe) return out;
        char line[512];
        while (fgets(line, sizeof line, pipe.get())) {
            std::string s(line);
            auto sp = s.rfind(' ');
            auto x = s.rfind('x');
            if (sp == std::string::npos || x == std::string::npos || x < sp) continue;
            out[s.substr(0, sp)] = {std::atoi(s.c_str() + sp + 1), std::atoi(s.c_str() + x + 1)};
        }
        return out;
    }();
    return sizes;
}

engine::Image loadAsset(const std::string& name) { return engine::Image::load(std::string(PF_ASSETS_DIR) + "/" + name); }

Size sizeOf(const std::string& name) {
    auto it = declaredSizes().find(name);
    return it == declaredSizes().end() ? Size{} : it->second;
}

uint8_t alphaAt(const engine::Image& img, int x, int y) { return uint8_t(img.pixel(x, y) & 0xff); }

TEST(PictureSizes, GeneratorDeclaresSizesOfThePicturesScreensLoad) {
    ASSERT_FALSE(declaredSizes().empty()) << "assetgen --list-sizes printed nothing (is " << PF_ASSETGEN << " built?)";
    for (const char* name : {"LEVEL_SCREEN_bg.png", "SHEEP_VIEW_Sheep_Face.png", "hat_open_6.png", "Language_10.png",
                             "Setting_menu.png", "Common_Hand_Indication.png", "General_round.png", "partical03.png"}) {
        EXPECT_GT(sizeOf(name).w, 0) << name << " has no picture recipe";
    }
}

TEST(PictureSizes, EveryDeclaredPictureDecodesAtItsDeclaredSize) {
    for (auto& [name, size] : declaredSizes()) {
        engine::Image img = loadAsset(name);
        ASSERT_TRUE(img.isValid()) << name << " is missing or does not decode";
        EXPECT_EQ(img.width(), size.w) << name;
        EXPECT_EQ(img.height(), size.h) << name;
    }
}

TEST(PictureSizes, EveryPngInTheAssetFolderDecodes) {
    int count = 0;
    for (auto& e : fs::recursive_directory_iterator(PF_ASSETS_DIR)) {
        if (e.path().extension() != ".png") continue;
        ++count;
        EXPECT_TRUE(engine::Image::load(e.path().string()).isValid()) << e.path();
    }
    EXPECT_GT(count, 0);
}

// Sizes that the screens' layouts depend on.
TEST(PictureSizes, ScreensGetThePixelSizesTheirLayoutsAssume) {
    struct Case {
        const char* name;
        int w, h;
    };
    const Case cases[] = {
        {"LEVEL_SCREEN_bg.png", 2048, 768},   {"mainscreen_bg.png", 1024, 768},     {"Default~ipad.png", 1024, 768},
        {"SHEEP_VIEW_sky_ipad.png", 1024, 768}, {"Awesome_sky_ipad.png", 1024, 768}, {"Complete_PopupBg.png", 1024, 768},
        // Placed at (511, 385): two points more each way reach every edge of the screen.
        {"SHEEP_VIEW_bg_ipad.png", 1028, 772},
        // Shown on wide phones too, where the screen layer sits 44 points right: 44 more each side.
        {"MEMORY_GAME_BG_IPAD.png", 1112, 768}, {"Awesome_bg_ipad.png", 1112, 768},
        {"SHEEP_VIEW_bg_iphon.png", 1116, 772}, {"SHEEP_VIEW_sky_iphon.png", 1112, 768}, {"Awesome_sky_iphon.png", 1112, 768},
        {"SHEEP_VIEW_Sheep_Face.png", 220, 250},
    };
    for (auto& c : cases) {
        Size s = sizeOf(c.name);
        EXPECT_EQ(s.w, c.w) << c.name;
        EXPECT_EQ(s.h, c.h) << c.name;
    }
}

TEST(PictureSizes, ButtonsAreAboutAHundredPoints) {
    for (const char* name : {"Setting_menu.png", "Setting_setting.png", "Setting_share.png", "setting_next.png", "setting_prev.png",
                             "setting_soundon.png", "setting_soundof.png", "mainscreen_bg_sound_on.png",
                             "mainscreen_bg_sound_off.png", "level_home.png", "mainscreen_multi.png", "PopUp_Close.png"}) {
        Size s = sizeOf(name);
        EXPECT_GE(s.w, 80) << name;
        EXPECT_LE(s.w, 130) << name;
        EXPECT_GE(s.h, 80) << name;
        EXPECT_LE(s.h, 130) << name;
    }
}

// Frames swapped on one sprite, faces swapped with backs, hit areas standing for a picture:
// each group must share one size or the sprite jumps.
TEST(PictureSizes, PicturesThatReplaceEachOtherShareOneSize) {
    auto group = [](const std::string& fmt, int first, int last) {
        std::vector<std::string> v;
        char buf[128];
        for (int i = first; i <= last; ++i) {
            std::snprintf(buf, sizeof buf, fmt.c_str(), i);
            v.push_back(buf);
        }
        return v;
    };
    std::vector<std::vector<std::string>> groups = {
        group("hat_open_%d.png", 1, 6),
        group("LEVEL_SCREEN_FOUNTAIN_%d.png", 1, 6),
        group("mapBird0%d.png", 1, 9),
        group("mainScr_bird_%d.png", 1, 3),
        group("SHEEP_VIEW_shaver_%d.png", 1, 3),
        group("SHEEP_VIEW_eye_L_%d.png", 0, 3),
        group("SHEEP_VIEW_eye_R_%d.png", 0, 3),
        group("SHEEP_VIEW_Sheep_%d_lips.png", 1, 3),
        group("Language_%d.png", 0, 10),
        group("partical0%d.png", 1, 3),
        {"SC_Card_Image_1.png", "SC_Card_Image_Hide.png", "hat_open_1.png"},
        {"setting_soundon.png", "setting_soundof.png"},
        {"mainscreen_bg_sound_on.png", "mainscreen_bg_sound_off.png"},
    };
    for (auto& g : groups) {
        Size first = sizeOf(g[0]);
        EXPECT_GT(first.w, 0) << g[0];
        for (auto& name : g) {
            EXPECT_EQ(sizeOf(name).w, first.w) << name << " vs " << g[0];
            EXPECT_EQ(sizeOf(name).h, first.h) << name << " vs " << g[0];
        }
    }
}

TEST(PictureSizes, SixCardsFitTheMemoryGrid) {
    // Slots are 230 points apart across and 240 down; cards are shown at 1.0417 on the design window.
    const double cardScale = (1024.0 / 768 + 768.0 / 1024) / 2;
    Size card = sizeOf("SC_Card_Image_1.png");
    EXPECT_LT(card.w * cardScale, 230);
    EXPECT_LT(card.h * cardScale, 240);
    EXPECT_GT(card.w * cardScale, 150) << "cards too small to tap";
}

// Objects are cut out: their corners are see-through.
TEST(PictureSizes, ObjectsHaveTransparentBackgrounds) {
    for (const char* name : {"SHEEP_VIEW_Sheep_body.png", "SHEEP_VIEW_body_hair.png", "SHEEP_VIEW_gril.png", "SHEEP_VIEW_house.png",
                             "SHEEP_VIEW_tree01.png", "SHEEP_VIEW_shaver_1.png", "LEVEL_SCREEN_hen_house.png",
                             "LEVEL_SCREEN_MV_house.png", "LEVEL_SCREEN_tree1.png", "mainscreen_play.png", "mainscreen_title1.png",
                             "title_Japanese.png", "Common_Hand_Indication.png", "hat_open_3.png", "wheat_bag-1.png",
                             "mainScr_bird_1.png", "partical01.png", "Setting_menu.png"}) {
        engine::Image img = loadAsset(name);
        ASSERT_TRUE(img.isValid()) << name;
        int w = img.width() - 1, h = img.height() - 1;
        EXPECT_EQ(alphaAt(img, 0, 0) + alphaAt(img, w, 0) + alphaAt(img, 0, h) + alphaAt(img, w, h), 0) << name;
        // ...and not empty: a good part of a 16×16 sample grid is drawn on.
        int drawn = 0;
        for (int i = 0; i < 16; ++i)
            for (int j = 0; j < 16; ++j) drawn += alphaAt(img, (2 * i + 1) * img.width() / 32, (2 * j + 1) * img.height() / 32) > 0;
        EXPECT_GT(drawn, 256 / 5) << name << " is mostly empty";
    }
}

TEST(PictureSizes, BackgroundsAreOpaque) {
    for (const char* name : {"LEVEL_SCREEN_bg.png", "mainscreen_bg.png", "SHEEP_VIEW_sky_ipad.png", "MEMORY_GAME_BG_IPAD.png",
                             "Default~ipad.png", "Awesome_sky_ipad.png"}) {
        engine::Image img = loadAsset(name);
        ASSERT_TRUE(img.isValid()) << name;
        for (auto [x, y] : {std::pair{0, 0}, {img.width() - 1, 0}, {0, img.height() - 1}, {img.width() / 2, img.height() / 2}})
            EXPECT_EQ(alphaAt(img, x, y), 255) << name << " at " << x << "," << y;
    }
}

// The shearing screen puts the eye whites behind the face (z −40): the face must be open there.
// Eye centres in the face picture: (w/2 − 60, h/2 − 57) and (w/2 + 37, h/2 − 35), y down.
TEST(PictureSizes, SheepFaceHasEyeHolesWhereTheEyesSit) {
    engine::Image face = loadAsset("SHEEP_VIEW_Sheep_Face.png");
    ASSERT_TRUE(face.isValid());
    int w = face.width(), h = face.height();
    EXPECT_EQ(alphaAt(face, w / 2 - 60, h / 2 - 57), 0);
    EXPECT_EQ(alphaAt(face, w / 2 + 37, h / 2 - 35), 0);
    EXPECT_EQ(alphaAt(face, w / 2 - 28, h / 2), 255) << "the nose sits on the face";
    Size white = sizeOf("SHEEP_VIEW_Sheep_eye_white_L.png");
    EXPECT_GT(white.w, 40) << "eye white must cover its hole";
}

// The shearing counts wool dots at (X, Y − 120); the wool pictures must have wool on them.
TEST(PictureSizes, WoolCoversTheShearingDots) {
    struct Dot {
        int n;
        double x, y;
    };
    const Dot body[] = {{1, 261.35, 558.61}, {14, 634.73, 659.46}, {21, 832.53, 495.71}, {27, 725.68, 335.04},
                        {36, 423.15, 388.94}, {50, 744.65, 442.85}, {96, 614.79, 453.80}};
    engine::Image bodyWool = loadAsset("SHEEP_VIEW_body_hair.png");
    ASSERT_TRUE(bodyWool.isValid());
    for (auto& d : body) {
        // Body wool is centred on (620, 420).
        int px = int(bodyWool.width() / 2.0 + d.x - 620), py = int(bodyWool.height() / 2.0 - (d.y - 120 - 420));
        EXPECT_GT(alphaAt(bodyWool, px, py), 200) << "no wool at dot " << d.n;
    }
    const Dot head[] = {{97, 289.40, 541.67}, {101, 405.16, 528.70}, {104, 370.14, 584.55}};
    engine::Image headWool = loadAsset("SHEEP_VIEW_head_hair.png");
    ASSERT_TRUE(headWool.isValid());
    const double a = 10 * 3.14159265358979 / 180;
    for (auto& d : head) {
        // Head wool is centred on (380, 525), turned 10 degrees clockwise.
        double dx = d.x - 380, dy = d.y - 120 - 525;
        double lx = dx * std::cos(a) - dy * std::sin(a), ly = dx * std::sin(a) + dy * std::cos(a);
        EXPECT_GT(alphaAt(headWool, int(headWool.width() / 2.0 + lx), int(headWool.height() / 2.0 - ly)), 200)
            << "no wool at dot " << d.n;
    }
}

}  // namespace
