/*
 * Passes analytics calls on to static methods of a Java class through the current host. Each
 * public method turns its arguments into strings and hands them to forward with the Java method's
 * name and JNI signature. Nothing is kept between calls.
 */
#include "GoogleAnalytics.h"

#include <vector>

#include "Host.h"
#include "engine/base/Log.h"

namespace {
const char* kTag = "GoogleAnalyticsJni";

// The signature must match the Java method: "(ILjava/lang/String;)V" takes an int, then a String,
// and returns nothing. A failed call is logged and goes no further, so callers carry on without
// analytics.
void forward(const char* method, const char* sig, const std::vector<std::string>& args) {
    if (!currentHost().callStatic(hostclass::kAnalytics, method, sig, args))
        engine::logFormat("%s: Failed to find static method of %s", kTag, method);
}
}  // namespace

void GoogleAnalytics::setTrackerWithTrackingId(const std::string& id) {
    forward("setTrackerWithTrackingId", "(Ljava/lang/String;)V", {id});
}

void GoogleAnalytics::sendScreen(const std::string& name) {
    engine::logDetail("%s: called", kTag);
    forward("sendScreen", "(Ljava/lang/String;)V", {name});
}

void GoogleAnalytics::sendEvent(const std::string& category, const std::string& action, const std::string& label,
                                long value) {
    forward("sendEvent", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V",
            {category, action, label, std::to_string(value)});
}

void GoogleAnalytics::setDispatchInterval(int seconds) {
    forward("setDispatchInterval", "(I)V", {std::to_string(seconds)});
}

void GoogleAnalytics::setTrackUncaughtExceptions(bool on) {
    forward("setTrackUncaughtExceptions", "(Z)V", {on ? "true" : "false"});
}

void GoogleAnalytics::setCustomDimension(int index, const std::string& value) {
    forward("setCustomDimension", "(ILjava/lang/String;)V", {std::to_string(index), value});
}
