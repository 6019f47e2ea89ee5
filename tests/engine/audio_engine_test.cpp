/*
 * Drives the audio engine through a recording backend, so that sounds and music run down by the
 * seconds passed to update() instead of by real playback. The fixture points the shared file
 * search paths at the audio fixtures, hands the backend to the engine while keeping a raw pointer
 * for inspection, and turns each observer event into a line of text. Tests then compare three
 * views of the same calls: what the engine reports, what the backend was told and what the trace
 * says. The SoundLength tests need no engine, as they call the functions that work out a duration
 * from a file or from raw bytes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/audio/SoundLength.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "support/log_capture.h"

using engine::AudioEngine;
using engine::AudioEvent;
using engine::RecordingAudioBackend;

namespace {

// An engine over a recording backend, with the audio fixtures on the search path and every
// event written down in the driver's own words.
class AudioTest : public ::testing::Test {
protected:
    // Read while the fixture is being constructed, before SetUp() replaces the paths. FileUtils is
    // shared by the whole process, so TearDown() must put these back or later tests would look in
    // the audio folder.
    std::vector<std::string> savedPaths = engine::FileUtils::instance().searchPaths();
    // The engine below takes ownership through its unique_ptr, so this must not be deleted here
    // and is valid only while the engine lives. It has to stay declared before the engine, because
    // members are initialised in declaration order.
    RecordingAudioBackend* rec = new RecordingAudioBackend;
    AudioEngine audio{std::unique_ptr<engine::AudioBackend>(rec)};
    std::vector<std::string> events;

    void SetUp() override {
        engine::FileUtils::instance().setSearchPaths({std::string(PF_TEST_DATA) + "/audio"});
        // Events are turned into text as they arrive, so the vector keeps their order and a test
        // can compare a whole run of calls at once.
        audio.setObserver([this](const AudioEvent& ev) { events.push_back(describe(ev)); });
    }
    void TearDown() override { engine::FileUtils::instance().setSearchPaths(savedPaths); }

    // Builds one line per event and leaves out empty parts: a looping play with id 3 gives "sound
    // play beep.wav #3 loop", while a stopAll with no file and id 0 gives just "sound stopAll". A
    // one-shot effect has no suffix, but a music play ends in either "loop" or "once".
    static std::string describe(const AudioEvent& ev) {
        switch (ev.kind) {
            case AudioEvent::Kind::Sound:
                return "sound " + ev.op + (ev.file.empty() ? "" : " " + ev.file) +
                       (ev.id ? " #" + std::to_string(ev.id) : "") + (ev.op == "play" && ev.loop ? " loop" : "");
            case AudioEvent::Kind::Music:
                return "music " + ev.op + (ev.file.empty() ? "" : " " + ev.file) +
                       (ev.op == "play" ? (ev.loop ? " loop" : " once") : "");
            // to_string writes six decimals, so 0.5 becomes "0.500000" and the first four
            // characters give "0.50". This cuts rather than rounds: 0.999 would read "0.99".
            case AudioEvent::Kind::Volume: return "volume " + ev.of + " " + std::to_string(ev.value).substr(0, 4);
        }
        return "?";
    }

    std::vector<unsigned> playingIds() const {
        std::vector<unsigned> ids;
        for (const auto& p : audio.playingEffects()) ids.push_back(p.id);
        return ids;
    }
};

}  // namespace

TEST_F(AudioTest, EveryPlayGetsAFreshIdAndStaleStopsAreHarmless) {
    std::set<unsigned> ids;
    unsigned loopId = audio.playEffect("beep.wav", true);
    unsigned onceId = audio.playEffect("beep.mp3");
    ids.insert({loopId, onceId});
    // Odd turns play a real file and even turns a missing one, so the count of 52 (2 + 50) shows
    // that a failed play uses up an id of its own too.
    for (int i = 0; i < 50; ++i) ids.insert(audio.playEffect(i % 2 ? "beep.wav" : "missing.mp3"));
    EXPECT_EQ(ids.size(), 52u);
    EXPECT_EQ(ids.count(0u), 0u);

    audio.stopAllEffects();
    unsigned fresh = audio.playEffect("beep.wav", true);
    // The set is sorted, so rbegin() is the highest id so far. A larger one proves that
    // stopAllEffects() does not restart the numbering, which is what keeps old ids from matching
    // new sounds.
    EXPECT_GT(fresh, *ids.rbegin());
    // Ids from before stopAll, an id stopped twice and an id never handed out leave the new sound alone.
    audio.stopEffect(loopId);
    audio.stopEffect(onceId);
    audio.stopEffect(onceId);
    audio.stopEffect(123456);
    audio.stopEffect(0);
    ASSERT_EQ(audio.playingEffects().size(), 1u);
    EXPECT_EQ(audio.playingEffects()[0].id, fresh);
    EXPECT_EQ(audio.playingEffects()[0].file, "beep.wav");
    audio.stopEffect(fresh);
    EXPECT_TRUE(audio.playingEffects().empty());
}

TEST_F(AudioTest, OneShotsEndAfterTheirLengthLoopsOnlyWhenStopped) {
    unsigned loop = audio.playEffect("beep.wav", true);
    unsigned wav = audio.playEffect("beep.wav");  // 0.25 s
    unsigned mp3 = audio.playEffect("beep.mp3");  // about 0.55 s (a frame or so of encoder padding)
    // At 0.2 s the wav has about 0.05 s left, so all three still sound. The next 0.1 s takes the
    // total to 0.3 s, past the wav's 0.25 s but well short of the mp3's 0.55 s.
    audio.update(0.2f);
    EXPECT_EQ(playingIds(), (std::vector<unsigned>{loop, wav, mp3}));
    audio.update(0.1f);
    EXPECT_EQ(playingIds(), (std::vector<unsigned>{loop, mp3}));
    // Paused effects do not run down; one started during the pause plays (as SDL2_mixer does).
    audio.pauseAllEffects();
    unsigned during = audio.playEffect("beep.wav");
    EXPECT_TRUE(rec->isPaused(mp3));
    EXPECT_FALSE(rec->isPaused(during));
    // Five seconds end the 0.25 s sound started during the pause, while the mp3 keeps the roughly
    // 0.25 s it had left.
    audio.update(5.0f);
    EXPECT_EQ(playingIds(), (std::vector<unsigned>{loop, mp3}));
    audio.resumeAllEffects();
    EXPECT_FALSE(rec->isPaused(mp3));
    // The mp3 has now run 0.2 + 0.1 + 0.4 = 0.7 s in all, not counting the pause, which is past
    // its end even if the length estimate is 0.1 s short.
    audio.update(0.4f);
    EXPECT_EQ(playingIds(), (std::vector<unsigned>{loop}));
    audio.update(1000.0f);
    EXPECT_EQ(playingIds(), (std::vector<unsigned>{loop}));
}

TEST_F(AudioTest, MusicPauseResumeAndVolumes) {
    EXPECT_EQ(audio.currentMusic(), "");
    audio.playBackgroundMusic("beep.mp3", true);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(audio.currentMusic(), "beep.mp3");
    audio.pauseBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(audio.currentMusic(), "beep.mp3");
    audio.resumeBackgroundMusic();
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.update(100.0f);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());  // looping
    // Replaces the looping track without a stop first. The 0.3 s step outlasts the 0.25 s file,
    // and a track that ends by itself clears the current name just as a stop does, whereas a pause
    // keeps it.
    audio.playBackgroundMusic("beep.wav", false);
    audio.update(0.3f);
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());  // a one-shot track ends
    EXPECT_EQ(audio.currentMusic(), "");

    audio.playBackgroundMusic("beep.mp3");
    audio.stopBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(audio.currentMusic(), "");

    // Pairs of requested and kept volume: values are held to 0..1, and NaN becomes 0. NaN needs
    // its own case because every ordered comparison with it is false, so a plain range check can
    // let it through.
    const std::pair<float, float> volumes[] = {{0.25f, 0.25f}, {1.5f, 1.0f}, {-2.0f, 0.0f}, {NAN, 0.0f}};
    for (auto [asked, kept] : volumes) {
        audio.setBackgroundMusicVolume(asked);
        audio.setEffectsVolume(asked);
        EXPECT_EQ(audio.backgroundMusicVolume(), kept);
        EXPECT_EQ(audio.effectsVolume(), kept);
        // The backend must hold the corrected value as well, not the raw request.
        EXPECT_EQ(rec->musicVolume(), kept);
        EXPECT_EQ(rec->effectsVolume(), kept);
    }
}

TEST_F(AudioTest, ObserverReceivesEveryCall) {
    audio.playBackgroundMusic("beep.mp3");
    unsigned a = audio.playEffect("beep.wav");
    // A missing file is still reported with its id and loop flag, since the trace records what was
    // asked for, not what could be heard.
    unsigned b = audio.playEffect("missing.mp3", true);
    audio.stopEffect(a);
    audio.pauseAllEffects();
    audio.resumeAllEffects();
    audio.stopAllEffects();
    audio.pauseBackgroundMusic();
    audio.resumeBackgroundMusic();
    audio.stopBackgroundMusic();
    audio.setBackgroundMusicVolume(0.5f);
    // The trace shows the volume after clamping, so 2.0 is expected as "1.00" below.
    audio.setEffectsVolume(2.0f);
    audio.preloadEffect("beep.wav");  // no event: it changes nothing anyone hears
    EXPECT_EQ(events, (std::vector<std::string>{
                          "music play beep.mp3 loop",
                          "sound play beep.wav #" + std::to_string(a),
                          "sound play missing.mp3 #" + std::to_string(b) + " loop",
                          "sound stop #" + std::to_string(a),
                          "sound pauseAll",
                          "sound resumeAll",
                          "sound stopAll",
                          "music pause",
                          "music resume",
                          "music stop",
                          "volume music 0.50",
                          "volume effects 1.00",
                      }));
}

// The names already reported are shared by effects, preloads and music: four requests for the
// first file give one line and two for the second give another, hence two in all.
TEST_F(AudioTest, MissingFilesLogOncePerNameAndPlayNothing) {
    LogCapture log;
    audio.playEffect("missing.mp3");
    audio.playEffect("missing.mp3", true);
    audio.preloadEffect("missing.mp3");
    audio.playBackgroundMusic("missing.mp3");
    audio.playBackgroundMusic("no music.mp3");
    audio.playBackgroundMusic("no music.mp3");
    EXPECT_TRUE(audio.playingEffects().empty());
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(audio.currentMusic(), "");
    // An ASSERT, because the next checks index the lines and must not run if there are fewer.
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_NE(log.lines[0].find("missing.mp3"), std::string::npos) << log.lines[0];
    EXPECT_NE(log.lines[1].find("no music.mp3"), std::string::npos) << log.lines[1];
}

TEST(SoundLength, ReadsWavAndMp3HeadersAndRejectsTheRest) {
    std::string dir = std::string(PF_TEST_DATA) + "/audio/";
    EXPECT_NEAR(engine::soundLengthOfFile(dir + "beep.wav"), 0.25, 0.001);
    EXPECT_NEAR(engine::soundLengthOfFile(dir + "beep.mp3"), 0.55, 0.1);
    // A negative result means that no length could be found, whether the content is not audio or
    // the file does not exist.
    EXPECT_LT(engine::soundLengthOfFile(dir + "not_audio.mp3"), 0.0);
    EXPECT_LT(engine::soundLengthOfFile(dir + "nothing-here.mp3"), 0.0);
    // Cut-off headers are read safely.
    std::string wav = "RIFF\x10\0\0\0WAVEfmt \xff\xff\xff\xff";
    EXPECT_LT(engine::soundLengthFromBytes(wav), 0.0);
    EXPECT_LT(engine::soundLengthFromBytes("ID3\x04\0\0\x7f\x7f\x7f\x7f"), 0.0);
    EXPECT_LT(engine::soundLengthFromBytes(std::string("\xff\xfb", 2)), 0.0);
}

TEST_F(AudioTest, AFileThatDoesNotDecodeIsReportedOnceHeadlessToo) {
    LogCapture log;
    // The preload comes first and uses up the single log line, so the three plays after it must
    // stay quiet.
    audio.preloadEffect("not_audio.mp3");
    unsigned id = audio.playEffect("not_audio.mp3");
    audio.playEffect("not_audio.mp3", true);
    audio.playBackgroundMusic("not_audio.mp3");
    EXPECT_NE(id, 0u);
    EXPECT_TRUE(playingIds().empty()) << "nothing sounds";
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("cannot decode 'not_audio.mp3'"), std::string::npos) << log.lines[0];
    // Every play is still in the trace, as the game asked for it.
    EXPECT_EQ(std::count(events.begin(), events.end(), "sound play not_audio.mp3 #" + std::to_string(id)), 1);
    // A bad file must not upset what follows: a good sound still plays and adds nothing to the
    // log.
    audio.playEffect("beep.wav");
    EXPECT_EQ(playingIds().size(), 1u);
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST(SoundLength, SurvivesEveryCutOfARealFile) {
    for (const char* name : {"beep.wav", "beep.mp3"}) {
        std::string path = std::string(PF_TEST_DATA) + "/audio/" + name;
        FILE* f = std::fopen(path.c_str(), "rb");
        ASSERT_NE(f, nullptr);
        std::string bytes(4096, '\0');
        // Shrinks the buffer to what was really read, so padding zeros are not parsed as part of a
        // file shorter than 4096 bytes.
        bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
        std::fclose(f);
        double whole = engine::soundLengthFromBytes(bytes);
        // Tries prefixes of 0, 7, 14... bytes, the empty one included. Each may give a negative
        // length or a shorter one, but never more than 0.03 s beyond what the whole buffer gives.
        for (size_t n = 0; n < bytes.size(); n += 7) {
            double cut = engine::soundLengthFromBytes(std::string_view(bytes).substr(0, n));
            EXPECT_LE(cut, whole + 0.03) << name << " cut at " << n;
        }
    }
}
