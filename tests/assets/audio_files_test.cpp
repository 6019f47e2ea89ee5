// Every sound the game plays decodes through SDL2_mixer, is loud enough to hear, and the sounds
// that loop fade to silence at both ends so their seam never clicks.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <set>
#include <cctype>
#include <string>
#include <vector>

#include "engine/audio/MixerAudioBackend.h"
#include "MultiLanguage.h"
#include "engine/audio/SoundLength.h"
#include "audio/Loudness.h"

namespace {

std::vector<std::string> listedSounds() {
    std::ifstream in(PF_SOURCE_DIR "/tests/assets/asset-names.txt");
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);)
        if (line.size() > 4 && line.ends_with(".mp3")) out.push_back(line);
    return out;
}

std::string assetPath(const std::string& name) { return std::string(PF_ASSETS_DIR) + "/" + name; }

// A voice line is named after what it says in capitals; two are written in mixed case.
bool isVoiceLine(const std::string& name) {
    if (name == "Good Job.mp3" || name == "pennyfield .mp3") return true;
    std::string stem = name.substr(0, name.size() - 4);
    return std::none_of(stem.begin(), stem.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

// Sounds the game starts looping.
const std::set<std::string> kLooped = {
    "Music 34_BGM.mp3", "trimmer.mp3", "blower.mp3", "shower.mp3", "water can water pour_1.mp3",
    "Tractor sound.mp3", "Fountain.mp3", "Morning ambiance.mp3",
};

// Decoded samples of one file, mono, -1..1.
struct Decoded {
    std::vector<float> samples;
    int rate = 0;
    double seconds() const { return rate ? double(samples.size()) / rate : 0; }
    float peak(size_t from, size_t to) const {
        float p = 0;
        for (size_t i = from; i < std::min(to, samples.size()); ++i) p = std::max(p, std::fabs(samples[i]));
        return p;
    }
    double rms() const {
        double s = 0;
        for (float v : samples) s += double(v) * v;
        return samples.empty() ? 0 : std::sqrt(s / samples.size());
    }
};

class SoundFiles : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("SDL_AUDIODRIVER", "dummy", 0);  // no sound card needed (ctest sets it too)
        backend_ = new engine::MixerAudioBackend();
    }
    static void TearDownTestSuite() {
        delete backend_;
        backend_ = nullptr;
    }

    // Decodes with Mix_LoadWAV into the device's format and folds the channels to one.
    static bool decode(const std::string& path, Decoded& out, std::string& why) {
        int rate = 0, channels = 0;
        Uint16 format = 0;
        if (!Mix_QuerySpec(&rate, &format, &channels)) {
            why = "the audio device is not open";
            return false;
        }
        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        if (!chunk) {
            why = Mix_GetError();
            return false;
        }
        size_t bytesPerSample = SDL_AUDIO_BITSIZE(format) / 8;
        size_t frames = chunk->alen / (bytesPerSample * channels);
        out.rate = rate;
        out.samples.assign(frames, 0.0f);
        for (size_t f = 0; f < frames; ++f) {
            float sum = 0;
            for (int c = 0; c < channels; ++c) {
                const Uint8* p = chunk->abuf + (f * channels + c) * bytesPerSample;
                if (SDL_AUDIO_ISFLOAT(format) && bytesPerSample == 4) sum += *reinterpret_cast<const float*>(p);
                else if (bytesPerSample == 2) sum += *reinterpret_cast<const Sint16*>(p) / 32768.0f;
                else if (bytesPerSample == 4) sum += float(*reinterpret_cast<const Sint32*>(p) / 2147483648.0);
                else sum += (int(*p) - 128) / 128.0f;
            }
            out.samples[f] = sum / channels;
        }
        Mix_FreeChunk(chunk);
        return true;
    }

    static engine::MixerAudioBackend* backend_;
};
engine::MixerAudioBackend* SoundFiles::backend_ = nullptr;

TEST_F(SoundFiles, TheListNamesTheGamesSounds) {
    auto sounds = listedSounds();
    EXPECT_GE(sounds.size(), 100u);
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "VERY GOOD .mp3"), sounds.end());
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "Music 34_BGM.mp3"), sounds.end());
}

