// The software mix a host pulls (and the driver renders offline): decoding, ids, loops, pause,
// volumes, the music ducking under spoken lines, and the limiter keeping every sample below
// full scale however many sounds play at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/Limiter.h"
#include "engine/audio/PcmMixBackend.h"
#include "engine/io/FileUtils.h"

namespace {

using engine::PcmMixBackend;

// Gives a full path, so the tests that call decodeSound or the backend directly need no search
// paths; the ducking test passes bare names and sets them.
std::string audioFile(const char* name) { return std::string(PF_TEST_DATA) + "/audio/" + name; }

// The loudest sample of `frames` frames pulled from the mix (full scale 1.0).
float pullPeak(PcmMixBackend& mix, size_t frames) {
    // The mix is interleaved stereo, so each frame takes two samples.
    std::vector<int16_t> pcm(frames * 2);
    mix.render(pcm.data(), frames);
    int peak = 0;
    // Widened to int first, because -32768 has no positive counterpart in 16 bits.
    for (int16_t s : pcm) peak = std::max(peak, std::abs(int(s)));
    return float(peak) / 32767.0f;
}

// A WAV file whose header is fine but whose data chunk holds less than one frame, or whose rate
// is outside 8 to 192 kHz (a rate of 1 Hz once made the resampler ask for gigabytes), is refused
// with a reason and never read past its end.
TEST(PcmMix, WavFilesWithoutAWholeFrameOrWithAWildRateAreRefused) {
    // Builds a minimal PCM WAV in memory: a 44-byte header, then the data. The sizes in the header
    // always match the bytes that follow, so a refusal comes from the rate or from too little
    // data, not from a broken header.
    auto wav = [](uint32_t rate, uint16_t channels, uint16_t bits, const std::string& data) {
        auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
        auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
        std::string fmt = u16(1) + u16(channels) + u32(rate) + u32(rate * channels * bits / 8) +
                          u16(uint16_t(channels * bits / 8)) + u16(bits);
        std::string body = "WAVE" + std::string("fmt ") + u32(16) + fmt + "data" + u32(uint32_t(data.size())) + data;
        return "RIFF" + u32(uint32_t(body.size())) + body;
    };
    const std::string dir = std::string(PF_BINARY_DIR) + "/pcm_mix_wavs";
    std::filesystem::create_directories(dir);
    struct Case {
        const char* name;
        std::string bytes;
        bool decodes;
    };
    // The two wild-rate cases carry 2000 bytes, 1000 whole mono frames, so only their rate is at
    // fault. The two good ones last a tenth of a second at the edges of the range: 800 one-byte
    // frames at 8000 Hz, and 76800 / 4 = 19200 stereo frames at 192000 Hz.
    const Case cases[] = {
        {"empty-data.wav", wav(48000, 1, 16, ""), false},
        {"one-byte.wav", wav(48000, 1, 16, "x"), false},
        {"half-a-stereo-frame.wav", wav(48000, 2, 16, "xy"), false},
        {"one-hertz.wav", wav(1, 1, 16, std::string(2000, '\1')), false},
        {"too-fast.wav", wav(400000, 1, 16, std::string(2000, '\1')), false},
        {"low-but-fine.wav", wav(8000, 1, 8, std::string(800, '\xc0')), true},
        {"high-but-fine.wav", wav(192000, 2, 16, std::string(76800, '\x10')), true},
    };
    for (const Case& c : cases) {
        const std::string path = dir + "/" + c.name;
        // The temporary stream closes at the end of this statement, so the bytes are on disk
        // before decodeSound opens the file.
        std::ofstream(path, std::ios::binary) << c.bytes;
        std::string why;
        auto s = engine::decodeSound(path, &why);
        EXPECT_EQ(s != nullptr, c.decodes) << c.name << ": " << why;
        if (s) {
            // Frames are counted at the mix rate, not the file's, so both good files give the same
            // length; two frames of slack cover the resampler's rounding.
            EXPECT_NEAR(double(s->frames()), PcmMixBackend::kSampleRate * 0.1, 2) << c.name << ": a tenth of a second";
        } else {
            EXPECT_FALSE(why.empty()) << c.name;
        }
    }
    std::filesystem::remove_all(dir);
}

TEST(PcmMix, DecodesPlaysAndStopsByIdWithLoopsAndPause) {
    for (const char* f : {"beep.wav", "beep.mp3"}) {
        auto s = engine::decodeSound(audioFile(f));
        ASSERT_NE(s, nullptr) << f;
        EXPECT_GT(s->frames(), 1000u) << f;
    }
    std::string why;
    EXPECT_EQ(engine::decodeSound(audioFile("not_audio.mp3"), &why), nullptr);
    EXPECT_FALSE(why.empty());

    PcmMixBackend mix;
    // A file that can't be decoded returns false and its id is never listed, as the check for just
    // 2 and 3 below shows.
    EXPECT_FALSE(mix.playEffect(1, audioFile("not_audio.mp3"), false));
    ASSERT_TRUE(mix.playEffect(2, audioFile("beep.wav"), false));
    ASSERT_TRUE(mix.playEffect(3, audioFile("beep.wav"), true));
    EXPECT_EQ(mix.playingEffects(), (std::vector<unsigned>{2, 3}));
    EXPECT_GT(pullPeak(mix, 512), 0.05f);
    // Sounds move on as frames are pulled, so three seconds pass here without waiting; the peak
    // itself is not needed.
    pullPeak(mix, PcmMixBackend::kSampleRate * 3);  // long past the one-shot's end
    EXPECT_EQ(mix.playingEffects(), std::vector<unsigned>{3}) << "the loop goes on";
    mix.pauseAllEffects();
    EXPECT_EQ(pullPeak(mix, 1024), 0.0f) << "paused: silence";
    EXPECT_EQ(mix.playingEffects(), std::vector<unsigned>{3}) << "a paused effect still counts";
    mix.resumeAllEffects();
    EXPECT_GT(pullPeak(mix, 1024), 0.05f);
    mix.setEffectsVolume(0);
    // Exactly zero, so the new volume holds from the first frame pulled, with no fade.
    EXPECT_EQ(pullPeak(mix, 1024), 0.0f);
    mix.setEffectsVolume(1);
    mix.stopEffect(7);  // unknown: nothing
    mix.stopEffect(3);
    EXPECT_TRUE(mix.playingEffects().empty());
    EXPECT_EQ(pullPeak(mix, 1024), 0.0f);

    ASSERT_TRUE(mix.playMusic(audioFile("beep.mp3"), true));
    EXPECT_TRUE(mix.isMusicPlaying());
    mix.pauseMusic();
    EXPECT_FALSE(mix.isMusicPlaying());
    EXPECT_EQ(pullPeak(mix, 1024), 0.0f);
    mix.resumeMusic();
    EXPECT_GT(pullPeak(mix, 8192), 0.05f);
    mix.stopMusic();
    EXPECT_FALSE(mix.isMusicPlaying());
}

TEST(PcmMix, ManySoundsAtOnceNeverReachFullScale) {
    PcmMixBackend mix;
    mix.playMusic(audioFile("beep.wav"), true);
    // With the music this makes thirteen looping sounds, none of which can run out during the half
    // second measured.
    for (unsigned id = 1; id <= 12; ++id) mix.playEffect(id, audioFile(id % 2 ? "beep.wav" : "beep.mp3"), true);
    float peak = pullPeak(mix, PcmMixBackend::kSampleRate / 2);
    // The slack covers rounding to 16-bit samples.
    EXPECT_LE(peak, PcmMixBackend::kCeiling + 0.001f);
    EXPECT_GT(peak, 0.5f) << "loud, only held under the ceiling";

    // The limiter alone: a full-scale square wave comes out under the ceiling, a quiet one untouched.
    engine::Limiter limiter(0.89f, 44100);
    std::vector<float> loud(2000), quiet(2000);
    // Fifty floats are 25 stereo frames, so both channels of a frame share one sign. At 1.4 the
    // loud wave needs a gain of about 0.89 / 1.4 = 0.64, while 0.2 is far below the ceiling.
    for (size_t i = 0; i < loud.size(); ++i) loud[i] = (i / 50) % 2 ? 1.4f : -1.4f, quiet[i] = (i / 50) % 2 ? 0.2f : -0.2f;
    limiter.process(loud.data(), 1000, 2);
    EXPECT_LE(*std::max_element(loud.begin(), loud.end()), 0.89f + 1e-6f);
    // A second limiter, so that no gain reduction left from the loud wave can reach the quiet one.
    engine::Limiter fresh(0.89f, 44100);
    fresh.process(quiet.data(), 1000, 2);
    // The last sample lies in block 1999 / 50 = 39, an odd one, hence +0.2.
    EXPECT_FLOAT_EQ(quiet[1999], 0.2f);
}

TEST(PcmMix, TheMusicDucksUnderASpokenLineAndComesBack) {
    // The search paths belong to a shared instance, so they are put back at the end for the tests
    // that follow.
    auto saved = engine::FileUtils::instance().searchPaths();
    engine::FileUtils::instance().setSearchPaths({std::string(PF_TEST_DATA) + "/audio"});
    auto* mix = new PcmMixBackend;
    engine::AudioEngine audio{std::unique_ptr<engine::AudioBackend>(mix)};
    // The callback picks out spoken lines by the name given to playEffect; 0.25 is the factor the
    // music falls to while one plays.
    audio.setDucking([](const std::string& f) { return f == "beep.wav"; }, 0.25f);
    audio.playBackgroundMusic("beep.mp3", true);
    audio.update(1.0f / 60);
    EXPECT_FLOAT_EQ(audio.musicDucking(), 1.0f);
    audio.playEffect("beep.mp3");  // not a spoken line
    audio.update(1.0f / 60);
    EXPECT_FLOAT_EQ(audio.musicDucking(), 1.0f);
    audio.playEffect("beep.wav");
    // The factor moves in update, by the time passed in: twelve steps of 1/60 make 0.2 s.
    for (int i = 0; i < 12; ++i) audio.update(1.0f / 60);  // a fifth of a second
    EXPECT_FLOAT_EQ(audio.musicDucking(), 0.25f) << "down within a tenth of a second";
    // Ducking is a factor of its own beside the music volume, so coming back up needs no
    // remembered volume.
    EXPECT_FLOAT_EQ(audio.backgroundMusicVolume(), 1.0f) << "the volume the game gave is kept";
    audio.stopAllEffects();
    // One step after the line stops, the factor must have left 0.25 but not yet reached 1, which
    // rules out a jump.
    audio.update(1.0f / 60);
    EXPECT_GT(audio.musicDucking(), 0.25f);
    EXPECT_LT(audio.musicDucking(), 1.0f) << "back up gently";
    // With the step above that is 41 / 60, about 0.68 s, by which time the music is fully back.
    for (int i = 0; i < 40; ++i) audio.update(1.0f / 60);
    EXPECT_FLOAT_EQ(audio.musicDucking(), 1.0f);
    engine::FileUtils::instance().setSearchPaths(saved);
}

}  // namespace
