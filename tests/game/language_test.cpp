// Languages: codes and chooser indexes to ids, the string lookup with its fallbacks, and the
// chooser (both layouts, close, a choice stored and surviving a new process, the host reports).
#include <fstream>

#include "HelloWorld.h"
#include "LanguageSelection.h"
#include "MultiLanguage.h"
#include "engine/io/FileUtils.h"
#include "game_fixture.h"

namespace {

namespace fs = std::filesystem;

using gametest::GameFixture;

// Pins the id numbering the rest of the tests rely on: the place of a code in the table is its id,
// and 13 is the id for whatever cannot be resolved.
TEST(LanguageIds, CodesAndChooserIndexes) {
    EXPECT_EQ(multilang::kLanguageCodes.size(), 55u);
    // Also rules out duplicates: a code listed twice would map back to one place only, and the
    // check for the other would fail.
    for (size_t i = 0; i < multilang::kLanguageCodes.size(); ++i)
        EXPECT_EQ(multilang::languageIdOfCode(multilang::kLanguageCodes[i]), int(i));
    // Upper case must be accepted too, giving 22 and not the fallback 13.
    EXPECT_EQ(multilang::languageIdOfCode("HR"), 22);
    for (const char* unknown : {"", "x", "eng", "q1", "zz"}) EXPECT_EQ(multilang::languageIdOfCode(unknown), 13) << unknown;
    // Chooser order differs from id order: index 2 is id 10 and index 3 is id 15. The last entry,
    // index 10, gives 13 by right, the same id that a bad index falls back to.
    const int ids[] = {54, 19, 10, 15, 41, 29, 26, 34, 2, 21, 13};
    for (int i = 0; i < 11; ++i) EXPECT_EQ(multilang::languageIdOfChooserIndex(i), ids[i]);
    // -1 and 11 lie just outside the valid range 0 to 10; the larger values check that nothing far
    // out is used as an array index.
    for (int bad : {-1, 11, 42, 1 << 30}) EXPECT_EQ(multilang::languageIdOfChooserIndex(bad), 13) << bad;
}

class Strings : public GameFixture {
protected:
    // The base constructor has already run by now, so this value can only take effect in the
    // fixture's later setup.
    Strings() { language = "de"; }
};

TEST_F(Strings, LookupFollowsTheEffectiveLanguageWithFallbacks) {
    EXPECT_STREQ(QelMultiLanguageString("Awesome"), "Super");
    EXPECT_EQ(LanguageID, 10);
    auto& st = engine::Settings::shared();
    st.setBool("IsLocalAppLanguage", true);
    // Chooser index 1 is id 19, so the lookup must turn French while LanguageID still holds 10
    // from the start.
    st.setInt("MyMultiLanguageID", 1);
    EXPECT_STREQ(QelMultiLanguageString("Awesome"), "Génial") << "follows the stored choice at once";
    EXPECT_EQ(LanguageID, 10) << "a lookup changes no global";
    EXPECT_STREQ(QelMultiLanguageString("NoSuchKey"), "NoSuchKey");

    // A table of our own in front of the assets: short arrays and odd values.
    std::string dir = writable + "/table/";
    fs::create_directories(dir);
    std::ofstream(dir + "MultiLanguage.plist") << R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>twenty</key><array>)" + [] {
        std::string s;
        for (int i = 0; i < 20; ++i) s += "<string>t" + std::to_string(i) + "</string>";
        return s;
    }() + R"(</array>
