/*
 * Answers the game's host calls with no platform behind them. Both kinds of call go through
 * record, which decides the result and keeps the call in memory and in the trace.
 */
#include "platform/common/RecordingHost.h"

#include "engine/base/Log.h"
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
    // The getter counts as a call of its own, so a successful instance call leaves two records. If
    // the getter is marked missing, the second method is neither tried nor recorded.
    if (!record(cls, getter, getterSig, {})) return false;
    return record(cls, method, sig, {});
}

void RecordingHost::messageBox(const std::string& title, const std::string& text) {
    engine::logFormat("message box: %s: %s", title.c_str(), text.c_str());
}

}  // namespace host
