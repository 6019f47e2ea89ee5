// Facts about the device that the host supplies: its two-letter language code, and a language
// the person starting the program asked for on its command line.
#pragma once

#include <string>

namespace engine {

// The device's language as a lower-case two-letter code ("en" until a host sets one).
const std::string& deviceLanguageCode();
void setDeviceLanguageCode(const std::string& code);
// The language asked for when the program was started ("" for none): it wins over any language
// stored by the game for that run. Same form as the device's code.
const std::string& requestedLanguageCode();
void setRequestedLanguageCode(const std::string& code);

}  // namespace engine
