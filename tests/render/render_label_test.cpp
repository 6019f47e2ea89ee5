// TrueType labels: font names resolve to Debian fonts, scripts pick their fallback font, text gets
// a content size in points and draws glyph pixels; a font that cannot be opened draws nothing.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/director/Director.h"
#include "engine/render/Fonts.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "render_test_util.h"

using namespace engine;
using namespace rtest;

namespace {

// Pixels of an image whose alpha is not zero.
int inkedPixels(const Image& img) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) n += (img.pixel(x, y) & 0xff) != 0;
    return n;
}

}  // namespace

TEST(RenderFonts, ScriptsAreDetectedPerString) {
    const std::pair<const char*, fonts::Script> cases[] = {
        {"Awesome 3", fonts::Script::Latin},
        {"Génial! Отлично", fonts::Script::Latin},
        {"第 3 关", fonts::Script::Han},
        {"すごい", fonts::Script::Hiragana},
        {"레벨 3", fonts::Script::Hangul},
        {"3 مستوى", fonts::Script::Arabic},
        {"רמה", fonts::Script::Hebrew},
        {"स्तर 3", fonts::Script::Devanagari},
        {"\xff\xfe broken", fonts::Script::Latin},
    };
    for (auto [text, script] : cases) EXPECT_EQ(fonts::detectScript(text), script) << text;
    EXPECT_TRUE(fonts::isRightToLeft(fonts::Script::Arabic));
    EXPECT_FALSE(fonts::isRightToLeft(fonts::Script::Han));
}

TEST(RenderFonts, NamesResolveToFontFiles) {
    for (const char* name : {"arial", "Arial"})
        EXPECT_NE(fonts::resolveFontFile(name).find("LiberationSans-Regular"), std::string::npos) << name;
    EXPECT_NE(fonts::resolveFontFile("MagicSchoolTwo").find("ComicNeue"), std::string::npos);
    const std::string path = "/usr/share/fonts/truetype/liberation/LiberationSerif-Regular.ttf";
    EXPECT_EQ(fonts::resolveFontFile(path), path);
    EXPECT_EQ(fonts::resolveFontFile("NoSuchFont"), "");
    EXPECT_NE(fonts::fontFileFor("arial", fonts::Script::Han).find("DroidSansFallback"), std::string::npos);
    EXPECT_NE(fonts::fontFileFor("arial", fonts::Script::Arabic).find("Kacst"), std::string::npos);
    EXPECT_NE(fonts::fontFileFor("arial", fonts::Script::Devanagari).find("Lohit"), std::string::npos);
    // The CJK fallback has no Hangul: Korean needs a font of its own.
    EXPECT_NE(fonts::fontFileFor("arial", fonts::Script::Hangul).find("Nanum"), std::string::npos);

    // A font in the assets' fonts/ folder wins over the system one, and asset names work as names.
    const std::string dir = scratchPath("fontassets");
    std::filesystem::create_directories(dir + "/fonts");
    std::filesystem::copy_file(path, dir + "/fonts/arial.ttf", std::filesystem::copy_options::overwrite_existing);
    auto saved = FileUtils::instance().searchPaths();
    FileUtils::instance().setSearchPaths({dir + "/"});
    EXPECT_EQ(fonts::resolveFontFile("Arial"), dir + "/fonts/arial.ttf");
    EXPECT_EQ(fonts::resolveFontFile("fonts/arial.ttf"), dir + "/fonts/arial.ttf");
    EXPECT_EQ(fonts::resolveFontFile("arial.ttf"), dir + "/fonts/arial.ttf");
    FileUtils::instance().setSearchPaths(saved);
}

TEST(RenderFonts, WrappingAndAlignmentShapeThePicture) {
    fonts::TextStyle style;
    style.pixelSize = 20;
    Image one = fonts::renderText("one two three four", "arial", style);
    ASSERT_TRUE(one.isValid());
    EXPECT_TRUE(one.premultiplied());
    style.wrapWidth = one.width() / 2;
    Image wrapped = fonts::renderText("one two three four", "arial", style);
    EXPECT_LE(wrapped.width(), style.wrapWidth);
    EXPECT_GE(wrapped.height(), one.height() * 2 - 2);
    style.wrapWidth = 0;
    Image lines = fonts::renderText("a\nb\nc", "arial", style);
    EXPECT_GE(lines.height(), one.height() * 3 - 3);
    EXPECT_FALSE(fonts::renderText("", "arial", style).isValid());
}

// Labels as nodes: content size in points, glyph pixels on the offscreen context.
class RenderLabel : public ::testing::Test {
protected:
    void TearDown() override {
        Director::instance().reset();
        Director::instance().setRenderer(createNullRenderer());
    }
};

