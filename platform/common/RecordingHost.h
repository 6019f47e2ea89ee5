// The host of headless runs and tests (and the base of the desktop window's host): every call is recorded (and written to the active trace as
// {"ev":"host",...}); message boxes become log lines. Methods can be marked missing for tests.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "Host.h"

namespace host {

struct HostCallRecord {
    std::string cls, method, sig;
    std::vector<std::string> args;
};

class RecordingHost : public Host {
public:
    bool callStatic(const std::string& cls, const std::string& method, const std::string& sig,
                    const std::vector<std::string>& args) override;
    bool callOnInstance(const std::string& cls, const std::string& getter, const std::string& getterSig,
                        const std::string& method, const std::string& sig) override;
    void messageBox(const std::string& title, const std::string& text) override;

    const std::vector<HostCallRecord>& calls() const { return calls_; }
    void clear() { calls_.clear(); }
    // Calls of this method name from now on find nothing (as a host without it).
    void setMissing(const std::string& method) { missing_.insert(method); }

protected:
    bool record(const std::string& cls, const std::string& method, const std::string& sig,
                const std::vector<std::string>& args);
    std::vector<HostCallRecord> calls_;
    std::set<std::string> missing_;
};

}  // namespace host