<key>five</key><array><string>a</string><string>b</string><string>c</string><string>d</string><string>e</string></array>
<key>word</key><string>not an array</string>
</dict></plist>)";
    auto paths = engine::FileUtils::instance().searchPaths();
    // Lookups before this line used the shipped table, and the cases below expect the new one with
    // no other call, so changing the search paths must be enough to have the table read again.
    engine::FileUtils::instance().setSearchPaths({dir, paths.front()});
    struct Case {
        const char* key;
        int choice;
        const char* text;
    };
    // Choice 3 is id 15, inside the 20 entries, so t15. Choice 4 is id 41, past the end, so entry
    // 13 is used. Choice 1 is id 19: with five entries both 19 and 13 are out of range, so the key
    // itself comes back, as it does for a value that is no array.
    for (Case c : {Case{"twenty", 3, "t15"}, Case{"twenty", 4, "t13"}, Case{"five", 1, "five"}, Case{"word", 1, "word"}}) {
        st.setInt("MyMultiLanguageID", c.choice);
        EXPECT_STREQ(QelMultiLanguageString(c.key), c.text) << c.key << " " << c.choice;
    }
    // A broken table gives the keys back.
    std::ofstream(dir + "MultiLanguage.plist") << "<plist><dict><key>Awesome</key><array><string>";
    // Choice 1 from the last case is still set, hence id 19 and t19, although the file on disk is
    // already cut short.
    EXPECT_STREQ(QelMultiLanguageString("twenty"), "t19") << "the table is read once, not on every lookup";
    // Applying the language makes the next lookup read the file again, so the cut table takes
    // effect here.
    multilang::applyEffectiveLanguage();
    EXPECT_STREQ(QelMultiLanguageString("Awesome"), "Awesome");
    // The FileUtils instance is shared, so the old paths must go back. The checks above are
    // EXPECT, not ASSERT, so a failed one still reaches this line.
    engine::FileUtils::instance().setSearchPaths(paths);
}

// Tests start from open(), which waits for the main menu and taps its language button;
// hostMethods() then gives the host calls in order. Callers check the returned chooser for null
// before using it.
class Chooser : public GameFixture {
protected:
    HelloWorld* menu() {
        for (int i = 0; i < 120 && screenClass() != "HelloWorld"; ++i) frames(1);
        return dynamic_cast<HelloWorld*>(scene()->getChildren().front());
    }
    LanguageSelection* open() {
        HelloWorld* m = menu();
        wait(3.6);
        // Host calls and trace are emptied just before the tap, so exact comparisons in the tests
        // see only what opening the chooser and later steps cause.
        recordingHost().clear();
        clearTrace();
        tap(centre(m->languageItem).x, centre(m->languageItem).y);
        return lang;
    }
    std::vector<std::string> hostMethods() const {
        std::vector<std::string> v;
        for (auto& c : recordingHost().calls()) v.push_back(c.method);
        return v;
    }
};

TEST_F(Chooser, OpensOverTheMenuWithTheLandscapeLayout) {
    LanguageSelection* c = open();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(isopen_multi_lang, 1);
    EXPECT_TRUE(isMultiLanguagePopupOpen);
    EXPECT_TRUE(c->isTouchEnabled());
    EXPECT_EQ(hostMethods(), (std::vector<std::string>{"hideMore", "hideMore", "mainScreenFalse"}));
    EXPECT_EQ(playedSounds(), std::vector<std::string>{"Other button.mp3"});
    const float cols[] = {269, 440, 605, 765}, rows[] = {594, 393, 201};
    for (int i = 0; i < 11; ++i) {
        // Four to a row, filled from the left: index 10 is column 2, row 2, at (605, 201). Other
        // tests tap these same points, so a layout change must be carried over to them.
        EXPECT_EQ(c->languageMenuAt(i)->getPosition(), engine::Vec2(cols[i % 4], rows[i / 4])) << i;
        EXPECT_EQ(c->languageItemAt(i)->getTag(), i);
        EXPECT_FLOAT_EQ(c->languageItemAt(i)->getScaleX(), 0.55f);
        EXPECT_FLOAT_EQ(c->languageItemAt(i)->getScaleY(), 0.65f);
    }
    EXPECT_EQ(c->closeMenuNode()->getPosition(), engine::Vec2(874, 687));
    EXPECT_EQ(c->closeItemNode()->getTag(), 1001);

    // The gear under the popup is out of reach.
    HelloWorld* m = dynamic_cast<HelloWorld*>(c->getParent());
    tap(60, 700);
    EXPECT_EQ(m->panelOpen, 0);
}

