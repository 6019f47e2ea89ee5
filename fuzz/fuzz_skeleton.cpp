// Skeleton JSON with its atlas: input is "ATLAS\0JSON" (a fixed one-region atlas when there is no
// NUL). What loads is posed and played: every animation, looping and not, over short and long steps.
#include "engine/base/Ref.h"
#include "engine/render/Atlas.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonData.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::quietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view in = fuzzsupport::asText(data, size);
    std::string_view atlasText = "p.png\nsize: 64,64\nred\n  xy: 0, 0\n  size: 8, 8\n", json = in;
    if (size_t nul = in.find('\0'); nul != std::string_view::npos) {
        atlasText = in.substr(0, nul);
        json = in.substr(nul + 1);
    }
    engine::Atlas atlas = engine::Atlas::parse(atlasText, "fuzz.atlas");
    std::string error;
    auto skeleton = engine::SkeletonData::parse(json, "fuzz.json", atlas, 0.5f, error);
    if (!skeleton) return 0;
    engine::RefPtr<engine::SkeletonAnimation> node(engine::SkeletonAnimation::createWithData(skeleton));
    int track = 0;
    for (const std::string& name : node->getAnimationNames()) {
        node->setAnimation(track % 3, name, track % 2 == 0);
        node->addAnimation(track % 3, name, true, 0.1f);
        for (int i = 0; i < 5; ++i) node->advance(1.0f / 60.0f);
        node->advance(1000.0f);
        if (++track > 16) break;
    }
    for (const auto& bone : node->getBones()) (void)bone.getWorldRotation();
    return 0;
}
