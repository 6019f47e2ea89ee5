// The one door from the game to its host application: static calls on host classes by class,
// method name and JNI signature, and platform message boxes. JNI on a device, a desktop host in
// the window, a recording host headless and in tests.
#pragma once

#include <memory>
#include <string>
#include <vector>

class Host {
public:
    virtual ~Host() = default;
    // Calls a static method; text and number arguments go as text, converted by the signature.
    // False when the host has no such method (the call then did nothing).
    virtual bool callStatic(const std::string& cls, const std::string& method, const std::string& sig,
                            const std::vector<std::string>& args) = 0;
    // Calls a static getter that returns an object of `cls`, then an instance method on that object.
    virtual bool callOnInstance(const std::string& cls, const std::string& getter, const std::string& getterSig,
                                const std::string& method, const std::string& sig) = 0;
    // A platform message box with a title and a text.
    virtual void messageBox(const std::string& title, const std::string& text) = 0;
};

// The host in use; a recording host until a platform sets its own.
Host& currentHost();
void setHost(std::unique_ptr<Host> host);

// Host class names, told by role; the only place the game names them.
namespace hostclass {
inline constexpr const char* kActivity = "com/brightkin/pennyfield/Pennyfield";
inline constexpr const char* kBridge = "com/brightkin/pennyfield/AndroidJNI";
inline constexpr const char* kGLView = "org/pennyfield/engine/PennyfieldGLSurfaceView";
inline constexpr const char* kBaseActivity = "org/pennyfield/engine/PennyfieldActivity";
inline constexpr const char* kAnalytics = "com/brightkin/pennyfield/AnalyticsBridge";
inline constexpr const char* kVideoAd = "com/brightkin/pennyfield/VideoAdActivity";
// Signature of the activity's static methods that return the activity.
inline constexpr const char* kActivitySig = "()Lcom/brightkin/pennyfield/Pennyfield;";
}  // namespace hostclass
