// Shared hint pictures: the pointing hand the screens show to say "touch here" or "drag this way".
#include "draw/Draw.h"

namespace {
using namespace draw;

void hints(std::vector<assetgen::Recipe>& out) {
    out.push_back(picture("Common_Hand_Indication.png", 100, 120, [](Canvas& c) { pointingHand(c, 40, 6, 108); }));
}
}  // namespace

ASSETGEN_PROVIDER(hints);
