/*
 * Keeps the single Host that game code reaches through currentHost(), beginning with one that does
 * nothing.
 */
#include "Host.h"

namespace {
// Without a host application every call is a silent no-op.
class NoHost final : public Host {
public:
    bool callStatic(const std::string&, const std::string&, const std::string&, const std::vector<std::string>&) override {
        return false;
    }
    bool callOnInstance(const std::string&, const std::string&, const std::string&, const std::string&,
                        const std::string&) override {
        return false;
    }
    void messageBox(const std::string&, const std::string&) override {}
};

// Built on first use, so it is ready even for calls made during static initialisation.
std::unique_ptr<Host>& slot() {
    static std::unique_ptr<Host> h = std::make_unique<NoHost>();
    return h;
}
}  // namespace

Host& currentHost() { return *slot(); }

// Null restores NoHost, so the slot stays filled. Replacing destroys the old host; don't keep
// references from currentHost().
void setHost(std::unique_ptr<Host> host) { slot() = host ? std::move(host) : std::make_unique<NoHost>(); }
