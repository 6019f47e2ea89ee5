// The smiling sun of the sky layer: a yellow face in a ring of orange rays that slowly turn.
#include "skeletons/Rig.h"

namespace {
using namespace rig;
using draw::hex;

constexpr double kLine = 5;
const draw::Color kRays = hex(0xffa21f), kFace = hex(0xffd83a), kCheek = hex(0xff8a80);

void eyesOpen(draw::Canvas& c, double, double) {
    for (double x : {-24.0, 24.0}) {
        c.ellipse(x, 0, 11, 15, ink(draw::kInk, 0));
        c.circle(x + 4, -5, 4.5, draw::flat(draw::kWhite));
    }
}
void smile(draw::Canvas& c, double, double) {
    c.arc(0, -8, 26, 20, 160, ink(hex(0xd84a3a), kLine));
}

Character build() {
    Character ch;
    ch.name = "Sun";
    ch.width = 260;
    ch.height = 260;
    ch.density = 1.5;
    ch.bones = {
        {"root", ""},
        {"rays", "root", 0, 0, 0, 130},
        {"face", "root", 0, 0, 0, 90},
        {"eyes", "face", 0, 14},
        {"mouth", "face", 0, -30},
    };
    ch.slots = {
        {"rays", "rays", {{"sun_rays", 0, 0, 262, 262, [](draw::Canvas& c, double, double) {
             c.star(0, 0, 128, 96, 12, ink(kRays, kLine));
         }}}},
        {"face", "face", {{"sun_face", 0, 0, 186, 186, [](draw::Canvas& c, double, double) {
             c.circle(0, 0, 90, ink(kFace, kLine).shine());
             c.ellipse(-52, 22, 15, 10, draw::flat(kCheek.withAlpha(0.8)));
             c.ellipse(52, 22, 15, 10, draw::flat(kCheek.withAlpha(0.8)));
         }}}},
        {"eyes", "eyes", {{"sun_eyes", 0, 14, 80, 34, eyesOpen}}},
        {"mouth", "mouth", {{"sun_mouth", 0, -30, 70, 46, smile}}},
    };
    // One slow breath: the rays rock to and fro and swell twice, the face rocks and beams.
    Anim idle = swing("rays", 3.0, 1, 15) + pulse("face", 3.0, 1, 1.04, 1.04) + pulse("rays", 3.0, 2, 1.08, 1.08) +
                sway("mouth", 3.0, 1, 0, 2) + rot("face", {{0, 0}, {0.75, 5}, {2.25, -5}, {3.0, 0}}) +
                sway("eyes", 3.0, 1, 4, 0);
    ch.animations = {{"idle", idle}};
    return ch;
}

void provide(std::vector<assetgen::Recipe>& out) { addRecipes(out, "Sun", build); }
}  // namespace

ASSETGEN_PROVIDER(provide);
