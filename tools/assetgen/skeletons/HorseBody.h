// The horse's barrel, shared by the horse skeleton (which draws it) and the washing pictures (which
// lay mud, foam, a wet coat and loose hair over it), so that what the child washes lies on the horse.
//
// Character space as in Rig.h: y up, skeleton units, hooves on the origin. The washing screen pins
// its body picture (kPatchW x kPatchH pixels, anchor 10 % / 40 %, turned half round) to the bone
// "Body_"; a picture laid on that body picture at point P with scale s shows its own pixel (px, py)
// (y down) at character point centre(P) + s * (px - w / 2, -(py - h / 2)), upright.
#pragma once

#include <cmath>
#include <vector>

#include "draw/Draw.h"

namespace horsebody {

// The bone the body picture rides on.
constexpr double kBoneX = 214, kBoneY = 408;
// The body picture and its anchor.
constexpr double kPatchW = 560, kPatchH = 400;
constexpr double kAnchorX = 0.1, kAnchorY = 0.4;

// The barrel: a rounded box (a superellipse) of half sizes kRx, kRy; its picture has kEdge units
// to spare on each side for the outline. The picture is centred where the body picture would put
// the centre of a picture of its size, so both share their place on the bone.
constexpr double kRx = 285, kRy = 155, kPower = 3, kEdge = 8;
constexpr double kPicW = 2 * kRx + 2 * kEdge, kPicH = 2 * kRy + 2 * kEdge;
constexpr double kCx = kBoneX - (0.5 - kAnchorX) * kPicW, kCy = kBoneY - (0.5 - kAnchorY) * kPicH;

// Outline of the barrel in character space, n points counter-clockwise.
inline std::vector<draw::Pt> outline(int n = 96) {
    std::vector<draw::Pt> pts;
    for (int i = 0; i < n; ++i) {
        double a = 2 * M_PI * i / n, c = std::cos(a), s = std::sin(a);
        double x = std::copysign(std::pow(std::fabs(c), 2 / kPower), c) * kRx;
        double y = std::copysign(std::pow(std::fabs(s), 2 / kPower), s) * kRy;
        pts.push_back({kCx + x, kCy + y});
    }
    return pts;
}

// Whether a character point lies on the barrel, with `margin` units to spare.
inline bool inside(double x, double y, double margin = 0) {
    double u = std::fabs(x - kCx) / (kRx - margin), v = std::fabs(y - kCy) / (kRy - margin);
    return std::pow(u, kPower) + std::pow(v, kPower) <= 1;
}

// A point of the body picture (spot positions, y as the game gives them) in character space.
inline draw::Pt onBody(double bx, double by) {
    return {kBoneX + kAnchorX * kPatchW - bx, kBoneY + kAnchorY * kPatchH - by};
}

// A picture laid on the body picture at (px, py) with scale s, w x h pixels.
struct Overlay {
    double x, y, scale, w, h;
    // Its pixel showing a character point.
    draw::Pt pixel(draw::Pt p) const {
        draw::Pt c = onBody(x, y);
        return {w / 2 + (p.x - c.x) / scale, h / 2 - (p.y - c.y) / scale};
    }
    std::vector<draw::Pt> pixels(const std::vector<draw::Pt>& pts) const {
        std::vector<draw::Pt> out;
        for (auto p : pts) out.push_back(pixel(p));
        return out;
    }
};

}  // namespace horsebody
