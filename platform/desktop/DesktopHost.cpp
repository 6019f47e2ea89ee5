#include "platform/desktop/DesktopHost.h"

#include <SDL.h>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

namespace host {

bool DesktopHost::callStatic(const std::string& cls, const std::string& method, const std::string& sig,
                             const std::vector<std::string>& args) {
    bool ok = RecordingHost::callStatic(cls, method, sig, args);
    if (ok && method == "SaveImageAndroidJNI" && !args.empty()) {
        std::string path = engine::FileUtils::instance().writablePath() + args[0];
        messageBox("Picture saved", "Your picture was saved to " + path);
    }
    return ok;
}

void DesktopHost::messageBox(const std::string& title, const std::string& text) {
    engine::logFormat("message box: %s: %s", title.c_str(), text.c_str());
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(), nullptr);
}

}  // namespace host
