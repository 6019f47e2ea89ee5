// The sheep completion screen through the in-process driver: what it shows, that it waits, and
// where its buttons and the back key lead.
#include "SettingPanel.h"
#include "complated_screen_sheep.h"
#include "engine/scene/Label.h"
#include "game_fixture.h"

namespace {

using engine::Vec2;

class SheepCompletion : public gametest::GameFixture {
protected:
    // The screen as the third sheep's scene opens it (the shearing scene had set View_No).
    void open() {
        View_No = 7;
        sheep_level_no = 1;
        engine::Director::instance().replaceScene(complated_screen_sheep::scene());
        frames(2);
    }
    complated_screen_sheep* screenLayer() const {
        auto found = findAll([](engine::Node* n) { return n->className() == "complated_screen_sheep"; });
        return found.empty() ? nullptr : static_cast<complated_screen_sheep*>(found.front());
    }
    int countImages(const std::function<bool(const std::string&)>& pred) const {
        return int(findAll([&](engine::Node* n) {
                       engine::NodeInfo i;
                       n->describe(i);
                       return pred(i.image);
                   }).size());
    }
};

TEST_F(SheepCompletion, ThreeSheepNineCloudsThirtyFlowersAndTheRisingWord) {
    open();
    EXPECT_EQ(countImages([](const std::string& f) { return f == "SHEEP_VIEW_Sheep_Face.png"; }), 3);
    EXPECT_EQ(countImages([](const std::string& f) { return f.rfind("HarvestView_cloud0", 0) == 0; }), 9);
    EXPECT_EQ(countImages([](const std::string& f) { return f.rfind("partical0", 0) == 0; }), 30);
    for (auto* n : findAll([](engine::Node* n) {
             engine::NodeInfo i;
             n->describe(i);
             return i.image.rfind("partical0", 0) == 0;
         })) {
        Vec2 p = n->getPosition();
        EXPECT_TRUE(p.x >= 200 && p.x < 800 && p.y >= 50 && p.y < 150) << p.x << "," << p.y;
    }
    // The second sheep faces the other way.
    int mirrored = 0;
    for (auto* n : findAll([](engine::Node* n) { return std::string(n->typeName()) == "ColorLayer"; }))
        if (n->getScaleX() < 0) ++mirrored;
    EXPECT_EQ(mirrored, 1);

    engine::Label* label = screenLayer()->label();
    EXPECT_EQ(label->getString(), "Awesome");
    EXPECT_LT(label->getPositionY(), 100);
    wait(0.6);
    EXPECT_EQ(label->getPosition(), Vec2(512, 644));
    EXPECT_FLOAT_EQ(label->getScaleX(), 1.0f);
    // Not white on the white clouds: a colour of its own in a rim, as on the celebration screen.
    EXPECT_NE(label->getTextColor(), engine::Color4B(255, 255, 255, 255));
    EXPECT_GT(label->getOutlineWidth(), 0);
    EXPECT_GT(label->getLocalZOrder(), 10) << "over the clouds and the flowers";
}

TEST_F(SheepCompletion, ItWaitsSilentlyAndTheBackKeyWorksAfterThreeAndAHalfSeconds) {
    open();
    clearTrace();
    back();
    wait(20);
    EXPECT_EQ(screenClass(), "complated_screen_sheep");
    EXPECT_TRUE(playedSounds().empty());
    back();
    wait(1.0);
    EXPECT_EQ(screenClass(), "level_screen");
}

TEST_F(SheepCompletion, TheNextArrowLeadsToTheDressUpActivity) {
    open();
    SettingPanel* panel = setting_complated_sheep.get();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->nextItem, nullptr);
    Vec2 arrow = centre(panel->nextItem);
    EXPECT_NEAR(arrow.x, 965, 60);
    EXPECT_NEAR(arrow.y, 711, 60);
    wait(1.0);  // the arrow pulses in place
    Vec2 later = centre(panel->nextItem);
    EXPECT_NEAR(later.x, arrow.x, 1);
    EXPECT_NEAR(later.y, arrow.y, 1);
    tap(later.x, later.y);
    wait(2.0);
    EXPECT_EQ(screenClass(), "DressupView");
}

class SheepCompletionInGerman : public SheepCompletion {
protected:
    SheepCompletionInGerman() { language = "de"; }
};

TEST_F(SheepCompletionInGerman, TheWordIsInTheChosenLanguage) {
    open();
    EXPECT_EQ(screenLayer()->label()->getString(), "Super");
}

}  // namespace
