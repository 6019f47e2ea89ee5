// Interim application object: brings the engine up on a plain green field until the game's own
// launch sequence and screens are in place.
#include "engine/director/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "platform/common/App.h"

namespace {

class InterimApp : public host::App {
public:
    void surfaceCreated(int width, int height) override {
        auto& d = engine::Director::instance();
        if (launched_) {
            d.getRenderer().invalidateDeviceState();
            return;
        }
        launched_ = true;
        d.setDesignResolutionSize(1024, 768);
        auto* scene = engine::Scene::create();
        scene->addChild(engine::ColorLayer::create({120, 200, 90, 255}));
        d.runWithScene(scene);
    }
    void enterBackground() override { engine::Director::instance().stopAnimation(); }
    void enterForeground() override { engine::Director::instance().startAnimation(); }
    bool hostCallback(const std::string& name, const std::string&, std::string* error) override {
        if (error) *error = "no host callback named " + name;
        return false;
    }
    nlohmann::json globals() const override { return nlohmann::json::object(); }

private:
    bool launched_ = false;
};

}  // namespace

std::unique_ptr<host::App> host::createGameApp() { return std::make_unique<InterimApp>(); }
