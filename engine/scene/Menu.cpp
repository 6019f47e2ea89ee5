/*
 * Runs buttons: items that swap pictures by state, and a menu that turns touches into presses. The
 * menu registers with the stage's touch dispatcher in onEnter() and leaves it in onExit(). In
 * between it follows one finger at a time, held in trackedTouch_, while tracked_ is the item now
 * under that finger. Lifting the finger over that item runs its callback.
 */
#include "engine/scene/Menu.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/scene/Stage.h"

namespace engine {

// --- MenuItem ------------------------------------------------------------------------------

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    RefPtr<Node> keep(this);  // the callback may remove the item's scene
    // Calls a copy, since the callback may set a new one on this item and so destroy the function
    // while it runs.
    Callback cb = callback_;
    cb(this);
}

// --- MenuItemSprite ------------------------------------------------------------------------

MenuItemSprite* MenuItemSprite::create(Sprite* normal, Sprite* selected, Callback cb) {
    return create(normal, selected, nullptr, std::move(cb));
}

MenuItemSprite* MenuItemSprite::create(Sprite* normal, Sprite* selected, Sprite* disabled, Callback cb) {
    auto* item = new MenuItemSprite();
    item->autorelease();
    item->setNormalImage(normal);
    item->setSelectedImage(selected);
    item->setDisabledImage(disabled);
    item->setCallback(std::move(cb));
    return item;
}

void MenuItemSprite::replaceImage(Sprite*& slot, Sprite* s, int z) {
    // Setting the same sprite again must stop here, or the removal below could release the very
    // sprite about to be added.
    if (slot == s) return;
    if (slot) removeChild(slot, true);
    slot = s;
    if (s) {
        s->setAnchorPoint({0, 0});
        s->setPosition(0, 0);
        addChild(s, z);
    }
}

// A null sprite clears the picture but leaves the content size, and with it the touch area, as it
// was.
void MenuItemSprite::setNormalImage(Sprite* s) {
    replaceImage(normal_, s, 0);
    if (normal_) {
        // A picture that is missing (named, but it did not load) draws nothing; the button keeps a
        // square a finger can still find where it stands, the size of the game's round buttons.
        const bool missing = !normal_->isValid() && !normal_->getImageFile().empty();
        setContentSize(missing ? kMissingImageSize : normal_->getContentSize());
    }
    updateImagesVisibility();
}

void MenuItemSprite::setSelectedImage(Sprite* s) {
    replaceImage(selected_img_, s, 0);
    updateImagesVisibility();
}

void MenuItemSprite::setDisabledImage(Sprite* s) {
    replaceImage(disabled_, s, 0);
    updateImagesVisibility();
}

// Shows at most one picture. The disabled one wins when the item is off, then the selected one
// while pressed; if the wanted picture is not set, the normal one stands in. An item that is off
// never shows its selected picture, even if still pressed.
void MenuItemSprite::updateImagesVisibility() {
    Sprite* shown = normal_;
    if (!enabled_ && disabled_) shown = disabled_;
    else if (enabled_ && selected_ && selected_img_) shown = selected_img_;
    for (Sprite* s : {normal_, selected_img_, disabled_})
        if (s) s->setVisible(s == shown);
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool on) {
    MenuItem::setEnabled(on);
    updateImagesVisibility();
}

void MenuItemSprite::setOpacity(uint8_t o) {
    Node::setOpacity(o);
    for (Sprite* s : {normal_, selected_img_, disabled_})
        if (s) s->setOpacity(o);
}

void MenuItemSprite::setColor(const Color3B& c) {
    Node::setColor(c);
    for (Sprite* s : {normal_, selected_img_, disabled_})
        if (s) s->setColor(c);
}

// Reports the first visible picture, and falls back to the normal one when all are hidden.
std::string MenuItemSprite::getImageFile() const {
    for (Sprite* s : {normal_, selected_img_, disabled_})
        if (s && s->isVisible()) return s->getImageFile();
    return normal_ ? normal_->getImageFile() : std::string();
}

// --- MenuItemImage -------------------------------------------------------------------------

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected, Callback cb) {
    return create(normal, selected, "", std::move(cb));
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const std::string& disabled, Callback cb) {
    auto* item = new MenuItemImage();
    item->autorelease();
    item->setNormalImage(Sprite::create(normal));
    if (!selected.empty()) item->setSelectedImage(Sprite::create(selected));
    if (!disabled.empty()) item->setDisabledImage(Sprite::create(disabled));
    item->setCallback(std::move(cb));
    return item;
}

void MenuItemImage::setNormalImageFile(const std::string& file) { setNormalImage(Sprite::create(file)); }
void MenuItemImage::setSelectedImageFile(const std::string& file) { setSelectedImage(Sprite::create(file)); }

// --- Menu ----------------------------------------------------------------------------------

Menu* Menu::create() { return makeAutoreleased<Menu>(); }

Menu* Menu::create(std::initializer_list<MenuItem*> items) { return createWithArray(std::vector<MenuItem*>(items)); }

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    auto* m = makeAutoreleased<Menu>();
    // Later items get a higher z and so lie in front. Nulls use up no number: {a, null, b} gives a
    // 0 and b 1.
    int z = 0;
    for (MenuItem* it : items)
        if (it) m->addChild(it, z++);
    return m;
}

Menu::Menu() {
    Size win = stage().winSize;
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(win);
    // Puts the menu at the middle of the window, which suits the align methods: they spread the
    // items around the local point (0, 0).
    setPosition(win.width / 2, win.height / 2);
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
}

