// What a host (desktop window, headless driver, JNI library) needs of the game: the native entry
// points it calls, and the game's process-wide variables for dumps.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {
class Scene;
}

namespace host {

// What the person running the game set for this run (the desktop's command line and config
// files); nothing of it is stored.
struct RunPreferences {
    std::optional<bool> music;       // the music switch for this run, over the stored one
    std::optional<bool> effects;     // the effects switch for this run, over the stored one
    bool settingsLocked = false;     // the grown-ups' buttons (gear panel, language) do nothing
    std::string deviceLanguage;      // the device's language code (the environment's on the desktop); "" English
    std::string language;            // the language asked for this run (command line, config): wins over
                                     // the child's stored choice until the child chooses again; "" none
};

class App {
public:
    virtual ~App() = default;
    // Called once, before the first surface: what this run was started with.
    virtual void setRunPreferences(const RunPreferences& prefs) { (void)prefs; }
    // Why the game cannot start (a table it is built from is wrong), in one line; empty when it can.
    virtual std::string startProblem() const { return {}; }
    // The host's drawing surface was created (first time: the game launches) or re-created.
    virtual void surfaceCreated(int width, int height) = 0;
    // The app leaves / returns to the foreground.
    virtual void enterBackground() = 0;
    virtual void enterForeground() = 0;
    // A native callback of the host by name ("ScaleMyView" with "96", ...). False with a message
    // when there is no such callback or its argument is wrong.
    virtual bool hostCallback(const std::string& name, const std::string& arg, std::string* error) = 0;
    // The game's process-wide variables by name.
    virtual nlohmann::json globals() const = 0;
};

// The game's App; defined by the game library.
std::unique_ptr<App> createGameApp();

// The game class shown by a scene: the class of its first child that reports one, else its type.
std::string sceneClassName(engine::Scene* scene);

}  // namespace host
