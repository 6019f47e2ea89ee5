// Atlas text: parse, then look up every region the way skeletons do.
#include "engine/render/Atlas.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::quietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Atlas atlas = engine::Atlas::parse(fuzzsupport::asText(data, size), "fuzz.atlas");
    if (atlas.isValid())
        for (const auto& r : atlas.regions) (void)atlas.findRegion(r.name);
    return 0;
}
