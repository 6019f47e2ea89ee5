// Particle files: parse, read the configuration, and run what reads for a few frames.
#include "engine/base/Ref.h"
#include "engine/io/PropertyList.h"
#include "engine/particles/ParticleSystem.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::quietLogs();
    return 0;
}

// The seed comes from the input's size, so the same bytes give the same seed on each run. Eight
// steps of 1/60 s cover about 0.13 s of ordinary frames, then a single 30 s step exercises a very
// long frame before the surviving particles' positions are read.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::PropertyList list = engine::PropertyList::parse(fuzzsupport::asText(data, size), "fuzz.plist");
    if (!list.isValid()) return 0;
    engine::ParticleConfig config;
    std::string error;
    if (!config.read(list.root, error)) return 0;
    engine::RefPtr<engine::ParticleSystem> ps(engine::ParticleSystem::createWithConfig(config, "fuzz.plist"));
    ps->setRandomSeed(uint32_t(size));
    for (int i = 0; i < 8; ++i) ps->advance(1.0f / 60.0f);
    ps->advance(30.0f);
    for (size_t i = 0; i < ps->getParticleCount(); ++i) (void)ps->getParticlePosition(i);
    return 0;
}