TEST_F(SoundFiles, EverySoundDecodesAndCanBeHeard) {
    ASSERT_TRUE(backend_->isOpen()) << "SDL2_mixer could not open the (dummy) audio device";
    std::vector<std::string> problems;
    for (const std::string& name : listedSounds()) {
        std::string path = assetPath(name);
        Decoded d;
        std::string why;
        if (!backend_->preloadEffect(path)) {
            problems.push_back(name + ": the mixer backend cannot load it");
            continue;
        }
        if (!decode(path, d, why)) {
            problems.push_back(name + ": " + why);
            continue;
        }
        float peak = d.peak(0, d.samples.size());
        if (peak < 0.1f) problems.push_back(name + ": nearly silent (peak " + std::to_string(peak) + ")");
        if (d.rms() < 0.01) problems.push_back(name + ": too quiet (rms " + std::to_string(d.rms()) + ")");
        double minSeconds = isVoiceLine(name) ? 0.4 : 0.05;
        if (d.seconds() < minSeconds)
            problems.push_back(name + ": only " + std::to_string(d.seconds()) + " s long");
        // The engine reads lengths from the frame headers to end one-shot sounds on time.
        double headerSeconds = engine::soundLengthOfFile(path);
        if (std::fabs(headerSeconds - d.seconds()) > 0.1)
            problems.push_back(name + ": headers say " + std::to_string(headerSeconds) + " s, decoded " +
                               std::to_string(d.seconds()) + " s");
    }
    EXPECT_TRUE(problems.empty()) << problems.size() << " sound problems:\n" << [&] {
        std::string s;
        for (auto& p : problems) s += "  " + p + "\n";
        return s;
    }();
}

// Capitals fed to a speech engine get spelled out letter by letter (about a third of a second a
// letter); a line spoken as words takes under a tenth. Too short a line was cut off.
TEST_F(SoundFiles, VoiceLinesAreSpokenAsWords) {
    ASSERT_TRUE(backend_->isOpen());
    size_t voices = 0;
    for (const std::string& name : listedSounds()) {
        if (!isVoiceLine(name)) continue;
        ++voices;
        SCOPED_TRACE(name);
        Decoded d;
        std::string why;
        ASSERT_TRUE(decode(assetPath(name), d, why)) << why;
        std::string stem = name.substr(0, name.size() - 4);
        size_t letters = std::count_if(stem.begin(), stem.end(), [](char c) { return std::isalnum((unsigned char)c); });
        EXPECT_LT(d.seconds(), 0.5 + 0.15 * letters) << letters << " letters: spelled out?";
        EXPECT_GT(d.seconds(), 0.04 * letters) << letters << " letters: cut short?";
    }
    EXPECT_GE(voices, 60u);
}

TEST_F(SoundFiles, LoopedSoundsMeetAtSilence) {
    ASSERT_TRUE(backend_->isOpen());
    for (const std::string& name : kLooped) {
        SCOPED_TRACE(name);
        Decoded d;
        std::string why;
        ASSERT_TRUE(decode(assetPath(name), d, why)) << why;
        size_t edge = size_t(d.rate * 0.001);  // the first and last millisecond
        ASSERT_GT(d.samples.size(), 4 * edge);
        float peak = d.peak(0, d.samples.size());
        EXPECT_LT(d.peak(0, edge), 0.1f * peak) << "starts loud: the loop would click";
        EXPECT_LT(d.peak(d.samples.size() - edge, d.samples.size()), 0.1f * peak) << "ends loud: the loop would click";
    }
}

TEST_F(SoundFiles, TheMusicIsALongCheerfulLoop) {
    ASSERT_TRUE(backend_->isOpen());
    Decoded d;
    std::string why;
    ASSERT_TRUE(decode(assetPath("Music 34_BGM.mp3"), d, why)) << why;
    EXPECT_GE(d.seconds(), 30.0);
    // Music all the way through: no second of it is silent.
    size_t second = size_t(d.rate);
    for (size_t s = 0; s + second <= d.samples.size(); s += second)
        EXPECT_GT(d.peak(s, s + second), 0.05f) << "silent second at " << s / second << " s";
}

