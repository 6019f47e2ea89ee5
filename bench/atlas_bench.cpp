// 1,000 scattered sprites of 40 pictures, three ways on the GLES2 backend: each picture its own
// texture, the pictures as frames of one atlas page, and the floor of one prebuilt batch of the same
// quads on that page; beside them SDL's own GLES2 renderer drawing the same sprites. The timed part
// is the submit; the wait for the rasteriser is timed apart (counter raster_ms).
#include <benchmark/benchmark.h>

#include "bench_support.h"

#include <GLES2/gl2.h>
#include <SDL.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/director/Director.h"
#include "engine/render/GLContext.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

constexpr int kSprites = 1000, kImages = 40;
constexpr int kCellW = 96, kCellH = 88, kColumns = 8;  // the page: 8 × 5 cells, one picture each

// Where sprite i stands, how it turns and fades: the same for every way of drawing.
struct Placement {
    int picture;
    float x, y, rotation, scale;
    uint8_t opacity;
};
Placement placement(int i) {
    return {(i * 7) % kImages, float((i * 37) % 1024), float((i * 53) % 768), float(i % 360),
            0.5f + float(i % 5) * 0.25f, uint8_t(128 + i % 128)};
}

engine::Image pictureImage(int i) {
    engine::Image img(48 + i, 40 + i);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) img.setPixel(x, y, uint8_t(i * 6), uint8_t(x * 4), uint8_t(y * 4), 210);
    return img;
}

// The 40 pictures as frames of one page.
std::vector<std::shared_ptr<Texture>> atlasFrames(Renderer& r) {
    engine::Image page(kCellW * kColumns, kCellH * ((kImages + kColumns - 1) / kColumns));
    std::vector<Rect> rects;
    for (int i = 0; i < kImages; ++i) {
        engine::Image pic = pictureImage(i);
        int x0 = (i % kColumns) * kCellW, y0 = (i / kColumns) * kCellH;
        for (int y = 0; y < pic.height(); ++y)
            for (int x = 0; x < pic.width(); ++x) {
                uint32_t p = pic.pixel(x, y);
                page.setPixel(x0 + x, y0 + y, uint8_t(p >> 24), uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p));
            }
        rects.push_back(Rect(float(x0), float(y0), float(pic.width()), float(pic.height())));
    }
    auto pageTexture = r.createTexture(page, "page");
    std::vector<std::shared_ptr<Texture>> frames;
    for (int i = 0; i < kImages; ++i)
        frames.push_back(std::make_shared<TextureFrame>(pageTexture, rects[size_t(i)], "picture " + std::to_string(i)));
    return frames;
}

Scene* scatteredScene(const std::vector<std::shared_ptr<Texture>>& pictures) {
    Scene* scene = Scene::create();
    for (int i = 0; i < kSprites; ++i) {
        Placement p = placement(i);
        Sprite* s = Sprite::createWithTexture(pictures[size_t(p.picture)]);
        s->setPosition(p.x, p.y);
        s->setRotation(p.rotation);
        s->setScale(p.scale);
        s->setOpacity(p.opacity);
        scene->addChild(s);
    }
    scene->retain();
    return scene;
}

// Times `frame` as the submit and the glFinish after it as raster (untimed in the benchmark).
template <class Frame>
void timeFrames(benchmark::State& state, Frame frame) {
    using clk = std::chrono::steady_clock;
    double rasterMs = 0;
    for (auto _ : state) {
        frame();
        state.PauseTiming();
        auto t0 = clk::now();
        glFinish();
        rasterMs += std::chrono::duration<double, std::milli>(clk::now() - t0).count();
        state.ResumeTiming();
    }
    state.counters["raster_ms"] = rasterMs / double(std::max<int64_t>(1, state.iterations()));
}

void runScene(benchmark::State& state, bool atlas) {
    auto r = bench::offscreenGLES2(state);
    if (!r) return;
    Director& d = bench::freshDirector(std::move(r));
    Renderer& renderer = d.getRenderer();
    auto pictures = atlas ? atlasFrames(renderer) : bench::makePictures(renderer, kImages);
    Scene* scene = scatteredScene(pictures);
    timeFrames(state, [&] {
        renderer.beginFrame(1024, 768, {1024, 768}, {0, 0, 0, 1});
        scene->visit(renderer, VisitState{});
        renderer.endFrame();
    });
    state.counters["draw_calls"] = renderer.stats().drawCalls;
    scene->release();
    bench::releaseDirector();
}

