#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/MixerAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

using engine::AudioEngine;
using engine::MixerAudioBackend;

// The real SDL2_mixer backend on the dummy audio driver: sounds start, overlap and stop.
TEST(MixerAudio, PlaysAndStopsOnTheDummyDevice) {
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
    auto saved = engine::FileUtils::instance().searchPaths();
    engine::FileUtils::instance().setSearchPaths({std::string(PF_TEST_DATA) + "/audio"});
    std::vector<std::string> log;
    auto previousSink = engine::setLogSink([&](const std::string& l) { log.push_back(l); });
    {
        auto* mixer = new MixerAudioBackend;
        AudioEngine audio{std::unique_ptr<engine::AudioBackend>(mixer)};
        ASSERT_TRUE(mixer->isOpen());
        EXPECT_GE(mixer->channels(), 32);
        EXPECT_TRUE(log.empty()) << log[0];

        // Sixteen at once, each with its own id, all sounding together.
        std::vector<unsigned> ids;
        for (int i = 0; i < 16; ++i) ids.push_back(audio.playEffect(i % 2 ? "beep.mp3" : "beep.wav", true));
        EXPECT_EQ(audio.playingEffects().size(), 16u);

        audio.stopEffect(ids[3]);
        audio.stopEffect(ids[3]);
        EXPECT_EQ(audio.playingEffects().size(), 15u);
        audio.pauseAllEffects();
        audio.resumeAllEffects();
        audio.stopAllEffects();
        EXPECT_TRUE(audio.playingEffects().empty());

        // A one-shot that has ended leaves a stale id; stopping it spares whatever took its channel.
        unsigned once = audio.playEffect("beep.wav");
        for (int i = 0; i < 300 && !audio.playingEffects().empty(); ++i) SDL_Delay(10);
        ASSERT_TRUE(audio.playingEffects().empty());
        unsigned reused = audio.playEffect("beep.wav", true);
        audio.stopEffect(once);
        audio.stopEffect(ids[0]);
        ASSERT_EQ(audio.playingEffects().size(), 1u);
        EXPECT_EQ(audio.playingEffects()[0].id, reused);

        audio.playBackgroundMusic("beep.mp3", true);
        EXPECT_TRUE(audio.isBackgroundMusicPlaying());
        audio.pauseBackgroundMusic();
        EXPECT_FALSE(audio.isBackgroundMusicPlaying());
        audio.resumeBackgroundMusic();
        EXPECT_TRUE(audio.isBackgroundMusicPlaying());
        audio.stopBackgroundMusic();
        EXPECT_FALSE(audio.isBackgroundMusicPlaying());

        // A file that is there but is not audio plays nothing, says so once, and still gets an id.
        unsigned bad = audio.playEffect("not_audio.mp3");
        audio.playEffect("not_audio.mp3");
        EXPECT_NE(bad, 0u);
        EXPECT_EQ(audio.playingEffects().size(), 1u);
        ASSERT_EQ(log.size(), 1u);
        EXPECT_NE(log[0].find("not_audio.mp3"), std::string::npos) << log[0];
    }
    engine::setLogSink(previousSink);
    engine::FileUtils::instance().setSearchPaths(saved);
}
