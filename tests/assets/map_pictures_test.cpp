// Pictures of the farm map that must fit together: the hen house's net keeps its wire inside its
// posts and rail.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/Image.h"

namespace {

TEST(MapPictures, TheHenNetsWireStaysBelowItsRailAndBetweenItsEndPosts) {
    engine::Image net = engine::Image::load(std::string(PF_ASSETS_DIR) + "/LEVEL_SCREEN_hen_house_net.png");
    ASSERT_TRUE(net.isValid());
    // The rail runs along row height - 90 (6 pixels thick); the wire is pale grey, the wood brown.
    const int rail = net.height() - 90;
    int stray = 0;
    for (int y = 0; y < net.height(); ++y)
        for (int x = 0; x < net.width(); ++x) {
            uint32_t p = net.pixel(x, y);
            unsigned r = p >> 24, g = (p >> 16) & 0xff, b = (p >> 8) & 0xff, a = p & 0xff;
            bool wire = a > 60 && r > 180 && g > 180 && b > 180;
            bool outside = y < rail - 4 || x < 3 || x >= net.width() - 3;
            stray += wire && outside;
        }
    EXPECT_EQ(stray, 0) << "pale wire pixels above the rail or beyond the end posts";
}

}  // namespace