TEST_F(RenderLabel, LatinChineseAndArabicGetSizesAndDraw) {
    auto gl = makeGL();
    Director::instance().reset();
    if (gl) Director::instance().setRenderer(std::move(gl));
    struct Case {
        const char* text;
        const char* font;
    } cases[] = {{"Awesome", "arial"}, {"Level 3", "MagicSchoolTwo"}, {"太棒了", "arial"}, {"رائع", "arial"},
                 {"स्तर", "Arial"}, {"굉장해요", "arial"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Label* label = Label::createWithTTF(c.text, c.font, 40);
        Size s = label->getContentSize();
        EXPECT_GT(s.height, 30);  // about one line of 40-point text
        EXPECT_LT(s.height, 80);
        EXPECT_GT(s.width, 20);
        EXPECT_LT(s.width, 300);
        Renderer& r = Director::instance().getRenderer();
        if (!r.drawsPixels()) continue;
        r.beginFrame(400, 100, {400, 100}, {0, 0, 0, 0});
        label->setPosition(200, 50);
        label->setTextColor({255, 255, 0, 255});
        label->setColor({255, 0, 255});  // the node's colour tints the yellow text to red
        label->visit(r, VisitState{});
        r.endFrame();
        Image img;
        ASSERT_TRUE(r.readPixels(img));
        int inked = inkedPixels(img);
        EXPECT_GT(inked, 100);
        EXPECT_LT(inked, int(s.width * s.height));  // glyphs, not a filled box
        // Every inked pixel lies inside the label's box and is red (premultiplied: red ≤ alpha).
        Rect box = label->getBoundingBox();
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                uint32_t p = img.pixel(x, y);
                if ((p & 0xff) == 0) continue;
                float dy = float(img.height() - y);
                EXPECT_TRUE(x >= box.getMinX() - 1 && x <= box.getMaxX() + 1 && dy >= box.getMinY() - 1 &&
                            dy <= box.getMaxY() + 1)
                    << x << "," << y;
                EXPECT_EQ((p >> 16) & 0xff, 0u);  // green
                EXPECT_EQ((p >> 8) & 0xff, 0u);   // blue
                EXPECT_LE(p >> 24, (p & 0xff) + 1);
                if (::testing::Test::HasFailure()) return;
            }
    }
}

TEST_F(RenderLabel, AnOutlineRimsTheGlyphsInItsOwnColour) {
    auto gl = makeGL();
    Director::instance().reset();
    if (!gl) GTEST_SKIP() << "no offscreen GLES2 context";
    Director::instance().setRenderer(std::move(gl));
    Label* plain = Label::createWithTTF("I", "arial", 60);
    Label* rimmed = Label::createWithTTF("I", "arial", 60);
    rimmed->setTextColor({255, 0, 0, 255});
    rimmed->enableOutline({0, 0, 255, 255}, 4);
    EXPECT_NEAR(rimmed->getContentSize().width, plain->getContentSize().width + 8, 1) << "grows by the rim";
    Renderer& r = Director::instance().getRenderer();
    r.beginFrame(200, 100, {200, 100}, {0, 0, 0, 0});
    rimmed->setPosition(100, 50);
    rimmed->visit(r, VisitState{});
    r.endFrame();
    Image img;
    ASSERT_TRUE(r.readPixels(img));
    // Along the middle row: blue rim, red stem, blue rim, each at least a few pixels wide.
    std::string runs;
    for (int x = 0; x < img.width(); ++x) {
        uint32_t p = img.pixel(x, 50);
        char c = (p & 0xff) < 200 ? '.' : (p >> 24) > 200 && ((p >> 8) & 0xff) < 60 ? 'R' : (p >> 8 & 0xff) > 200 ? 'B' : '?';
        if (runs.empty() || runs.back() != c) runs += c;
    }
    std::erase(runs, '?');  // the antialiased edges between
    EXPECT_EQ(runs, ".BRB.");
    // The node's opacity still fades the whole of it.
    rimmed->setOpacity(0);
    r.beginFrame(200, 100, {200, 100}, {0, 0, 0, 0});
    rimmed->visit(r, VisitState{});
    r.endFrame();
    ASSERT_TRUE(r.readPixels(img));
    EXPECT_EQ(inkedPixels(img), 0);
}

TEST_F(RenderLabel, StringDimensionsAndAlignment) {
    Director::instance().reset();
    Label* label = Label::createWithTTF("Hi", "arial", 30);
    EXPECT_EQ(label->typeName(), std::string("Label"));
    Size small = label->getContentSize();
    label->setString("Hi there, farmer");
    EXPECT_GT(label->getContentSize().width, small.width * 3);
    EXPECT_EQ(label->getString(), "Hi there, farmer");
    label->setString("two\nlines");
    EXPECT_GT(label->getContentSize().height, small.height * 1.8f);

    // A box: the content size is the box; a narrow width wraps into more lines.
    Label* boxed = Label::createWithTTF("the hen lays an egg every day", "arial", 30, {120, 300},
                                        TextHAlignment::Center, TextVAlignment::Center);
    EXPECT_EQ(boxed->getContentSize(), Size(120, 300));
    EXPECT_LE(boxed->getTextSize().width, 120);
    EXPECT_GT(boxed->getTextSize().height, small.height * 2.5f);
}

TEST_F(RenderLabel, AFontThatCannotBeOpenedLogsOnceAndDrawsNothing) {
    Director::instance().reset();
    size_t before = logCount();
    Label* a = Label::createWithTTF("hello", "NoSuchFont", 30);
    Label* b = Label::createWithTTF("again", "NoSuchFont", 30);
    EXPECT_EQ(logCount(), before + 1);
    EXPECT_EQ(a->getContentSize(), Size());
    auto null = createNullRenderer();
    null->beginFrame(10, 10, {10, 10}, {});
    a->visit(*null, VisitState{});
    b->visit(*null, VisitState{});
    null->endFrame();
    EXPECT_EQ(null->stats().quads, 0u);
}
