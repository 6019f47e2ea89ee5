// The farm map (2048×768, scrolled one screen at a time) and everything standing on it: the eight
// activity stations (memory cottage, horse corral, hen house, wheat field, tomato patch, tractor
// field, the girl's house), trees, the fountain's six frames, the back button and the flying bird.
// Station pictures are hit areas too, so each is the size of the thing a child would tap.
#include <algorithm>
#include <cmath>

#include "draw/Draw.h"

namespace {
using namespace draw;
// Draws the map background and station pictures and lists them by file name and pixel size. Most
// drawing functions take their measures from the canvas they are handed, and each paints back to
// front, so statement order decides what covers what. The functions keep no state between calls;
// positions come from fixed numbers or from remainders of a loop counter, and animation frames
// from a frame number. mapPictures gathers the recipes, and the last line of the file passes it on
// to the generator.
const Color kSoil = hex(0xa86f3d);
const Color kPath = hex(0xe8c98f);

// Map point (design, y up, 0..2048 × 0..768) to the background picture.
Pt mapPt(double x, double y) { return {x, 768 - y}; }

void mapBackground(Canvas& c) {
    double w = c.width();
    c.clear(hex(0x7ccf5a));
    // A strip of sky and far hills at the top edge.
    c.verticalGradient(0, 120, hex(0x7fcfff), hex(0xd6f1ff));
    // The outline runs 50 pixels past both sides, so its ends fall outside the picture. Its base
    // at 150 lies below the start of the grass strip at 130, which is painted next in the same
    // green as the cleared canvas.
    c.blob({{-50, 150}, {-50, 90}, {300, 60}, {700, 100}, {1100, 50}, {1500, 95}, {1900, 55}, {w + 50, 90}, {w + 50, 150}}, fill(hex(0x9ad86f)), 0.4);
    c.grassStrip(130, hex(0x7ccf5a), 12, 40);
    // Lighter meadow patches.
    for (int i = 0; i < 14; ++i) c.ellipse(std::fmod(90 + i * 347.0, w), 250 + std::fmod(i * 131.0, 460), 120, 50, flat(hex(0x8fdc6a)));
    // Sandy paths joining the stations.
    std::vector<Pt> path = {mapPt(141, 380), mapPt(300, 300), mapPt(526, 240), mapPt(760, 330), mapPt(1000, 300),
                            mapPt(1157, 250), mapPt(1310, 400), mapPt(1500, 330), mapPt(1625, 250), mapPt(1839, 150)};
    // The main path goes down before its two branches. Each branch starts at a point taken from
    // the path list, (760, 330) and (300, 300), so moving one of those in the list means moving
    // the branch start too.
    c.inkedCurve(path, kPath, 38, 46);
    c.inkedCurve({mapPt(760, 330), mapPt(744, 420)}, kPath, 32, 40);
    c.inkedCurve({mapPt(300, 300), mapPt(244, 200)}, kPath, 32, 40);
    // A duck pond.
    c.blob({mapPt(930, 140), mapPt(1010, 180), mapPt(1070, 120), mapPt(1020, 60), mapPt(940, 70)}, fill(hex(0x4fc3f7), 5).shine());
    // Flowers are scattered by remainders instead of random numbers, so every run gives the same
    // meadow. Flower 10 has x = 33 + 2110 = 2143, which wraps to 95, and y = 160 + 890 % 590 =
    // 460. All of them stay between y 160 and 750, below the hills.
    const Color petals[] = {hex(0xff6fa8), hex(0xffffff), hex(0xffd23f), hex(0xb57bff)};
    for (int i = 0; i < 40; ++i) flower(c, std::fmod(33 + i * 211.0, w), 160 + std::fmod(i * 89.0, 590), 9, petals[i % 4]);
}

void fountain(Canvas& c, int frame) {
    double w = c.width(), h = c.height(), cx = w / 2;
    Color stone = hex(0xb0bec5), water = hex(0x4fc3f7);
    // Basin, water, column and upper bowl are stacked from the bottom edge up, and the moving
    // water comes last so that it falls in front of the stone.
    c.ellipse(cx, h - 40, 74, 28, fill(stone));
    c.ellipse(cx, h - 46, 60, 18, fill(water));
    c.rect(cx - 10, h - 110, 20, 66, 6, fill(stone));
    c.ellipse(cx, h - 110, 34, 12, fill(stone));
    // Water arcs, rising and falling with the frame.
    double t = frame / 6.0 * 2 * 3.14159;
    // k mirrors the arc to the left (-1) and the right (+1) of the column.
    for (int k = -1; k <= 1; k += 2) {
        // The crest swings 14 pixels either way. At height 190 it lies at y 40 in frame 0 and near
        // 28 in frame 1, where t is about 1.05.
        double top = h - 150 - 14 * std::sin(t);
        // The same curve is drawn twice, wide and dark and then narrow and light, which leaves a
        // dark edge on both sides. Both calls must keep identical points or the edge slips off the
        // water.
        c.curve({{cx, h - 116}, {cx + k * 22, top}, {cx + k * 46, h - 96 + 6 * std::cos(t)}, {cx + k * 56, h - 52}}, water.darker(0.2), 8);
        c.curve({{cx, h - 116}, {cx + k * 22, top}, {cx + k * 46, h - 96 + 6 * std::cos(t)}, {cx + k * 56, h - 52}}, water.lighter(0.3), 4);
    }
    // The extra 1 radian puts the middle jet out of step with the side arcs, so they do not all
    // peak in the same frame.
    c.line({{cx, h - 116}, {cx, h - 162 - 12 * std::sin(t + 1)}}, water, 7);
    // Four drops sit about a quarter turn apart (1.57 radians) on a flat ellipse around the
    // column. Each moves 60 degrees a frame, so after six frames it is back where it started and
    // the loop has no jump.
    for (int i = 0; i < 4; ++i) {
        double a = t + i * 1.57;
        c.circle(cx + 50 * std::cos(a), h - 60 + 6 * std::sin(a), 4, flat(kWhite));
    }
}

// The side margins are 12% each, which centres the walls. They start at 42% of the height, leaving
// the part above for the roof, and end at 97%. Both cottages rely on this when they place their
// emblem in the gable.
void cottage(Canvas& c, Color wall, Color roof) { house(c, c.width() * 0.12, c.height() * 0.42, c.width() * 0.76, c.height() * 0.55, wall, roof); }

// A ploughed field patch between four corners (picture pixels), with furrows along its length.
void field(Canvas& c, Pt a, Pt b, Pt d, Pt e, Color soil) {
    // The corners must come in order around the edge: a to b is one side and e to d the opposite
    // one. Swapping d and e would make the patch cross itself and the furrows with it.
    c.blob({a, b, d, e}, fill(soil, 5), 0.15);
    // Five furrows cut the patch into six equal strips; the values 0 and 6 are left out because
    // they would lie on the edges.
    for (int i = 1; i < 6; ++i) {
        double t = i / 6.0;
        // p slides along the side a to e and q along b to d by the same share, so furrows follow
        // the slant of the patch. With a = (30, 40), e = (10, 200) and i = 3, p is (20, 120).
        Pt p = {a.x + (e.x - a.x) * t, a.y + (e.y - a.y) * t}, q = {b.x + (d.x - b.x) * t, b.y + (d.y - b.y) * t};
        c.line({p, q}, soil.darker(0.25), 4);
    }
}

void henHouse(Canvas& c) {
    double w = c.width(), h = c.height();
    c.rect(28, 60, w - 56, h - 70, 6, fill(hex(0xf4b942), 5));
    // At width 220 this gives boards at 50, 76, 102, 128 and 154. They run down from y 64, just
    // under the roof edge at 66, so the roof drawn next hides their upper ends.
    for (double x = 50; x < w - 40; x += 26) c.line({{x, 64}, {x, h - 12}}, hex(0xc98b22), 3);
    c.polygon({{10, 66}, {w / 2, 6}, {w - 10, 66}}, fill(hex(0xd9453b), 5).shine());
    // The sweep from 180 to 360 is the upper half of the circle, giving an arched door with its
    // flat side at h - 12. The step drawn next covers that lower edge.
    c.arc(w / 2, h - 12, 36, 180, 360, fill(hex(0x5d3a1a), 4));
    c.rect(w / 2 - 48, h - 20, 96, 12, 4, fill(hex(0x8b5a2b), 3));
    // An egg by the door.
    c.ellipse(w - 48, h - 24, 12, 15, fill(hex(0xfff8e1), 3));
}

void henNet(Canvas& c) {
    double w = c.width(), h = c.height();
    double top = h - 90;
    for (double x = 8; x <= w - 8; x += 46) c.rect(x - 5, top - 10, 10, 100, 4, fill(hex(0xb5733c), 3));
    // A diamond mesh of wire between the posts: both diagonals, each cut to the net's box so no
    // wire sticks out past the rail or the end posts.
    const double left = 8, right = w - 8, depth = 90;
    auto wire = [&](Pt a, Pt b) {  // a at the top, b at the bottom, 45 degrees apart
        // t runs from 0 at a to 1 at b, and t0..t1 is the part kept. Both callers pass points 90
        // pixels apart in x, so dx is never zero in the division below.
        double t0 = 0, t1 = 1, dx = b.x - a.x;
        for (double edge : {left, right}) {
            double t = (edge - a.x) / dx;
            // A wire running right enters the box at the left edge and leaves at the right; one
            // running left does the reverse. The entry edge raises t0 and the exit edge lowers t1.
            // From x = -64 to 26, the left edge gives t = 72 / 90 = 0.8, so just the last fifth is
            // drawn.
            if ((dx > 0) == (edge == left)) t0 = std::max(t0, t);
            else t1 = std::min(t1, t);
        }
        // Nothing is left when the wire lies outside the box or touches it at a single point, as
        // the first one does: it ends exactly at x = 8, with t0 = t1 = 1.
        if (t1 - t0 <= 0) return;
        c.line({{a.x + dx * t0, a.y + (b.y - a.y) * t0}, {a.x + dx * t1, a.y + (b.y - a.y) * t1}}, hex(0xeeeeee, 0.9), 2);
    };
    // Starting one depth left of the net brings in the wires that enter through its side; starting
    // at left would leave a bare triangle in the corner.
    for (double x = left - depth; x < right; x += 18) {
        wire({x, top}, {x + depth, top + depth});
        wire({x + depth, top}, {x, top + depth});
    }
    // The rail comes last, so it covers the cut upper ends of the wires.
    c.line({{8, top}, {w - 8, top}}, hex(0x8b5a2b), 6);
}

void corral(Canvas& c) {
    double w = c.width(), h = c.height();
    // A little wooden stable with a fence around the yard.
    c.rect(w * 0.3, 20, w * 0.4, h * 0.5, 6, fill(hex(0xb5733c), 5));
    c.polygon({{w * 0.25, 26}, {w / 2, -2 + 6}, {w * 0.75, 26}}, fill(hex(0x8b2b22), 4));
    c.rect(w * 0.42, 50, w * 0.16, h * 0.5 - 30, 4, fill(hex(0x5d3a1a), 4));
    // The two braces join opposite corners of the door, so they repeat its fractions 0.42 and 0.58
    // and must move with it.
    c.line({{w * 0.42, 50}, {w * 0.58, h * 0.5 + 18}}, hex(0xf4d58d), 4);
    c.line({{w * 0.58, 50}, {w * 0.42, h * 0.5 + 18}}, hex(0xf4d58d), 4);
    // The fence is painted after the stable and so stands in front of it, with the two rails laid
    // over the posts.
    for (double x = 10; x < w; x += 40) c.rect(x, h * 0.55, 12, h * 0.42, 4, fill(hex(0xc98b52), 3));
    c.rect(4, h * 0.62, w - 8, 12, 4, fill(hex(0xc98b52), 3));
    c.rect(4, h * 0.8, w - 8, 12, 4, fill(hex(0xc98b52), 3));
}

void bicycle(Canvas& c) {
    double h = c.height();
    Color frame = hex(0xff6fa8);
    // The x positions here are fixed pixels while heights are measured from the bottom edge. The
    // wheels reach from x 10 to 150, so the canvas must be wider than that.
    for (double x : {40.0, 120.0}) {
        c.circle(x, h - 36, 30, stroke(kInk, 8));
        // A thin grey ring over the thick ink ring leaves ink on both sides of the rim.
        c.circle(x, h - 36, 30, stroke(hex(0x90a4ae), 3));
        c.circle(x, h - 36, 5, fill(kInk, 0));
    }
    // The line starts and ends at the wheel centres, x 40 and 120 at h - 36, so the frame stays
    // joined to the wheels as long as these match the loop above.
    c.inkedLine({{40, h - 36}, {70, h - 70}, {106, h - 70}, {120, h - 36}}, frame, 5, 10);
    c.inkedLine({{70, h - 70}, {82, h - 36}, {106, h - 70}}, frame, 5, 10);
    c.ellipse(66, h - 78, 14, 6, fill(hex(0x6d4c41), 3));
    c.line({{106, h - 70}, {104, h - 90}, {92, h - 92}}, kInk, 6);
    c.rect(98, h - 70, 34, 20, 4, fill(hex(0xc98b52), 3));  // basket
}

void wheatBunch(Canvas& c) {
    double w = c.width(), h = c.height();
    for (int i = 0; i < 5; ++i) {
        // The middle ear stands highest: for i = 0 to 4 the tops are 30, 24, 18, 24 and 30. Stems
        // fan out from one foot, and each ends inside its ear, which is drawn over it.
        double x = w / 2 + (i - 2) * 8, top = 18 + std::abs(i - 2) * 6;
        c.line({{w / 2, h - 4}, {x, top + 14}}, hex(0x9c7b2a), 4);
        c.ellipse(x, top + 8, 6, 12, fill(hex(0xf2c94c), 3));
    }
}

void tomatoBush(Canvas& c) {
    double w = c.width(), h = c.height();
    c.cloud(w / 2, h * 0.45, w * 0.9, h * 0.7, fill(hex(0x43a047), 3));
    c.circle(w * 0.35, h * 0.5, 5, fill(hex(0xe53935), 2));
    c.circle(w * 0.65, h * 0.38, 5, fill(hex(0xe53935), 2));
    c.line({{w / 2, h * 0.75}, {w / 2, h - 2}}, hex(0x2e7d32), 4);
}

void cornPlant(Canvas& c) {
    double w = c.width(), h = c.height();
    c.line({{w / 2, h - 2}, {w / 2, 8}}, hex(0x558b2f), 6);
    c.leaf(w / 2, h * 0.6, w * 0.5, 10, -150, fill(hex(0x7cb342), 3), false);
    c.leaf(w / 2, h * 0.45, w * 0.5, 10, -30, fill(hex(0x7cb342), 3), false);
    c.ellipse(w / 2 + 6, h * 0.35, 6, 12, fill(hex(0xffd23f), 3));
}

void mapPictures(std::vector<assetgen::Recipe>& out) {
    out.push_back(picture("LEVEL_SCREEN_bg.png", 2048, 768, mapBackground));
    out.push_back(picture("LEVEL_SCREEN_tree1.png", 200, 260, [](Canvas& c) { tree(c, 100, 256, 250, hex(0x4cae4c), true); }));
    out.push_back(picture("LEVEL_SCREEN_tree2.png", 180, 240, [](Canvas& c) { tree(c, 90, 236, 230, hex(0x5cc35a)); }));
    for (int f = 1; f <= 6; ++f)
        out.push_back(picture("LEVEL_SCREEN_FOUNTAIN_" + std::to_string(f) + ".png", 170, 190, [f](Canvas& c) { fountain(c, f - 1); }));
    out.push_back(picture("LEVEL_SCREEN_wood.png", 150, 80, [](Canvas& c) {
        for (int i = 0; i < 3; ++i) {
            double y = 60 - i * 20, x0 = 20 + i * 14, x1 = 130 - i * 14;
            c.rect(x0, y - 12, x1 - x0, 24, 12, fill(hex(0xa0643a), 4));
            c.circle(x1 - 2, y, 11, fill(hex(0xe0b07a), 3));
        }
    }));
    out.push_back(picture("LEVEL_SCREEN_plant.png", 120, 90, [](Canvas& c) {
        c.cloud(60, 50, 110, 70, fill(hex(0x43a047)).shine());
        flower(c, 40, 44, 9, hex(0xff6fa8));
        flower(c, 80, 56, 9, hex(0xffffff));
    }));
    out.push_back(picture("LEVEL_SCREEN_grass.png", 160, 70, grassTuft));
    // Two rows of stones, the top one laid half a stone over with a half stone at each end, so the
    // wall ends in whole rounded stones inside its picture (no stone is cut by the picture's edge).
    out.push_back(picture("LEVEL_SCREEN_wall.png", 320, 80, [](Canvas& c) {
        const Style lower = fill(hex(0xa8a8a8), 4), upper = fill(hex(0xbdbdbd), 4);
        for (int i = 0; i < 8; ++i) c.rect(4 + i * 39, 46, 38, 32, 10, lower);
        c.rect(4, 12, 18, 32, 8, upper);
        for (int i = 0; i < 7; ++i) c.rect(23 + i * 39, 12, 38, 32, 10, upper);
        c.rect(296, 12, 20, 32, 8, upper);
    }));
    out.push_back(picture("LEVEL_SCREEN_sheep_view_water.png", 180, 80, [](Canvas& c) {
        c.polygon({{10, 20}, {170, 20}, {150, 74}, {30, 74}}, fill(hex(0x9c6b3c), 5));
        c.ellipse(90, 24, 78, 10, fill(hex(0x4fc3f7), 4));
        c.line({{50, 40}, {130, 40}}, hex(0x6d4a28), 3);
    }));
    out.push_back(picture("LEVEL_SCREEN_MV_house.png", 260, 250, [](Canvas& c) {
        cottage(c, hex(0xffe0b2), hex(0x7e57c2));
        // A card with a star in the gable: the memory game lives here.
        c.rect(116, 50, 28, 36, 5, fill(hex(0x2e9e4f), 3));
        c.star(130, 68, 10, 4, 5, flat(hex(0xffd23f)));
    }));
    out.push_back(picture("LEVEL_SCREEN_MV_plant.png", 120, 160, [](Canvas& c) { tree(c, 60, 156, 150, hex(0x66bb6a)); }));
    out.push_back(picture("LEVEL_SCREEN_hv_wood.png", 260, 200, corral));
    for (int i = 1; i <= 3; ++i)
        out.push_back(picture("LEVEL_SCREEN_hv_grass" + std::to_string(i) + ".png", 140, 60, grassTuft));
    out.push_back(picture("LEVEL_SCREEN_hen_house.png", 220, 200, henHouse));
    out.push_back(picture("LEVEL_SCREEN_hen_house_net.png", 300, 200, henNet));
    // Wheat field under the eight wheat bunches (653..851, 506..555), centred on (744, 476).
    out.push_back(picture("LEVEL_SCREEN_harvest_sand.png", 330, 240, [](Canvas& c) {
        field(c, {30, 40}, {300, 40}, {320, 200}, {10, 200}, hex(0xc9a04a));
    }));
    out.push_back(picture("LEVEL_SCREEN_harvest_plant.png", 60, 80, wheatBunch));
    // Tomato patch: the 48 plants stand in a slanted block; the picture is centred on (749, 147).
    out.push_back(picture("LEVEL_SCREEN_sand.png", 420, 300, [](Canvas& c) {
        auto p = [](double x, double y) { return Pt{x - 749 + 210, 150 - (y - 147)}; };
        field(c, p(645, 225), p(795, 305), p(940, 215), p(775, 135), kSoil);
    }));
    out.push_back(picture("LEVEL_SCREEN_tomato_plant.png", 34, 44, tomatoBush));
    out.push_back(picture("LEVEL_SCREEN_basket.png", 100, 70, [](Canvas& c) {
        c.polygon({{6, 14}, {94, 14}, {80, 66}, {20, 66}}, fill(hex(0xc98b52), 4));
        for (int i = 1; i < 5; ++i) c.line({{6 + i * 17.6, 16}, {20 + i * 12.0, 64}}, hex(0x8b5a2b), 3);
    }));
    out.push_back(picture("LEVEL_SCREEN_tomato.png", 36, 36, [](Canvas& c) {
        c.circle(18, 20, 14, fill(hex(0xe53935), 3).shine());
        c.star(18, 8, 7, 3, 5, fill(hex(0x43a047), 2));
    }));
    out.push_back(picture("LEVEL_SCREEN_Tractor_sand.png", 500, 240, [](Canvas& c) {
        field(c, {20, 30}, {480, 30}, {490, 220}, {10, 220}, kSoil.lighter(0.1));
    }));
    out.push_back(picture("LEVEL_SCREEN_Tractor_plant.png", 44, 60, cornPlant));
    out.push_back(picture("LEVEL_SCREEN_Tractor_grass1.png", 70, 40, grassTuft));
    out.push_back(picture("LEVEL_SCREEN_Dressup_house.png", 280, 260, [](Canvas& c) {
        cottage(c, hex(0xffc1e3), hex(0xe91e63));
        c.heart(140, 70, 30, fill(hex(0xffffff), 3));
    }));
    out.push_back(picture("LEVEL_SCREEN_dressup_bicycle.png", 170, 110, bicycle));
    out.push_back(picture("level_home.png", 100, 100, [](Canvas& c) {
        c.circle(50, 53, 44, flat(hex(0xb45309)));
        c.circle(50, 50, 44, fill(hex(0xf59e0b), 5));
        c.polygon({{22, 52}, {50, 24}, {78, 52}}, fill(kWhite, 4));
        c.rect(30, 50, 40, 28, 3, fill(kWhite, 4));
        c.rect(44, 60, 12, 18, 2, fill(hex(0xd9453b), 3));
    }));
    for (int f = 1; f <= 9; ++f)
        out.push_back(picture("mapBird0" + std::to_string(f) + ".png", 80, 64, [f](Canvas& c) {
            bird(c, 40, 36, 70, hex(0xff8a65), 0.5 + 0.5 * std::sin((f - 1) / 9.0 * 2 * 3.14159));
        }));
}
}  // namespace

// mapPictures is local to this file, so this line is its one link to the outside; it must follow
// the definition.
ASSETGEN_PROVIDER(mapPictures);
