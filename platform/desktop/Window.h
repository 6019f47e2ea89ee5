// What the desktop window does with its shape and its keys. The game is laid out for a 1024 × 768
// design that the launch fits exactly to the surface it is handed, each axis on its own; only a
// 4:3 surface shows that design unstretched (the 3:2 and 16:9 phone layouts are the same design
// drawn 1.125 and 1.33 times wider). So the window hands the game a 4:3 picture, the largest that
// fits, centred between black bars, from the first frame on, in a window or on the whole screen.
#pragma once

#include "engine/director/Letterbox.h"

namespace desktop {

// The design's shape.
inline constexpr float kPictureAspect = 4.0f / 3.0f;

// The picture in a drawable of w × h pixels (any size, however small: the shape stays).
engine::Letterbox pictureIn(int drawableWidth, int drawableHeight);

// Puts the game's frame on that picture: the director's frame size and the renderer's origin.
// A drawable with no area (a minimised window) leaves the frame as it was and returns `previous`.
engine::Letterbox fitFrameTo(int drawableWidth, int drawableHeight, const engine::Letterbox& previous);

// What a key pressed in the window does.
enum class KeyAction {
    None,
    Back,              // Escape, Backspace, the back key
    ToggleFullscreen,  // F11, except in kiosk mode
    Quit,              // Ctrl+Alt+Shift+Q, the grown-ups' way out (kiosk mode too)
};
// `sym` and `mod` are SDL's keycode and modifier state.
KeyAction keyAction(int sym, unsigned mod, bool kiosk);

}  // namespace desktop
