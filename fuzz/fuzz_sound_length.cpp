// Sound headers: the length read from WAV and MP3 bytes (the headless audio refuses what gives none).
#include <cmath>

#include "engine/audio/SoundLength.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    double seconds = engine::soundLengthFromBytes(fuzzsupport::asText(data, size));
    if (std::isnan(seconds)) __builtin_trap();
    return 0;
}