Menu::~Menu() {
    if (handlerId_) stage().touches->removeClaimingHandler(handlerId_);
}

void Menu::addChild(Node* child, int zOrder, int tag) {
    // The cast also yields null for a null child, so that is refused here too.
    if (!dynamic_cast<MenuItem*>(child)) {
        logFormat("Menu: only menu items can be added; ignored");
        return;
    }
    Node::addChild(child, zOrder, tag);
}

void Menu::removeChild(Node* child, bool cleanup) {
    // Forgets a pressed item before it goes, so that later touch events do not reach a dangling
    // pointer. The rest of that touch is then ignored.
    if (child == tracked_) {
        tracked_ = nullptr;
        trackedTouch_.reset();
    }
    Node::removeChild(child, cleanup);
}

void Menu::alignItemsVertically(float padding) {
    // Starting at -padding cancels the gap counted after the last item. Heights 40 and 60 with
    // padding 5 give h = 105, so the centres land at y = 32.5 and -22.5, first item on top. This
    // relies on the centre anchor that MenuItem sets. Hidden items take up room too.
    float h = -padding;
    for (Node* c : getChildren()) h += c->getContentSize().height * c->getScaleY() + padding;
    float y = h / 2;
    for (Node* c : getChildren()) {
        float ch = c->getContentSize().height * c->getScaleY();
        c->setPosition(0, y - ch / 2);
        y -= ch + padding;
    }
}

void Menu::alignItemsHorizontally(float padding) {
    // The same sum from left to right: widths 100 and 50 with padding 10 give w = 160 and centres
    // at x = -30 and 55.
    float w = -padding;
    for (Node* c : getChildren()) w += c->getContentSize().width * c->getScaleX() + padding;
    float x = -w / 2;
    for (Node* c : getChildren()) {
        float cw = c->getContentSize().width * c->getScaleX();
        c->setPosition(x + cw / 2, 0);
        x += cw + padding;
    }
}

void Menu::onEnter() {
    Node::onEnter();
    // A non-zero id means the menu is already registered. The settings are copied into the handler
    // below, so changing priority, swallowing or transition use later takes effect only at the
    // next enter.
    if (handlerId_) return;
    ClaimingHandler h;
    h.node = this;
    h.priority = priority_;
    h.swallows = swallows_;
    h.duringTransitions = duringTransitions_;
    h.began = [this](Touch* t) { return touchBegan(t); };
    h.moved = [this](Touch* t) { touchMoved(t); };
    h.ended = [this](Touch* t) { touchEnded(t); };
    h.cancelled = [this](Touch* t) { touchCancelled(t); };
    handlerId_ = stage().touches->addClaimingHandler(std::move(h));
}

void Menu::onExit() {
    // The handler's functions capture this, so it must not outlive the menu's time on stage; the
    // destructor removes it as well if it is still registered.
    if (handlerId_) {
        stage().touches->removeClaimingHandler(handlerId_);
        handlerId_ = 0;
    }
    if (tracked_) tracked_->unselected();
    tracked_ = nullptr;
    trackedTouch_.reset();
    Node::onExit();
}

MenuItem* Menu::itemForTouch(const Vec2& world) const {
    // Front-most first: the reverse of drawing order.
    const auto& order = const_cast<Menu*>(this)->sortedChildren();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        // Hidden and disabled items are passed over rather than blocking, so a touch can reach an
        // enabled item behind them.
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        // Testing in the item's own space keeps the hit area right for scaled or rotated items.
        Vec2 local = item->convertToNodeSpace(world);
        const Size& s = item->getContentSize();
        if (Rect(0, 0, s.width, s.height).containsPoint(local)) return item;
    }
    return nullptr;
}

bool Menu::touchBegan(Touch* t) {
    // A second finger is turned down while one is followed. Returning false leaves the touch
    // unclaimed.
    if (trackedTouch_ || !enabled_ || !isVisibleInTree()) return false;
    MenuItem* item = itemForTouch(t->getLocation());
    if (!item) return false;
    tracked_ = item;
    trackedTouch_ = t->getId();
    item->selected();
    return true;
}

bool Menu::tracks(const Touch* t) const { return trackedTouch_ && *trackedTouch_ == t->getId(); }

void Menu::touchMoved(Touch* t) {
    if (!tracks(t)) return;
    MenuItem* item = itemForTouch(t->getLocation());
    if (item == tracked_) return;
    // The finger slid off (or onto another item): the press follows the finger.
    if (tracked_) tracked_->unselected();
    // This may be null, but trackedTouch_ stays set, so a finger that slides back onto an item
    // presses it again.
    tracked_ = item;
    if (tracked_) tracked_->selected();
}

void Menu::touchEnded(Touch* t) {
    if (!tracks(t)) return;
    MenuItem* item = tracked_;
    // The press is cleared before activate(), because the callback may remove the menu or start
    // something new. activate() comes last, and no member is used after it.
    tracked_ = nullptr;
    trackedTouch_.reset();
    if (!item) return;
    item->unselected();
    if (itemForTouch(t->getLocation()) == item) item->activate();
}

void Menu::touchCancelled(Touch* t) {
    if (!tracks(t)) return;
    // Ends the press like a lift, but without running the callback.
    if (tracked_) tracked_->unselected();
    tracked_ = nullptr;
    trackedTouch_.reset();
}

}  // namespace engine