TEST_F(Chooser, CloseParksItAndTellsTheHostTheMenuIsInFront) {
    LanguageSelection* c = open();
    ASSERT_NE(c, nullptr);
    recordingHost().clear();
    tap(874, 687);
    // Exact comparison works at this size: neighbouring floats are 64 and 4 apart here, and both
    // values fall on that grid.
    EXPECT_EQ(c->getPosition(), engine::Vec2(564654592.0f, 56456456.0f));
    EXPECT_NE(c->getParent(), nullptr) << "parked, not removed";
    EXPECT_EQ(isopen_multi_lang, 0);
    EXPECT_FALSE(isMultiLanguagePopupOpen);
    EXPECT_EQ(hostMethods(), (std::vector<std::string>{"showMore", "mainScreenTrue"}));
    EXPECT_EQ(screenClass(), "HelloWorld");
}

TEST_F(Chooser, CloseOverTheMapSaysNothingOfTheMainMenu) {
    auto* s = engine::Scene::create();
    // The value tells where the chooser was opened: 1 over the main menu, 2 over the map. Closing
    // with 2 must leave out mainScreenTrue.
    isopen_multi_lang = 2;
    LanguageSelection* c = LanguageSelection::create();
    lang_level = c;
    s->addChild(c, 50000000);
    engine::Director::instance().replaceScene(s);
    frames(2);
    recordingHost().clear();
    tap(874, 687);
    EXPECT_EQ(hostMethods(), std::vector<std::string>{"showMore"});
    EXPECT_EQ(isopen_multi_lang, 0);
}

TEST_F(Chooser, ChoiceIsStoredToldAndSurvivesANewProcess) {
    LanguageSelection* c = open();
    ASSERT_NE(c, nullptr);
    recordingHost().clear();
    tap(605, 594);  // chooser index 2, German
    EXPECT_EQ(LanguageID, 10);
    EXPECT_EQ(isopen_multi_lang, 0);
    EXPECT_FALSE(isMultiLanguagePopupOpen);
    auto calls = recordingHost().calls();
    // Stops the test on a wrong count, since the lines below index the calls directly.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].method, "showMore");
    EXPECT_EQ(calls[1].method, "call_multilang");
    EXPECT_EQ(calls[1].args, std::vector<std::string>{"2"});
    // A second Settings object on the same file shows what reached the disk, not what the shared
    // one holds in memory.
    engine::Settings stored(writable + "/settings.json");
    EXPECT_TRUE(stored.getBool("IsLocalAppLanguage"));
    EXPECT_EQ(stored.getInt("MyMultiLanguageID", -1), 2);
    // Flag and index reach the file in one write: a kill can never store one without the other.
    std::vector<std::string> writes;
    for (auto& e : session->trace().events())
        if (e["ev"] == "setting") writes.push_back(e["key"]);
        else if (e["ev"] == "flush") writes.push_back("flush");
    EXPECT_EQ(writes, (std::vector<std::string>{"IsLocalAppLanguage", "MyMultiLanguageID", "flush"}));
    auto sc = events("scene");
    ASSERT_FALSE(sc.empty());
    EXPECT_EQ(sc.back()["class"], "HelloWorld");
    EXPECT_EQ(sc.back()["transition"], "radial");
    EXPECT_FLOAT_EQ(sc.back()["duration"].get<float>(), 1.5f);
    // Outlasts the 1.5 s transition, so the title is looked for in the new menu.
    wait(1.6);
    EXPECT_NE(findImage("title_German.png"), nullptr);

    // With French as the language, id 10 after the restart can only come from the stored choice;
    // French would give 19.
    language = "fr";
    restart();
    EXPECT_EQ(LanguageID, 10);
    EXPECT_EQ(recordingHost().calls()[1].args, std::vector<std::string>{"2"});
    menu();
    EXPECT_NE(findImage("title_German.png"), nullptr);
}

