// Buttons: image menu items (normal, selected and disabled pictures, an enabled flag, a tag and a
// callback) gathered in a Menu that claims touches which begin on an enabled, visible item.
#pragma once

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/TouchDispatcher.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace engine {

class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref* sender)>;
    const char* typeName() const override { return "MenuItem"; }

    bool isEnabled() const { return enabled_; }
    virtual void setEnabled(bool on) { enabled_ = on; }
    bool isSelected() const { return selected_; }
    // Pressed look while a finger is on the item.
    virtual void selected() { selected_ = true; }
    virtual void unselected() { selected_ = false; }
    // Fires the callback (when enabled).
    virtual void activate();
    void setCallback(Callback cb) { callback_ = std::move(cb); }
    // The file of the picture shown now ("" for items without pictures).
    virtual std::string getImageFile() const { return {}; }
    void describe(NodeInfo& info) const override {
        info.image = getImageFile();
        info.enabled = enabled_ ? 1 : 0;
    }
    // The item's rectangle in its parent's (the menu's) space, used for hit tests.
    Rect rect() const { return getBoundingBox(); }

protected:
    MenuItem() { setAnchorPoint({0.5f, 0.5f}); }
    Callback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

// An item drawn with sprites: the normal one, the selected one while pressed, the disabled one when off.
class MenuItemSprite : public MenuItem {
public:
    // The touch area of an item whose picture is missing, in the item's own points.
    static constexpr Size kMissingImageSize{100, 100};
    static MenuItemSprite* create(Sprite* normal, Sprite* selected, Callback cb = nullptr);
    static MenuItemSprite* create(Sprite* normal, Sprite* selected, Sprite* disabled, Callback cb);

    void setNormalImage(Sprite* s);
    void setSelectedImage(Sprite* s);
    void setDisabledImage(Sprite* s);
    Sprite* getNormalImage() const { return normal_; }
    Sprite* getSelectedImage() const { return selected_img_; }
    Sprite* getDisabledImage() const { return disabled_; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool on) override;
    // Opacity and colour go to the pictures, not to other children of the item.
    void setOpacity(uint8_t o) override;
    void setColor(const Color3B& c) override;
    std::string getImageFile() const override;

protected:
    void updateImagesVisibility();
    void replaceImage(Sprite*& slot, Sprite* s, int z);
    Sprite* normal_ = nullptr;
    Sprite* selected_img_ = nullptr;
    Sprite* disabled_ = nullptr;
};

// An item made from image files.
class MenuItemImage : public MenuItemSprite {
public:
    static MenuItemImage* create(const std::string& normal, const std::string& selected, Callback cb = nullptr);
    static MenuItemImage* create(const std::string& normal, const std::string& selected, const std::string& disabled,
                                 Callback cb);
    // Changes the pictures by file name.
    void setNormalImageFile(const std::string& file);
    void setSelectedImageFile(const std::string& file);
};

class Menu : public Node {
public:
    static Menu* create();
    static Menu* create(std::initializer_list<MenuItem*> items);
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    Menu();
    ~Menu() override;
    const char* typeName() const override { return "Menu"; }

    bool isEnabled() const { return enabled_; }
    void setEnabled(bool on) { enabled_ = on; }
    // Claiming priority (lower first; equal priorities go front-most first). Default 0.
    void setHandlerPriority(int p) { priority_ = p; }
    // Whether a claimed touch is hidden from layers and later handlers (default true).
    void setSwallowsTouches(bool on) { swallows_ = on; }
    // Whether the menu also answers while a transition brings its scene in (default false; set
    // before the menu enters).
    void setWorksDuringTransitions(bool on) { duringTransitions_ = on; }
    void addChild(Node* child, int zOrder, int tag) override;
    using Node::addChild;
    void removeChild(Node* child, bool cleanup = true) override;

    void describe(NodeInfo& info) const override { info.enabled = enabled_ ? 1 : 0; }
    void alignItemsVertically(float padding = 5);
    void alignItemsHorizontally(float padding = 5);

    void onEnter() override;
    void onExit() override;

    // The item under a world point (enabled and visible), or null.
    MenuItem* itemForTouch(const Vec2& world) const;

protected:
    virtual bool touchBegan(Touch* t);
    virtual void touchMoved(Touch* t);
    virtual void touchEnded(Touch* t);
    virtual void touchCancelled(Touch* t);
    // Whether `t` is the finger the menu follows.
    bool tracks(const Touch* t) const;

    int handlerId_ = 0;
    int priority_ = 0;
    bool swallows_ = true;
    bool enabled_ = true;
    bool duringTransitions_ = false;
    MenuItem* tracked_ = nullptr;
    std::optional<int> trackedTouch_;  // the finger the menu follows, any id the host gives
};

}  // namespace engine
