// A GLES2 context a run owns (a window or an offscreen surface), as the run sees it: made current,
// shown, and measured. The SDL one is engine::GLContext; a host that draws on its own context
// (the JNI library) has none.
#pragma once

namespace engine {

class DrawingContext {
public:
    virtual ~DrawingContext() = default;
    virtual bool makeCurrent() = 0;
    // Shows what was drawn.
    virtual void swap() = 0;
    // Size of the drawable in pixels (may differ from the window size on high-density screens).
    virtual int drawableWidth() const = 0;
    virtual int drawableHeight() const = 0;
};

}  // namespace engine
