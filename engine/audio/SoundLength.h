// How long a sound file lasts, read cheaply from its headers (WAV) or frame headers (MP3)
// without decoding. The recording backend uses it to end one-shot effects on time.
#pragma once

#include <string>
#include <string_view>

namespace engine {

// Length in seconds of WAV or MP3 bytes, or a negative value when the format is not recognised.
double soundLengthFromBytes(std::string_view bytes);
// Length in seconds of the file at `path`, or negative when unreadable or not recognised.
double soundLengthOfFile(const std::string& path);

}  // namespace engine
