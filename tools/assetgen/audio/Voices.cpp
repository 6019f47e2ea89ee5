// The spoken lines: the English words of lines/en.tsv and each pack's table (VoicePacks.h), spoken
// by espeak-ng in a bright, friendly voice, trimmed and brought to one loudness (Loudness.h).
// A line the voice cannot read as words (SpeechCheck.h) fails the build with its table and line.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "Recipe.h"
#include "audio/Loudness.h"
#include "audio/SoundTools.h"
#include "audio/SpeechCheck.h"
#include "audio/VoicePacks.h"

namespace {

using assetgen::voices::PackLanguage;
using assetgen::voices::SpokenLine;

bool readFloats(const std::string& path, std::vector<float>& out) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    out.resize(bytes.size() / sizeof(float));
    if (!out.empty()) std::memcpy(out.data(), bytes.data(), out.size() * sizeof(float));
    return in.good() || in.eof();
}

// A 16-bit mono PCM wave, rounded to the nearest step (no dither: the same samples give the same
// bytes).
bool writeWave(const std::string& path, const std::vector<float>& s, int rate) {
    std::string data;
    data.reserve(s.size() * 2);
    for (float v : s) {
        long q = std::lround(double(std::clamp(v, -1.0f, 1.0f)) * 32767.0);
        data += char(q & 0xFF);
        data += char((q >> 8) & 0xFF);
    }
    auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    std::string wav = "RIFF" + u32(uint32_t(36 + data.size())) + "WAVEfmt " + u32(16) + u16(1) + u16(1) +
                      u32(uint32_t(rate)) + u32(uint32_t(rate * 2)) + u16(2) + u16(16) + "data" +
                      u32(uint32_t(data.size())) + data;
    std::ofstream out(path, std::ios::binary);
    out << wav;
    return bool(out);
}

struct Speech {
    std::string file, where, voice, text;
    int wordsPerMinute, pitch;
};

bool speak(const Speech& line, const std::string& out) {
    using namespace assetgen::audio;
    Scratch scratch(out);
    std::vector<std::string> faults = assetgen::voices::readingFaults(
        line.voice, line.text,
        {"-s", std::to_string(line.wordsPerMinute), "-p", std::to_string(line.pitch), "-w", scratch.wav(0)});
    if (!faults.empty()) {
        for (auto& f : faults)
            std::fprintf(stderr, "assetgen: %s: \"%s\": espeak-ng (%s) cannot read \"%s\": %s\n", line.where.c_str(),
                         line.file.c_str(), line.voice.c_str(), line.text.c_str(), f.c_str());
        return false;
    }
    // -R: the resampler's dither repeats, so the same recipe gives the same bytes.
    if (!assetgen::runProgram({"sox", "-V1", "-R", scratch.wav(0), "-r", std::to_string(kSampleRate), "-c", "1", "-t",
                               "raw", "-e", "floating-point", "-b", "32", scratch.wav(1)})) {
        std::fprintf(stderr, "assetgen: sox could not resample %s\n", scratch.wav(0).c_str());
        return false;
    }
    std::vector<float> samples;
    if (!readFloats(scratch.wav(1), samples) || integratedLoudness(samples, kSampleRate) < -60.0) {
        std::fprintf(stderr, "assetgen: %s: espeak-ng said nothing for \"%s\"\n", line.where.c_str(), line.text.c_str());
        return false;
    }
    levelVoice(samples, kSampleRate);
    if (!writeWave(scratch.wav(2), samples, kSampleRate)) return false;
    return encodeMp3(scratch.wav(2), out, 64);
}

void addLine(std::vector<assetgen::Recipe>& out, const std::string& target, const SpokenLine& line,
             const PackLanguage& lang) {
    Speech s{line.file, line.where, lang.voice, assetgen::voices::voiceInput(lang, line.spoken), lang.wordsPerMinute,
             lang.pitch};
    out.push_back({target,
                   "voice " + s.voice + " " + std::to_string(s.wordsPerMinute) + " " + std::to_string(s.pitch) + " " + s.text,
                   [s](const std::string& path) { return speak(s, path); }});
}

void voiceRecipes(std::vector<assetgen::Recipe>& out) {
    using namespace assetgen::voices;
    const size_t first = out.size();
    Narration n = readNarration([](const std::string& rel) { return assetgen::sourceText(rel); });
    for (const std::string& note : n.fallbacks) std::fprintf(stderr, "assetgen: %s\n", note.c_str());
    // A faulty row makes a recipe that fails with the fault, so the build stops and names it.
    for (size_t i = 0; i <= kPackCount; ++i) {
        std::string folder = i < kPackCount ? std::string("voices/") + kPackLanguages[i].code + "/" : "";
        std::map<std::string, std::string> byTarget;
        for (const auto& f : n.faults[i]) {
            std::string target = folder + (f.file.empty() ? "(" + tablePath(i < kPackCount ? kPackLanguages[i] : kEnglish) + ")" : f.file);
            byTarget[target] += "assetgen: " + f.message + "\n";
        }
        for (auto& [target, message] : byTarget)
            out.push_back({target, message, [message = message](const std::string&) {
                               std::fputs(message.c_str(), stderr);
                               return false;
                           }});
    }
    for (const SpokenLine& line : n.english) addLine(out, line.file, line, kEnglish);
    // The packs: "voices/<code>/<the same file name>", one per chooser language.
    for (size_t i = 0; i < kPackCount; ++i)
        for (const SpokenLine& line : n.packs[i])
            addLine(out, std::string("voices/") + kPackLanguages[i].code + "/" + line.file, line, kPackLanguages[i]);
    assetgen::audio::dependOnSoundTools(out, first);
    assetgen::dependOn(out, first,
                       {"tools/assetgen/audio/Loudness.cpp", "tools/assetgen/audio/SpeechCheck.cpp",
                        "tools/assetgen/audio/VoicePacks.cpp"});
}

}  // namespace

ASSETGEN_PROVIDER(voiceRecipes);