// Every voice line is spoken again in each language of the chooser, and every line of every pack
// (English too) is levelled alike: one loudness within 1 LU, peaks under -1 dBFS, at most 0.15 s
// of silence at the end, and a length between 0.3 and 2.5 times the English line's (a line far
// shorter lost words; one far longer runs into the next line).
TEST_F(SoundFiles, EveryVoiceLineIsLevelledAlikeInEveryLanguagePack) {
    using namespace assetgen::audio;
    ASSERT_TRUE(backend_->isOpen());
    std::vector<std::string> codes;
    for (int id : multilang::kChooserLanguage)
        if (id != multilang::kEnglish) codes.push_back(multilang::kLanguageCodes[size_t(id)]);
    ASSERT_EQ(codes.size(), 10u);
    std::vector<std::string> problems;
    size_t lines = 0;
    double quietest = 0, loudest = -100;
    auto levels = [&](const std::string& file, const Decoded& d) {
        double lufs = integratedLoudness(d.samples, d.rate), peak = peakDb(d.samples);
        double end = trailingSilence(d.samples, d.rate, kSilenceDb);
        quietest = std::min(quietest, lufs), loudest = std::max(loudest, lufs);
        char buf[160];
        if (std::fabs(lufs - kVoiceLoudness) > kVoiceLoudnessTolerance) {
            std::snprintf(buf, sizeof buf, ": %.1f LUFS, not %.0f", lufs, kVoiceLoudness);
            problems.push_back(file + buf);
        }
        if (peak >= -1.0) {
            std::snprintf(buf, sizeof buf, ": peaks at %.2f dBFS", peak);
            problems.push_back(file + buf);
        }
        if (end > kVoiceMaxEndSilence) {
            std::snprintf(buf, sizeof buf, ": %.2f s of silence at the end", end);
            problems.push_back(file + buf);
        }
    };
    for (const std::string& name : listedSounds()) {
        if (!isVoiceLine(name)) continue;
        Decoded english;
        std::string why;
        if (!decode(assetPath(name), english, why)) continue;  // the test above names it
        levels(name, english);
        if (name == "pennyfield .mp3") {
            for (const auto& code : codes)
                if (std::ifstream(assetPath("voices/" + code + "/" + name)))
                    problems.push_back(code + ": the title is the game's name and has no translation");
            continue;
        }
        ++lines;
        for (const auto& code : codes) {
            std::string pack = "voices/" + code + "/" + name;
            Decoded d;
            if (!decode(assetPath(pack), d, why)) {
                problems.push_back(pack + ": " + why);
                continue;
            }
            levels(pack, d);
            double ratio = d.seconds() / english.seconds();
            if (ratio < 0.3 || ratio > 2.5)
                problems.push_back(pack + ": " + std::to_string(d.seconds()) + " s, English " +
                                   std::to_string(english.seconds()) + " s");
        }
    }
    EXPECT_GE(lines, 60u);
    EXPECT_LE(loudest - quietest, 2 * kVoiceLoudnessTolerance);
    EXPECT_TRUE(problems.empty()) << problems.size() << " pack problems:\n" << [&] {
        std::string s;
        for (auto& p : problems) s += "  " + p + "\n";
        return s;
    }();
}

// The loudness meter the generator levels with agrees with ffmpeg's EBU R128 meter (Debian's
// ffmpeg, an implementation of its own) on lines of different voices and lengths.
TEST_F(SoundFiles, TheLoudnessMeterAgreesWithFfmpeg) {
    ASSERT_TRUE(backend_->isOpen());
    for (const char* name : {"VERY GOOD .mp3", "voices/ar/BETTER LUCK NEXT TIME .mp3", "voices/zh/AWESOME .mp3",
                             "voices/ja/LET'S FEED THE HEN .mp3"}) {
        SCOPED_TRACE(name);
        Decoded d;
        std::string why;
        ASSERT_TRUE(decode(assetPath(name), d, why)) << why;
        std::string log = std::string(PF_BINARY_DIR) + "/ebur128.txt";
        std::string quoted = "'";
        for (char c : assetPath(name)) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
        std::string cmd = "ffmpeg -hide_banner -nostats -i " + quoted + "' -af ebur128 -f null - 2> '" + log + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << "ffmpeg is needed (./scripts/setup installs it)";
        std::ifstream in(log);
        double theirs = 0;
        bool found = false;
        for (std::string line; std::getline(in, line);)
            if (line.find("    I:") == 0 && line.find("LUFS") != std::string::npos) {
                theirs = std::atof(line.c_str() + line.find(':') + 1);
                found = true;
            }
        ASSERT_TRUE(found) << "no integrated loudness in ffmpeg's summary";
        EXPECT_NEAR(assetgen::audio::integratedLoudness(d.samples, d.rate), theirs, 0.3);
    }
}

}  // namespace
