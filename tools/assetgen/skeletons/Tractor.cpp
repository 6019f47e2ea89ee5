// "red tractor farmer": the red tractor facing right with the farmer in his straw hat at the wheel,
// wheels on the origin, about 1000 x 900 units. Its wheels turn clockwise while it drives.
#include "skeletons/Rig.h"

#include <cmath>

namespace {
using namespace rig;
using draw::Color;
using draw::hex;

// Describes the tractor and its driver as one character with a single one-second loop. Paint
// functions draw the parts, build() hangs them on two branches under the root, one for the chassis
// with the farmer and one for each wheel's own bone, and the provider registers the result. Motion
// on the chassis therefore carries the cab, exhaust and farmer but leaves the wheels on the
// ground. Positions in build() and offsets inside the painters depend on each other.
constexpr double kLine = 16;
const Color kRed = hex(0xe53326), kTyre = hex(0x3a3436), kHub = hex(0xffd23f), kSteel = hex(0x9aa3ad),
            kSkin = hex(0xffd2ad), kOveralls = hex(0x3b7be0), kShirt = hex(0x4fbf5a), kStraw = hex(0xf1d27a);

draw::Style in(Color c) { return ink(c, kLine); }

// All parts scale with r, so one painter serves both wheels. The four bars cross the whole hub, so
// 45 degree steps give eight spokes; at r = 214 they reach 107 from the centre, inside the hub's
// 117.7. The red cap goes last to cover the crossing.
Paint wheel(double r) {
    return [r](draw::Canvas& c, double, double) {
        c.circle(0, 0, r, in(kTyre));
        // Tread blocks round the rim and bolts on the hub, so the turning shows.
        for (int i = 0; i < 12; ++i) {
            c.push();
            c.rotate(i * 30);
            c.rect(-r * 0.09, -r - 2, r * 0.18, r * 0.16, 4, draw::flat(kTyre.lighter(0.2)));
            c.pop();
        }
        c.circle(0, 0, r * 0.55, in(kHub));
        for (int i = 0; i < 4; ++i) {
            c.push();
            c.rotate(i * 45);
            c.rect(-r * 0.05, -r * 0.5, r * 0.1, r, 2, draw::flat(kHub.darker(0.2)));
            c.pop();
        }
        c.circle(0, 0, r * 0.18, in(kRed));
    };
}

void chassis(draw::Canvas& c, double, double) {
    // The long hood on the right, the mudguard arching over the back wheel on the left.
    c.rect(-60, -90, 460, 200, 40, in(kRed).shine());
    c.rect(300, -60, 80, 120, 14, in(kSteel));
    // The slats sit at y -40, -12, 16 and 44, inside the steel panel's -60 to 60.
    for (int i = 0; i < 4; ++i) c.line({{312.0, -40.0 + i * 28}, {368.0, -40.0 + i * 28}}, kSteel.darker(0.35), 6);
    c.arc(-250, 140, 260, 180, 360, in(kRed));
    c.rect(-360, 40, 360, 80, 20, in(kRed.darker(0.15)));
    c.circle(370, 10, 22, in(kHub));  // headlight
}
void cab(draw::Canvas& c, double, double) {
    c.rect(-180, -200, 360, 50, 18, in(kRed));  // roof
    c.rect(-160, -160, 34, 360, 10, in(kRed.darker(0.1)));
    c.rect(126, -160, 34, 360, 10, in(kRed.darker(0.1)));
}
void exhaust(draw::Canvas& c, double, double) {
    c.rect(-16, -60, 32, 130, 8, in(kSteel));
    c.rect(-22, -74, 44, 24, 6, in(kTyre));
}
void farmerBody(draw::Canvas& c, double, double) {
    c.rect(-70, -90, 140, 190, 50, in(kShirt));
    c.rect(-56, -30, 112, 130, 30, in(kOveralls));
    c.rect(-50, -90, 20, 70, 8, in(kOveralls));
    c.rect(30, -90, 20, 70, 8, in(kOveralls));
    c.circle(-40, -30, 8, in(kHub));
    c.circle(40, -30, 8, in(kHub));
}
void farmerHead(draw::Canvas& c, double, double) {
    c.circle(0, 20, 64, in(kSkin));
    c.ellipse(40, 44, 14, 10, draw::flat(hex(0xff9c9c).withAlpha(0.8)));
    c.circle(56, 22, 14, in(kSkin));                                           // nose
    c.blob({{10, 50}, {40, 42}, {70, 50}, {40, 62}}, in(hex(0x8a4b22)), 0.5);  // moustache
    // A straw hat with a red band.
    c.ellipse(0, -34, 96, 22, in(kStraw));
    c.blob({{-56, -36}, {-48, -84}, {0, -96}, {48, -84}, {56, -36}}, in(kStraw), 0.4);
    c.rect(-56, -52, 112, 16, 4, in(kRed));
}
void eyesOpen(draw::Canvas& c, double, double) {
    for (double x : {-14.0, 24.0}) {
        c.ellipse(x, 0, 8, 11, draw::flat(hex(0x2b1a12)));
        c.circle(x + 3, -4, 3, draw::flat(draw::kWhite));
    }
}
void eyesClosed(draw::Canvas& c, double, double) {
    for (double x : {-14.0, 24.0}) c.curve({{x - 10, -1}, {x, 6}, {x + 10, -1}}, hex(0x2b1a12), 5);
}
void arm(draw::Canvas& c, double, double) {
    // Two strokes make an outlined sleeve: ink 44 wide under shirt colour 28 wide leaves 8 units
    // of ink on each side. Both must keep the same end points.
    c.line({{-60, -10}, {50, 0}}, draw::kInk, 44);
    c.line({{-60, -10}, {50, 0}}, kShirt, 28);
    c.circle(62, 0, 18, in(kSkin));
}
void steering(draw::Canvas& c, double, double) {
    c.line({{-10, 40}, {10, -10}}, kTyre, 14);
    c.ellipse(12, -22, 14, 34, in(kTyre));
}

Character build() {
    Character ch;
    ch.name = "red tractor farmer";
    ch.width = 1000;
    ch.height = 900;
    ch.density = 0.4;
    // Each wheel's pivot is also its picture's centre, so it spins without wobbling. The exhaust's
    // pivot at y 420 is near the foot of its picture, so its pulse stretches it upwards. The arm's
    // pivot x of -110 is the sleeve's left end (-50 - 60), which makes it turn at the shoulder.
    ch.bones = {
        {"root", ""},
        {"chassis", "root", 0, 200, 0, 400},
        {"exhaust", "chassis", 220, 420, 0, 150},
        {"farmer", "chassis", -150, 420, 0, 180},
        {"farmerHead", "farmer", -150, 600, 0, 120},
        {"eyes", "farmerHead", -130, 665},
        {"arm", "farmer", -110, 540, 0, 120},
        {"wheelBack", "root", -210, 220, 0, 210},
        {"wheelFront", "root", 290, 130, 0, 125},
    };
    // The cab is drawn before the farmer so he sits in front of its posts, and the chassis after
    // him so it hides what falls behind it. The wheels go on top.
    ch.slots = {
        {"cab", "chassis", {{"tractor_cab", -170, 560, 380, 430, cab}}},
        {"exhaust", "exhaust", {{"tractor_exhaust", 220, 500, 70, 170, exhaust}}},
        {"farmer", "farmer", {{"farmer_body", -150, 500, 170, 220, farmerBody}}},
        {"farmerHead", "farmerHead", {{"farmer_head", -150, 660, 220, 220, farmerHead}}},
        {"eyes", "eyes", {{"farmer_eyes", -130, 665, 70, 34, eyesOpen}, {"farmer_eyes_closed", -130, 665, 70, 34, eyesClosed}}},
        {"arm", "arm", {{"farmer_arm", -50, 540, 190, 70, arm}}},
        {"steering", "chassis", {{"tractor_steering", 30, 530, 60, 110, steering}}},
        {"chassis", "chassis", {{"tractor_body", 30, 330, 820, 310, chassis}}},
        {"wheelBack", "wheelBack", {{"tractor_wheel_back", -210, 220, 450, 450, wheel(214)}}},
        {"wheelFront", "wheelFront", {{"tractor_wheel_front", 290, 130, 270, 270, wheel(128)}}},
    };
    // Wheels turn clockwise (the small one twice as fast), the body bumps along, puffs from the
    // exhaust, the farmer bobs at the wheel and blinks.
    Anim driving = spin("wheelBack", 1.0, 1, -360) + spin("wheelFront", 1.0, 1, -720) + hop("chassis", 1.0, 2, 0, 8) +
                   swing("chassis", 1.0, 2, 1) + pulse("exhaust", 1.0, 2, 1.12, 1.25) + hop("farmer", 1.0, 2, 0, 8) +
                   swing("farmerHead", 1.0, 1, 5) + swing("arm", 1.0, 1, 4) +
                   blink("eyes", "farmer_eyes", "farmer_eyes_closed", 1.0);
    // The loop is seamless because both wheels make whole turns in the second, one and two. The
    // radii 214 and 128 would call for about 1.67 front turns, which would make the wheel jump at
    // the restart. The farmer is a child of the chassis, so their two hops of 8 in step add up to
    // 16 units.
    ch.animations = {{"driving_EB", driving}};
    return ch;
}

void provide(std::vector<assetgen::Recipe>& out) { addRecipes(out, "red tractor farmer", build); }
}  // namespace

ASSETGEN_PROVIDER(provide);