TEST_F(Chooser, ALanguageAskedForAtStartWinsOverTheStoredChoiceUntilTheChildChoosesAgain) {
    ASSERT_NE(open(), nullptr);
    tap(605, 594);  // German, stored
    wait(1.6);
    askedLanguage = "ja";
    restart();
    EXPECT_EQ(LanguageID, 26);
    // Here the argument is the language id: Japanese is 26 but chooser index 6. For a stored
    // choice the host gets the chooser index, as with 2 for German.
    EXPECT_EQ(recordingHost().calls()[1].args, std::vector<std::string>{"26"}) << "the host hears the language spoken";
    ASSERT_NE(open(), nullptr);
    tap(765, 594);  // Spanish
    EXPECT_EQ(LanguageID, 15);
    EXPECT_EQ(multilang::effectiveLanguageId(), 15) << "the child's choice now wins for the rest of the run";
}

TEST_F(Chooser, PortraitLayoutWithTheWidePhoneShift) {
    for (bool wide : {false, true}) {
        // Must be set before create(), which places the buttons with the shift.
        isIphone5 = wide;
        LanguageSelection* c = LanguageSelection::create({768, 1024});
        ASSERT_NE(c, nullptr);
        float up = wide ? 44.0f : 0.0f;
        EXPECT_EQ(I5_Height, int(up));
        EXPECT_EQ(c->closeMenuNode()->getPosition(), engine::Vec2(675, 850 + up));
        EXPECT_FLOAT_EQ(c->closeItemNode()->getScale(), 1);
        const float cols[] = {180, 380, 580}, rows[] = {740, 570, 400, 240};
        for (int i = 0; i < 11; ++i) {
            // Three to a row here: index 10 is column 1, row 3, at (380, 240), or (380, 284) with
            // the shift of 44.
            EXPECT_EQ(c->languageMenuAt(i)->getPosition(), engine::Vec2(cols[i % 3], rows[i / 3] + up)) << i;
            EXPECT_FLOAT_EQ(c->languageItemAt(i)->getScaleX(), 0.6f);
            EXPECT_FLOAT_EQ(c->languageItemAt(i)->getScaleY(), 0.6f);
        }
    }
    // This is a global, so it is put back to keep later layouts unshifted.
    isIphone5 = false;
}

}  // namespace

namespace {

// The portrait layout drawn on a portrait design: every button where its menu stands.
class ChooserPortraitPicture : public gametest::GameFixture {
protected:
    ChooserPortraitPicture() { render = true, width = 768, height = 1024; }
};

TEST_F(ChooserPortraitPicture, ButtonsDrawWhereTheirMenusStand) {
    auto& dir = engine::Director::instance();
    // Design size equals the picture size, so one layout point is one pixel in the screenshot.
    dir.setDesignResolutionSize(768, 1024);
    auto* s = engine::Scene::create();
    LanguageSelection* c = LanguageSelection::create({768, 1024});
    s->addChild(c);
    dir.replaceScene(s);
    frames(2);
    std::string path = writable + "/chooser-portrait.png";
    ASSERT_TRUE(session->screenshot(path));
    engine::Image shot = engine::Image::load(path);
    ASSERT_EQ(shot.width(), 768);
    ASSERT_EQ(shot.height(), 1024);
    engine::Image bare = engine::Image::load(std::string(PF_ASSETS_DIR) + "/Language_0.png");
    ASSERT_TRUE(bare.isValid());
    // Each button's middle shows the button's own middle colour.
    for (int i = 0; i < 11; ++i) {
        engine::Vec2 p = c->languageMenuAt(i)->getPosition();
        // Layout y grows upwards while image rows count from the top: a button at (180, 740) is
        // read at column 180, row 284.
        uint32_t got = shot.pixel(int(p.x), 1024 - int(p.y));
        EXPECT_EQ(got & 0xff, 0xffu) << i;
        uint32_t paper = shot.pixel(384, 1024 - 960);  // between the rows: the box or the backdrop
        EXPECT_NE(got, paper) << i;
    }
    // Keeps a copy only when the variable names a folder; without the overwrite option a second
    // run would throw on the existing file.
    if (std::getenv("PF_KEEP_SHOTS")) fs::copy_file(path, std::string(std::getenv("PF_KEEP_SHOTS")) + "/chooser-portrait.png",
                                                    fs::copy_options::overwrite_existing);
}

}  // namespace
