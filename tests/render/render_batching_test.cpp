// Both backends count draw calls the same way: one per run of one texture and one blend function,
// broken by clips and targets.
#include <gtest/gtest.h>

#include <vector>

#include "render_test_util.h"

using namespace engine;
using namespace rtest;

namespace {

// One step of a drawing sequence.
struct Step {
    enum Kind { Draw, Clip, Unclip, Target, Untarget, Clear } kind = Draw;
    int texture = 0;  // index into the fixture's textures (-1: untextured)
    // Leaving the blend out of a step gives this value, but an explicit {} in the table gives
    // BlendFunc's own default. The first case mixes both and expects a single draw call, so the
    // two must stay equal.
    BlendFunc blend = BlendFunc::premultiplied();
    // At most 8, the number of quads that run() prepares. Zero is allowed and must not start a
    // batch.
    int quads = 1;
};

struct Case {
    const char* name;
    std::vector<Step> steps;
    uint32_t drawCalls;
    uint32_t quads;
};

const BlendFunc kErase{gl::ZERO, gl::ONE_MINUS_SRC_ALPHA};
const BlendFunc kAdd = BlendFunc::additive();

// Consecutive draws with the same state merge into one call. In "texture changes" the order 0, 1,
// 0, 0 makes the runs 0 | 1 | 0 0, so four quads cost three calls; going back to an earlier
// texture doesn't rejoin its old run.
const Case kCases[] = {
    {"one texture, many draws", {{Step::Draw, 0}, {Step::Draw, 0, {}, 3}, {Step::Draw, 0}}, 1, 5},
    {"texture changes", {{Step::Draw, 0}, {Step::Draw, 1}, {Step::Draw, 0}, {Step::Draw, 0}}, 3, 4},
    {"blend changes", {{Step::Draw, 0}, {Step::Draw, 0, kAdd}, {Step::Draw, 0, kAdd}, {Step::Draw, 0, kErase}}, 3, 4},
    {"untextured is its own run", {{Step::Draw, -1}, {Step::Draw, -1}, {Step::Draw, 1}}, 2, 3},
    {"clip breaks a run", {{Step::Draw, 0}, {Step::Clip}, {Step::Draw, 0}, {Step::Unclip}, {Step::Draw, 0}}, 3, 3},
    {"target breaks a run",
     {{Step::Draw, 0}, {Step::Target}, {Step::Clear}, {Step::Draw, 0}, {Step::Untarget}, {Step::Draw, 0}}, 3, 3},
    {"empty draws and clips add nothing", {{Step::Draw, 0, {}, 0}, {Step::Clip}, {Step::Unclip}}, 0, 0},
};

// Plays one case as a whole frame. The same renderer serves every case and the expected numbers
// are absolute, so the counters have to start again with each frame. Clips and targets in a case
// must be paired, since nothing here pops what a case leaves behind.
RenderStats run(Renderer& r, const Case& c) {
    std::vector<std::shared_ptr<Texture>> textures = {r.createTexture(solidImage(2, 2, kRed), "red"),
                                                      r.createTexture(solidImage(2, 2, kBlue), "blue")};
    auto target = r.createRenderTarget(16, 16);
    std::vector<Quad> quads(8, rectQuad({1, 1, 4, 4}));
    r.beginFrame(32, 32, {32, 32}, {0, 0, 0, 1});
    for (const Step& s : c.steps) {
        switch (s.kind) {
            case Step::Draw:
                r.drawQuads(s.texture < 0 ? nullptr : textures[size_t(s.texture)].get(), quads.data(), size_t(s.quads), s.blend);
                break;
            case Step::Clip: r.pushClip({0, 0, 16, 16}); break;
            case Step::Unclip: r.popClip(); break;
            case Step::Target: r.pushTarget(target.get(), {16, 16}); break;
            case Step::Untarget: r.popTarget(); break;
            case Step::Clear: r.clear({0, 0, 0, 0}); break;
        }
    }
    // The last run may still be waiting in the batch, so the statistics are read only after the
    // frame has ended.
    r.endFrame();
    return r.stats();
}

}  // namespace

TEST(RenderBatching, DrawCallsFollowTextureBlendClipAndTargetChanges) {
    auto null = createNullRenderer();
    auto glr = makeGL();
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        RenderStats n = run(*null, c);
        EXPECT_EQ(n.drawCalls, c.drawCalls);
        EXPECT_EQ(n.quads, c.quads);
        // The table is checked against the null renderer everywhere; where a GL context can be
        // had, the GL backend must give the same counts.
        if (glr) {
            RenderStats g = run(*glr, c);
            EXPECT_EQ(g.drawCalls, n.drawCalls);
            EXPECT_EQ(g.quads, n.quads);
        }
    }
}

TEST(RenderBatching, NullRendererKeepsSizesAndHasNoPixels) {
    auto r = createNullRenderer();
    EXPECT_FALSE(r->drawsPixels());
    auto t = r->createTexture(solidImage(30, 20, kRed), "thing.png");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->width(), 30);
    EXPECT_EQ(t->height(), 20);
    EXPECT_EQ(t->name(), "thing.png");
    auto target = r->createRenderTarget(64, 32);
    ASSERT_TRUE(target);
    EXPECT_EQ(target->size(), Size(64, 32));
    r->pushTarget(target.get(), {64, 32});
    Image img;
    // The null renderer accepts the target but has no pixels to give, so the read fails and the
    // image stays invalid.
    EXPECT_FALSE(r->readPixels(img));
    r->popTarget();
    EXPECT_FALSE(img.isValid());
}

TEST(RenderBatching, ABatchIsDrawnBeforeItsTextureGoes) {
    PF_REQUIRE_GL(r);
    r->beginFrame(8, 8, {8, 8}, {0, 0, 0, 1});
    {
        // The only reference ends with this block while the quad is still waiting. The batch has
        // to be drawn before the GL texture is deleted, or the quad would have nothing to sample
        // and the green would be lost.
        auto tex = r->createTexture(solidImage(2, 2, kGreen), "short-lived");
        Quad q = rectQuad({0, 0, 8, 8});
        r->drawQuads(tex.get(), &q, 1, BlendFunc::premultiplied());
    }  // the texture dies with its quad still batched
    r->endFrame();
    Image img;
    ASSERT_TRUE(r->readPixels(img));
    EXPECT_TRUE(designPixelNear(img, 4, 4, kGreen));
    // Drawing the batch early must not make endFrame draw or count it a second time.
    EXPECT_EQ(r->stats().drawCalls, 1u);
}
