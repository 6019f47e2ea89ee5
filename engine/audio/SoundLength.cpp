#include "engine/audio/SoundLength.h"

#include <cstdint>

#include "engine/io/FileUtils.h"

namespace engine {
namespace {

uint32_t le32(std::string_view b, size_t at) {
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
           uint32_t(uint8_t(b[at + 3])) << 24;
}

// RIFF/WAVE: the data chunk's size over the format's byte rate.
double wavLength(std::string_view b) {
    if (b.size() < 12 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE") return -1.0;
    uint32_t byteRate = 0;
    size_t at = 12;
    while (at + 8 <= b.size()) {
        std::string_view id = b.substr(at, 4);
        uint64_t size = le32(b, at + 4);
        if (id == "fmt " && size >= 16 && at + 8 + 16 <= b.size()) byteRate = le32(b, at + 8 + 8);
        if (id == "data") {
            if (byteRate == 0) return -1.0;
            uint64_t available = b.size() - (at + 8);
            return double(size < available ? size : available) / byteRate;
        }
        at += 8 + size + (size & 1);
    }
    return -1.0;
}

// MPEG audio (layer III, the MP3 of our assets): sums the samples of every frame header found.
double mp3Length(std::string_view b) {
    size_t at = 0;
    // Skip an ID3v2 tag: "ID3", version, flags, then a 28-bit syncsafe size.
    if (b.size() >= 10 && b.substr(0, 3) == "ID3") {
        at = 10 + (size_t(uint8_t(b[6]) & 0x7f) << 21 | size_t(uint8_t(b[7]) & 0x7f) << 14 |
                   size_t(uint8_t(b[8]) & 0x7f) << 7 | size_t(uint8_t(b[9]) & 0x7f));
    }
    static const int kBitrateV1[16] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
    static const int kBitrateV2[16] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0};
    static const int kRate[3] = {44100, 48000, 32000};
    double seconds = 0.0;
    int frames = 0;
    while (at + 4 <= b.size()) {
        auto h1 = uint8_t(b[at + 1]), h2 = uint8_t(b[at + 2]);
        bool sync = uint8_t(b[at]) == 0xff && (h1 & 0xe0) == 0xe0;
        int version = (h1 >> 3) & 3;  // 3: MPEG-1, 2: MPEG-2, 0: MPEG-2.5
        int layer = (h1 >> 1) & 3;    // 1: layer III
        int bitrateIndex = h2 >> 4, rateIndex = (h2 >> 2) & 3;
        if (!sync || version == 1 || layer != 1 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3) {
            if (frames > 0) break;  // trailing tag or junk after the stream
            ++at;                   // still looking for the first frame
            continue;
        }
        bool v1 = version == 3;
        int rate = kRate[rateIndex] >> (v1 ? 0 : version == 2 ? 1 : 2);
        int bitrate = (v1 ? kBitrateV1 : kBitrateV2)[bitrateIndex] * 1000;
        int samples = v1 ? 1152 : 576;
        size_t length = size_t(samples / 8 * bitrate / rate + ((h2 >> 1) & 1));
        seconds += double(samples) / rate;
        ++frames;
        at += length;
    }
    return frames > 0 ? seconds : -1.0;
}

}  // namespace

double soundLengthFromBytes(std::string_view bytes) {
    double wav = wavLength(bytes);
    return wav >= 0.0 ? wav : mp3Length(bytes);
}

double soundLengthOfFile(const std::string& path) {
    auto bytes = readWholeFile(path);
    return bytes ? soundLengthFromBytes(*bytes) : -1.0;
}

}  // namespace engine
