#include "engine/base/Device.h"

#include <cctype>

namespace engine {

namespace {
std::string g_language = "en";
}

const std::string& deviceLanguageCode() { return g_language; }

void setDeviceLanguageCode(const std::string& code) {
    std::string c;
    for (char ch : code) {
        if (!std::isalpha(static_cast<unsigned char>(ch))) break;
        c += char(std::tolower(static_cast<unsigned char>(ch)));
        if (c.size() == 2) break;
    }
    g_language = c.size() == 2 ? c : "en";
}

}  // namespace engine
