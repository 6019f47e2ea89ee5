// A picture kept whole in a window of another shape: where it goes, and where touches land.
#include <gtest/gtest.h>

#include "engine/director/Letterbox.h"

namespace {

using engine::fitPicture;
using engine::Vec2;

TEST(Letterbox, PictureKeepsItsShapeBetweenBarsAndTouchesLandOnIt) {
    struct Case {
        int w, h;
        float aspect;
        int x, y, pw, ph;
    };
    const Case cases[] = {
        {1024, 768, 4.0f / 3, 0, 0, 1024, 768},      // the same shape: no bars
        {1920, 1080, 4.0f / 3, 240, 0, 1440, 1080},  // 4:3 in 16:9: bars at the sides
        {800, 600, 16.0f / 9, 0, 75, 800, 450},      // 16:9 in 4:3: bars above and below
        {1280, 720, 16.0f / 9, 0, 0, 1280, 720},
        {600, 1000, 4.0f / 3, 0, 275, 600, 450},     // a tall window
    };
    for (const Case& c : cases) {
        auto lb = fitPicture(c.w, c.h, c.aspect);
        EXPECT_EQ(lb.x, c.x) << c.w << "x" << c.h;
        EXPECT_EQ(lb.y, c.y) << c.w << "x" << c.h;
        EXPECT_EQ(lb.width, c.pw) << c.w << "x" << c.h;
        EXPECT_EQ(lb.height, c.ph) << c.w << "x" << c.h;
        // The window's centre is the picture's centre; its top left corner is the picture's.
        EXPECT_EQ(engine::toPicture(lb, {c.w / 2.0f, c.h / 2.0f}), Vec2(c.pw / 2.0f, c.ph / 2.0f));
        EXPECT_EQ(engine::toPicture(lb, {float(c.x), float(c.y)}), Vec2(0, 0));
        EXPECT_EQ(engine::pictureOriginFromBottom(lb, c.h).y, float(c.h - c.y - c.ph));
    }
    // A touch on a bar lands outside the picture.
    auto lb = fitPicture(1920, 1080, 4.0f / 3);
    EXPECT_LT(engine::toPicture(lb, {100, 500}).x, 0);
}

}  // namespace
