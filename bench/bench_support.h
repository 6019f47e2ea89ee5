// Shared pieces of the benchmarks: a fresh director, the offscreen GLES2 renderer (or a skipped
// benchmark) and generated pictures for busy scenes.
#pragma once

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/render/GLContext.h"
#include "engine/render/Renderer.h"

namespace bench {

// The director emptied and put on `renderer` with a 1024 × 768 frame and design, logging quietly.
inline engine::Director& freshDirector(std::unique_ptr<engine::Renderer> renderer) {
    engine::setLogToStderr(false);
    engine::Director& d = engine::Director::instance();
    d.restart(std::move(renderer), {1024, 768}, {1024, 768});
    return d;
}

// The director emptied and left on the null renderer, so the next benchmark starts clean.
inline void releaseDirector() {
    engine::Director::instance().restart(nullptr, {1024, 768}, {1024, 768});
}

// A GLES2 renderer on the shared offscreen context; null (and the benchmark skipped) when none.
inline std::unique_ptr<engine::Renderer> offscreenGLES2(benchmark::State& state) {
    if (!engine::GLContext::sharedOffscreen()) {
        state.SkipWithError("no offscreen GLES2 context");
        return nullptr;
    }
    auto r = engine::createGLES2Renderer();
    if (!r) state.SkipWithError("GLES2 renderer did not build");
    return r;
}

// `count` distinct pictures of slightly different sizes, made by the renderer.
inline std::vector<std::shared_ptr<engine::Texture>> makePictures(engine::Renderer& r, int count) {
    std::vector<std::shared_ptr<engine::Texture>> pictures;
    for (int i = 0; i < count; ++i) {
        engine::Image img(48 + i, 40 + i);
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) img.setPixel(x, y, uint8_t(i * 6), uint8_t(x * 4), uint8_t(y * 4), 210);
        pictures.push_back(r.createTexture(img, "picture " + std::to_string(i)));
    }
    return pictures;
}

}  // namespace bench
