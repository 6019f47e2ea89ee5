// Property lists: parse, then walk every value the way the game reads them.
#include "engine/io/PropertyList.h"
#include "fuzz_support.h"

namespace {
// Every conversion the game uses, on every value of the tree.
void walk(const engine::PlistValue& v, int depth) {
    (void)v.asString();
    (void)v.asInt();
    (void)v.asInt64();
    (void)v.asFloat();
    (void)v.asDouble();
    (void)v.asBool();
    if (depth > 200) return;
    for (size_t i = 0; i < v.size(); ++i) {
        (void)v.keyAt(i);
        walk(v.at(i), depth + 1);
    }
    (void)v.get("maxParticles");
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::quietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::PropertyList list = engine::PropertyList::parse(fuzzsupport::asText(data, size), "fuzz.plist");
    if (list.isValid()) walk(list.root, 0);
    return 0;
}
