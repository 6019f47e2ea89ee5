// What a host (desktop window, headless driver, JNI library) needs of the game: the native entry
// points it calls, and the game's process-wide variables for dumps.
#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {
class Scene;
}

namespace host {

class App {
public:
    virtual ~App() = default;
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
