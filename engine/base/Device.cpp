#include "engine/base/Device.h"

#include <cctype>

namespace engine {

namespace {
std::string g_language = "en";
std::string g_requested;

// The leading two letters of a code, lower case; "" when it does not start with two letters.
std::string twoLetters(const std::string& code) {
    std::string c;
    for (char ch : code) {
        if (!std::isalpha(static_cast<unsigned char>(ch))) break;
        c += char(std::tolower(static_cast<unsigned char>(ch)));
        if (c.size() == 2) break;
    }
    return c.size() == 2 ? c : "";
}
}  // namespace

const std::string& deviceLanguageCode() { return g_language; }

void setDeviceLanguageCode(const std::string& code) {
    std::string c = twoLetters(code);
    g_language = c.empty() ? "en" : c;
}

const std::string& requestedLanguageCode() { return g_requested; }

void setRequestedLanguageCode(const std::string& code) { g_requested = twoLetters(code); }

}  // namespace engine