void BM_ScatteredSpritesSeparateTextures(benchmark::State& state) { runScene(state, false); }
void BM_ScatteredSpritesAtlasPage(benchmark::State& state) { runScene(state, true); }

// The floor: the same quads, already transformed and mapped onto the page, in one call.
void BM_ScatteredSpritesPrebuiltBatch(benchmark::State& state) {
    auto r = bench::offscreenGLES2(state);
    if (!r) return;
    Director& d = bench::freshDirector(std::move(r));
    Renderer& renderer = d.getRenderer();
    auto frames = atlasFrames(renderer);
    Scene* scene = scatteredScene(frames);
    std::vector<Quad> quads;
    for (Node* n : scene->getChildren()) {
        auto* s = static_cast<Sprite*>(n);
        Quad q = s->makeQuad(s->nodeToWorldTransform());
        Texture::UVMap m = s->getTexture()->uvMap();
        for (Vertex* v : {&q.bl, &q.br, &q.tl, &q.tr}) {
            v->u = m.u0 + v->u * m.du;
            v->v = m.v0 + v->v * m.dv;
            uint8_t a = s->getOpacity();
            v->r = uint8_t(255u * a / 255), v->g = v->r, v->b = v->r, v->a = a;
        }
        quads.push_back(q);
    }
    const Texture* page = frames[0]->page();
    timeFrames(state, [&] {
        renderer.beginFrame(1024, 768, {1024, 768}, {0, 0, 0, 1});
        renderer.drawQuads(page, quads.data(), quads.size(), BlendFunc::premultiplied());
        renderer.endFrame();
    });
    state.counters["draw_calls"] = renderer.stats().drawCalls;
    scene->release();
    bench::releaseDirector();
}

// SDL's own GLES2 renderer (batching on) drawing the same sprites from 40 separate textures.
void BM_ScatteredSpritesSdlRenderer(benchmark::State& state) {
    if (!GLContext::sharedOffscreen()) {
        state.SkipWithError("no offscreen GLES2 context");
        return;
    }
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2");
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_Window* window = SDL_CreateWindow("bench", 0, 0, 1024, 768, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
    SDL_Renderer* sdl = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (!sdl) {
        state.SkipWithError("SDL's GLES2 renderer is not available");
        if (window) SDL_DestroyWindow(window);
        return;
    }
    std::vector<SDL_Texture*> textures;
    for (int i = 0; i < kImages; ++i) {
        engine::Image img = pictureImage(i);
        SDL_Texture* t = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, img.width(), img.height());
        SDL_UpdateTexture(t, nullptr, img.data(), img.width() * 4);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        textures.push_back(t);
    }
    timeFrames(state, [&] {
        SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
        SDL_RenderClear(sdl);
        for (int i = 0; i < kSprites; ++i) {
            Placement p = placement(i);
            float w = float(48 + p.picture) * p.scale, h = float(40 + p.picture) * p.scale;
            // Our y grows upward, SDL's downward; rotation is clockwise in both.
            SDL_FRect dst{p.x - w / 2, 768 - p.y - h / 2, w, h};
            SDL_SetTextureAlphaMod(textures[size_t(p.picture)], p.opacity);
            SDL_RenderCopyExF(sdl, textures[size_t(p.picture)], nullptr, &dst, p.rotation, nullptr, SDL_FLIP_NONE);
        }
        SDL_RenderFlush(sdl);
    });
    for (SDL_Texture* t : textures) SDL_DestroyTexture(t);
    SDL_DestroyRenderer(sdl);
    SDL_DestroyWindow(window);
    GLContext::sharedOffscreen()->makeCurrent();
}

}  // namespace

BENCHMARK(BM_ScatteredSpritesSeparateTextures)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScatteredSpritesAtlasPage)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScatteredSpritesPrebuiltBatch)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScatteredSpritesSdlRenderer)->Unit(benchmark::kMicrosecond);
