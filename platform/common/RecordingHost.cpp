#include "platform/common/RecordingHost.h"

#include <SDL.h>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "platform/common/Trace.h"

namespace host {

bool RecordingHost::record(const std::string& cls, const std::string& method, const std::string& sig,
                           const std::vector<std::string>& args) {
    if (missing_.count(method)) return false;
    calls_.push_back({cls, method, sig, args});
    traceHostCall(cls, method, sig, args);
    return true;
}

bool RecordingHost::callStatic(const std::string& cls, const std::string& method, const std::string& sig,
                               const std::vector<std::string>& args) {
    return record(cls, method, sig, args);
}

bool RecordingHost::callOnInstance(const std::string& cls, const std::string& getter, const std::string& getterSig,
                                   const std::string& method, const std::string& sig) {
    if (!record(cls, getter, getterSig, {})) return false;
    return record(cls, method, sig, {});
}

void RecordingHost::messageBox(const std::string& title, const std::string& text) {
    engine::logFormat("message box: %s: %s", title.c_str(), text.c_str());
}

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
