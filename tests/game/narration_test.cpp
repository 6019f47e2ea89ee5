// Narration in the child's language: a voice line resolves to the pack of the language the game
// speaks (a choice in the chooser, else the device's), and to the English line otherwise.
#include <filesystem>
#include <fstream>

#include "MEMORY_GAME.h"
#include "Activities.h"
#include "HelloWorld.h"
#include "LanguageSelection.h"
#include "MultiLanguage.h"
#include "engine/audio/AudioEngine.h"
#include "engine/io/FileUtils.h"
#include "game_fixture.h"

namespace {

namespace fs = std::filesystem;

const char* kOpening = "LET'S PLAY A MEMORY GAME.mp3";

class Narration : public gametest::GameFixture {
protected:
    // Opens the memory cards the way the map does and returns the asset their opening line played
    // ("" when none was found, "<not played>" when the line never came).
    std::string openingLinePath() {
        clearTrace();
        engine::Director::instance().replaceScene(activities::open(*activities::byViewNo(MEMORY_GAME::kViewNo)));
        wait(3.5);
        for (auto& e : events("sound"))
            if (e["op"] == "play" && e["file"] == kOpening) return e["path"];
        return "<not played>";
    }
    HelloWorld* menu() {
        for (int i = 0; i < 120 && screenClass() != "HelloWorld"; ++i) frames(1);
        return dynamic_cast<HelloWorld*>(scene()->getChildren().front());
    }
    // Chooses a language in the chooser over the main menu, as a child would.
    void choose(int chooserIndex) {
        HelloWorld* m = menu();
        wait(3.6);
        tap(centre(m->languageItem).x, centre(m->languageItem).y);
        ASSERT_TRUE(lang);
        engine::Node* item = lang->languageItemAt(chooserIndex);
        tap(centre(item).x, centre(item).y);
    }
};

class NarrationInGerman : public Narration {
protected:
    NarrationInGerman() { language = "de"; }
};
class NarrationInJapanese : public Narration {
protected:
    NarrationInJapanese() { language = "ja"; }
};
class NarrationInItalian : public Narration {
protected:
    NarrationInItalian() { language = "it"; }
};

TEST_F(NarrationInGerman, AChoiceInTheChooserTakesEffectForTheVeryNextLine) {
    EXPECT_EQ(openingLinePath(), std::string("voices/de/") + kOpening) << "the device's language, no choice made";
    engine::Director::instance().replaceScene(HelloWorld::scene());
    choose(1);  // French
    EXPECT_EQ(openingLinePath(), std::string("voices/fr/") + kOpening);
    engine::Director::instance().replaceScene(HelloWorld::scene());
    choose(10);  // English
    EXPECT_EQ(openingLinePath(), kOpening);
}

TEST_F(NarrationInJapanese, ADeviceLanguageOfTheChooserSpeaksItsPack) {
    EXPECT_EQ(openingLinePath(), std::string("voices/ja/") + kOpening);
}

TEST_F(NarrationInItalian, ALanguageTheChooserDoesNotOfferHearsEnglish) {
    EXPECT_EQ(openingLinePath(), kOpening);
    EXPECT_EQ(multilang::voiceFolder(multilang::languageIdOfCode("it")), "");
}

// A pack that lacks a line, or holds one that does not decode: that line alone plays in English
// (the damaged one named in one log line).
TEST_F(Narration, ALineMissingFromAPackOrDamagedInItPlaysTheEnglishLine) {
    const std::string assets = PF_ASSETS_DIR, base = writable + "/assets/";
    fs::create_directories(base + "voices/fr");
    for (const char* line : {"TRY AGAIN .mp3", "WELL DONE.mp3", "GOOD JOB .mp3"}) fs::copy_file(assets + "/" + line, base + line);
    fs::copy_file(assets + "/voices/fr/TRY AGAIN .mp3", base + "voices/fr/TRY AGAIN .mp3");  // WELL DONE is gone
    std::ofstream(base + "voices/fr/GOOD JOB .mp3") << "ID3 and then nothing a decoder can use";
    auto paths = engine::FileUtils::instance().searchPaths();
    engine::FileUtils::instance().setSearchPaths({base});
    auto& audio = engine::AudioEngine::instance();
    audio.setLocalizedFolder("voices/fr/");
    clearTrace();
    audio.playEffect("TRY AGAIN .mp3");
    audio.playEffect("WELL DONE.mp3");
    audio.playEffect("NOT A LINE .mp3");
    const unsigned good = audio.playEffect("GOOD JOB .mp3");
    audio.playEffect("GOOD JOB .mp3");
    auto sounds = events("sound");
    ASSERT_EQ(sounds.size(), 5u);
    EXPECT_EQ(sounds[0]["path"], "voices/fr/TRY AGAIN .mp3");
    EXPECT_EQ(sounds[1]["path"], "WELL DONE.mp3");
    EXPECT_EQ(sounds[2]["path"], "") << "a missing file plays nothing";
    EXPECT_EQ(sounds[3]["path"], "GOOD JOB .mp3") << "the English line stands in for the damaged one";
    EXPECT_EQ(sounds[4]["path"], "GOOD JOB .mp3");
    bool sounding = false;
    for (const auto& p : audio.playingEffects()) sounding |= p.id == good;
    EXPECT_TRUE(sounding);
    int named = 0;
    for (auto& e : events("log")) named += e["text"].get<std::string>().find("voices/fr/GOOD JOB .mp3") != std::string::npos;
    EXPECT_EQ(named, 1);
    engine::FileUtils::instance().setSearchPaths(paths);
}

TEST_F(Narration, TheTitleVoiceIsOneRecordingForEveryLanguage) {
    auto& audio = engine::AudioEngine::instance();
    for (const char* folder : {"voices/fr/", "voices/ja/", ""}) {
        audio.setLocalizedFolder(folder);
        clearTrace();
        audio.playEffect("pennyfield .mp3");
        EXPECT_EQ(events("sound").at(0)["path"], "pennyfield .mp3") << folder;
    }
}

}  // namespace
