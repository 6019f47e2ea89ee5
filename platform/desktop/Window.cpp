/*
 * Fits a 4:3 picture into the drawable, hands its origin to the renderer and its size to the
 * director, and turns key presses into window actions.
 */
#include "platform/desktop/Window.h"

#include <SDL.h>

#include "engine/director/Director.h"

namespace desktop {

engine::Letterbox pictureIn(int w, int h) {
    engine::Letterbox lb = engine::fitPicture(w, h, kPictureAspect);
    // A sliver of a window still gets a picture of the right shape, one pixel at the least.
    if (w > 0 && h > 0) {
        if (lb.width < 1) lb.width = 1, lb.x = (w - 1) / 2;
        // With h = 9, a height below 1 becomes 1 and y = 4, four rows either side.
        if (lb.height < 1) lb.height = 1, lb.y = (h - 1) / 2;
    }
    return lb;
}

engine::Letterbox fitFrameTo(int w, int h, const engine::Letterbox& previous) {
    if (w <= 0 || h <= 0) return previous;
    engine::Letterbox lb = pictureIn(w, h);
    auto& dir = engine::Director::instance();
    engine::Vec2 origin = engine::pictureOriginFromBottom(lb, h);
    dir.getRenderer().setFrameOrigin(int(origin.x), int(origin.y));
    dir.setFrameSize(lb.width, lb.height);
    return lb;
}

KeyAction keyAction(int sym, unsigned mod, bool kiosk) {
    // Each mask covers the left and right key, so either counts.
    const bool ctrl = mod & KMOD_CTRL, alt = mod & KMOD_ALT, shift = mod & KMOD_SHIFT;
    if (sym == SDLK_q && ctrl && alt && shift) return KeyAction::Quit;
    if (sym == SDLK_F11) return kiosk ? KeyAction::None : KeyAction::ToggleFullscreen;
    // runWindow queues a back key only for SDLK_AC_BACK; gameKey already passes on the other two.
    if (sym == SDLK_ESCAPE || sym == SDLK_BACKSPACE || sym == SDLK_AC_BACK) return KeyAction::Back;
    return KeyAction::None;
}

}  // namespace desktop
