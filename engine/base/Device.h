// Facts about the device that the host supplies: its two-letter language code.
#pragma once

#include <string>

namespace engine {

// The device's language as a lower-case two-letter code ("en" until a host sets one).
const std::string& deviceLanguageCode();
void setDeviceLanguageCode(const std::string& code);

}  // namespace engine
