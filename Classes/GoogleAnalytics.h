// Analytics, forwarded to the host's analytics class. A missing host method logs one debug line.
#pragma once

#include <string>

class GoogleAnalytics {
public:
    static void setTrackerWithTrackingId(const std::string& id);
    static void sendScreen(const std::string& name);
    static void sendEvent(const std::string& category, const std::string& action, const std::string& label, long value);
    static void setDispatchInterval(int seconds);
    static void setTrackUncaughtExceptions(bool on);
    static void setCustomDimension(int index, const std::string& value);
};
