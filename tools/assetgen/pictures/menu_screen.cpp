// The splash and the main menu: the farm backdrop, the title "Pennyfield" (the default one in four
// pieces that fly together, and one picture per language written in its own script), the play and
// language buttons, clouds, birds, the basket, grass, soil mounds and the plants that grow in the rain.
#include <cmath>

#include "draw/Draw.h"

namespace {
using namespace draw;

// Both title colours are shared by the splash's title in farmBackdrop and by titleWord, so a
// change here recolours the default title and the language titles together.
const Color kTitleFill = hex(0xffd23f);
const Color kTitleInk = hex(0x7a2e12);

// Paints back to front, so a later shape covers an earlier one. Across, things sit at fractions of
// the width or a fixed distance from the right edge, which lets one function serve 1024 and 1112
// wide pictures: the barn's left edge falls at 573 or 623. Down, most positions are plain pixels
// for a height of 768.
void farmBackdrop(Canvas& c, bool withTitle) {
    double w = c.width(), h = c.height();
    c.verticalGradient(0, h * 0.6, hex(0x3fa9f5), hex(0xbfe8ff));
    // The glow ends in its own yellow at zero opacity, so it fades into the sky with no visible
    // rim; the sun's disc then goes on top of it.
    c.radialGlow(w - 120, 90, 130, hex(0xfff6a0, 0.9), hex(0xfff6a0, 0));
    c.circle(w - 120, 90, 52, fill(hex(0xffd23f), 5).shine());
    // Far hills, a red barn on the hill, fields in front (design y 0..360 is image 408..768).
    c.blob({{-80, h}, {-80, 400}, {w * 0.2, 330}, {w * 0.45, 390}, {w * 0.7, 320}, {w + 80, 380}, {w + 80, h}}, fill(hex(0x9ad86f)), 0.4);
    house(c, w * 0.56, 300, 150, 100, hex(0xd9453b), hex(0x8b2b22));
    tree(c, w * 0.12, 420, 150, hex(0x4cae4c), true);
    tree(c, w * 0.84, 400, 130, hex(0x5cc35a));
    c.grassStrip(430, hex(0x6cc24a), 16);
    // Ploughed strip for the soil mounds and plants (bottom middle).
    c.blob({{w * 0.3, h + 20}, {w * 0.33, 690}, {w * 0.5, 670}, {w * 0.67, 690}, {w * 0.7, h + 20}}, fill(hex(0xb07a45)), 0.5);
    const Color petals[] = {hex(0xff6fa8), hex(0xffffff), hex(0xffd23f), hex(0xb57bff)};
    // Fixed steps wrapped by fmod scatter the flowers the same way on every run, with y between
    // 470 and 720.
    for (int i = 0; i < 16; ++i) {
        double x = std::fmod(40 + i * 263.0, w), y = 470 + std::fmod(i * 97.0, 250);
        // Keeps the ploughed strip bare. Flower 2 lands at x = 40 + 526 = 566, y = 470 + 194 =
        // 664, inside the strip at either width, and is skipped.
        if (x > w * 0.3 && x < w * 0.7 && y > 660) continue;
        // Three sizes run against four colours, so a pairing of size and colour comes round again
        // only after 12 flowers.
        flower(c, x, y, 10 + (i % 3) * 2, petals[i % 4]);
    }
    if (withTitle) {
        double size = c.fitText("Pennyfield", w * 0.8, 150, Font::Rounded);
        c.text("Pennyfield", w / 2, 170, size, Font::Rounded, fill(kTitleFill, 7).line(kTitleInk));
    }
}

// The word itself with a chunky outline and a lighter top half.
void titleWord(Canvas& c, const std::string& word, Font font, double cx, double cy, double maxW, double maxSize) {
    // One fitted size serves both copies, or the shadow would not line up with the word. The fit
    // knows nothing of the outline or the shadow's shift, so maxW has to leave them room in the
    // picture.
    double size = c.fitText(word, maxW, maxSize, font);
    // The dark copy goes first, 4 right and 6 down, so that only its lower right edges show behind
    // the word.
    c.text(word, cx + 4, cy + 6, size, font, fill(kTitleInk.darker(0.3), 8).line(kTitleInk.darker(0.3)));
    c.text(word, cx, cy, size, font, fill(kTitleFill, 8).line(kTitleInk));
}

// A ribbon banner across the bottom of a title, with its word.
void ribbon(Canvas& c, double cx, double cy, double w, double h, const std::string& word, Font font) {
    Color red = hex(0xe53935);
    // The tails reach 40 beyond the body on each side, so a ribbon takes w + 80 in all. They also
    // run 10 under the body, which is drawn after them and hides the joins.
    c.polygon({{cx - w / 2 - 40, cy - h * 0.3}, {cx - w / 2 + 10, cy - h * 0.3}, {cx - w / 2 + 10, cy + h * 0.5}, {cx - w / 2 - 40, cy + h * 0.5}, {cx - w / 2 - 20, cy + h * 0.1}},
              fill(red.darker(0.25)));
    c.polygon({{cx + w / 2 + 40, cy - h * 0.3}, {cx + w / 2 - 10, cy - h * 0.3}, {cx + w / 2 - 10, cy + h * 0.5}, {cx + w / 2 + 40, cy + h * 0.5}, {cx + w / 2 + 20, cy + h * 0.1}},
              fill(red.darker(0.25)));
    c.rect(cx - w / 2, cy - h / 2, w, h, 10, fill(red).shine());
    // An empty word leaves the ribbon bare, for a caller that draws its own decoration on it.
    if (!word.empty()) {
        double size = c.fitText(word, w - 30, h * 0.7, font);
        c.text(word, cx, cy, size, font, fill(kWhite, 3));
    }
}

// The strings are pointers to literals, which live as long as the program, so a copied row stays
// valid wherever it is kept.
struct LocalTitle {
    const char* file;
    const char* name;  // "Pennyfield" as the language writes it
    const char* farm;  // the word for "farm"
    Font nameFont, farmFont;
};
// menuPictures makes one picture for each row. The fonts must contain the row's script, which is
// why the Cyrillic row differs from the Latin ones.
const LocalTitle kTitles[] = {
    {"title_Arabic.png", "بينيفيلد", "المزرعة", Font::Arabic, Font::Arabic},
    {"title_German.png", "Pennyfield", "Bauernhof", Font::Rounded, Font::Rounded},
    {"title_English.png", "Pennyfield", "The farm", Font::Rounded, Font::Rounded},
    {"title_Spanish.png", "Pennyfield", "La granja", Font::Rounded, Font::Rounded},
    {"title_French.png", "Pennyfield", "La ferme", Font::Rounded, Font::Rounded},
    {"title_Hindi.png", "पेनीफ़ील्ड", "खेत", Font::Devanagari, Font::Devanagari},
    {"title_Japanese.png", "ペニーフィールド", "のうじょう", Font::CJK, Font::CJK},
    {"title_Korian.png", "페니필드", "농장", Font::CJK, Font::CJK},
    {"title_Dutch.png", "Pennyfield", "De boerderij", Font::Rounded, Font::Rounded},
    {"title_Russian.png", "Пеннифилд", "Ферма", Font::Sans, Font::Sans},
    {"title_Chinise.png", "彭妮菲尔德", "农场", Font::CJK, Font::CJK},
};

void playButton(Canvas& c) {
    // The radius comes from the width alone, so the picture should be square. At 170 it is 77, and
    // the shadow, 5 lower, ends at 167.
    double cx = c.width() / 2.0, cy = c.height() / 2.0, r = cx - 8;
    c.circle(cx, cy + 5, r, flat(hex(0x1b5e20)));
    c.circle(cx, cy, r, fill(hex(0x43a047), 6));
    c.circle(cx, cy, r - 12, stroke(kWhite.withAlpha(0.75), 6));
    // The tip reaches further from the centre than the flat side does, because a triangle's weight
    // lies towards its flat side; this keeps it looking centred.
    c.polygon({{cx - r * 0.3, cy - r * 0.45}, {cx + r * 0.5, cy}, {cx - r * 0.3, cy + r * 0.45}}, fill(kWhite, 6));
    c.ellipse(cx - r * 0.3, cy - r * 0.55, r * 0.4, r * 0.16, flat(kWhite.withAlpha(0.3)));
}

// Languages: a globe with a speech bubble saying "A" and "文".
void languageButton(Canvas& c) {
    // Positions are fixed for a 100×100 picture and do not scale with the canvas.
    double cx = 50, cy = 54, r = 38;
    c.circle(cx, cy, r, fill(hex(0x29b6f6), 5));
    c.blob({{cx - 26, cy - 18}, {cx - 6, cy - 28}, {cx + 4, cy - 10}, {cx - 10, cy + 4}, {cx - 24, cy}}, flat(hex(0x66bb6a)));
    c.blob({{cx + 8, cy + 8}, {cx + 28, cy + 2}, {cx + 24, cy + 24}, {cx + 8, cy + 26}}, flat(hex(0x66bb6a)));
    c.ellipse(cx, cy, r * 0.45, r, stroke(kInk.withAlpha(0.5), 2));
    c.line({{cx - r, cy}, {cx + r, cy}}, kInk.withAlpha(0.5), 2);
    // The rim is stroked again to cover the ends of the meridian and equator, which run right up
    // to it.
    c.circle(cx, cy, r, stroke(kInk, 5));
    c.rect(52, 4, 46, 34, 10, fill(kWhite, 4));
    // The tail starts at 36, just inside the bubble's lower edge at 38, and has no outline, so it
    // covers the border there and opens into the bubble.
    c.polygon({{62, 36}, {58, 48}, {74, 36}}, fill(kWhite, 0));
    c.text("A", 64, 21, 22, Font::Sans, fill(hex(0xe53935), 0));
    c.text("文", 86, 21, 20, Font::CJK, fill(hex(0x1e88e5), 0));
}

void basket(Canvas& c) {
    double w = c.width(), h = c.height();
    const uint32_t fruit[] = {0xe53935, 0xfb8c00, 0xfdd835, 0x7cb342, 0xe53935};
    // Fruit comes before the basket, whose front hides everything below y = 50.
    for (int i = 0; i < 5; ++i) c.circle(30 + i * 22, 48 - (i % 2) * 8, 18, fill(hex(fruit[i]), 3).shine());
    c.polygon({{6, 50}, {w - 6, 50}, {w - 22, h - 6}, {22, h - 6}}, fill(hex(0xc98b52), 5));
    // Each band is 13 lower and 4 shorter at both ends, following the sloping sides. The 10.0
    // keeps the sum a double; an int would be a narrowing error inside the braces.
    for (int i = 1; i < 4; ++i) c.line({{10.0 + i * 4, 50 + i * 13.0}, {w - 10 - i * 4, 50 + i * 13.0}}, hex(0x8b5a2b), 3);
    for (int i = 1; i < 7; ++i) c.line({{6 + i * (w - 12) / 7, 52}, {22 + i * (w - 44) / 7, h - 8}}, hex(0x8b5a2b), 3);
}

void sprout(Canvas& c) {
    double w = c.width(), h = c.height();
    c.inkedLine({{w / 2, h - 2}, {w / 2, h * 0.3}}, hex(0x7cb342), 5, 10);
    c.leaf(w / 2, h * 0.55, w * 0.45, 22, -150, fill(hex(0x7cb342), 4));
    c.leaf(w / 2, h * 0.4, w * 0.45, 22, -30, fill(hex(0x8bc34a), 4));
    c.leaf(w / 2, h * 0.32, w * 0.3, 18, -90, fill(hex(0x9ccc65), 4));
}

void sunflower(Canvas& c) {
    double w = c.width(), h = c.height();
    c.inkedLine({{w / 2, h - 2}, {w / 2, h * 0.35}}, hex(0x689f38), 5, 10);
    c.leaf(w / 2, h * 0.7, w * 0.4, 20, -160, fill(hex(0x7cb342), 4));
    c.leaf(w / 2, h * 0.6, w * 0.4, 20, -20, fill(hex(0x7cb342), 4));
    // Twelve petals at 30 degree steps close the circle. The disc must follow them, as it covers
    // their inner ends and the top of the stem.
    for (int i = 0; i < 12; ++i) c.leaf(w / 2, h * 0.27, w * 0.36, 14, i * 30, fill(hex(0xffd23f), 3), false);
    c.circle(w / 2, h * 0.27, w * 0.16, fill(hex(0x8b5a2b), 3));
}

// The recipes in out outlive this function, so the lambdas capture loop values by copy, never by
// reference.
void menuPictures(std::vector<assetgen::Recipe>& out) {
    out.push_back(picture("Default~ipad.png", 1024, 768, [](Canvas& c) {
        farmBackdrop(c, true);
        woolBody(c, 700, 610, 200, 140, hex(0xfdfbf5));
        c.circle(600, 600, 44, fill(hex(0xf6dcc3), 5));
        c.circle(588, 592, 6, flat(kInk));
        c.curve({{578, 614}, {590, 622}, {602, 614}}, kInk, 3);
        for (double x : {660.0, 740.0}) c.rect(x, 660, 16, 46, 8, fill(hex(0xe9c7a6), 3));
        girl(c, 330, 740, 330);
    }));
    out.push_back(picture("mainscreen_bg.png", 1024, 768, [](Canvas& c) { farmBackdrop(c, false); }));
    out.push_back(picture("mainscreen_bg_iphone.png", 1112, 768, [](Canvas& c) { farmBackdrop(c, false); }));
    // Default title in four pieces: the word, a sheep peeking over it, a ribbon under it, a butterfly.
    out.push_back(picture("mainscreen_title1.png", 600, 170, [](Canvas& c) { titleWord(c, "Pennyfield", Font::Rounded, 300, 80, 580, 150); }));
    out.push_back(picture("mainscreen_title2.png", 120, 100, [](Canvas& c) {
        woolBody(c, 60, 46, 100, 74, hex(0xfdfbf5));
        c.circle(60, 58, 26, fill(hex(0xf6dcc3), 4));
        c.circle(51, 54, 4, flat(kInk));
        c.circle(69, 54, 4, flat(kInk));
        c.curve({{52, 68}, {60, 73}, {68, 68}}, kInk, 3);
    }));
    // The ribbon of the default title speaks no language: a row of flowers and hearts on it.
    out.push_back(picture("mainscreen_title3.png", 420, 80, [](Canvas& c) {
        // With its tails this ribbon spans 10 to 410 of the 420 wide picture.
        ribbon(c, 210, 40, 320, 56, "", Font::Rounded);
        for (int i = 0; i < 5; ++i) {
            // Centres fall at 94, 152, 210, 268 and 326: hearts at the odd places, flowers at the
            // others, the middle one yellow.
            double x = 210 + (i - 2) * 58;
            if (i % 2) c.heart(x, 38, 15, fill(kWhite, 3));
            else flower(c, x, 40, 17, hex(i == 2 ? 0xffd23f : 0xffffff), hex(0xff8f00));
        }
    }));
    out.push_back(picture("mainscreen_title4.png", 90, 80, [](Canvas& c) {
        c.ellipse(28, 30, 24, 20, fill(hex(0xff6fa8), 4));
        c.ellipse(62, 30, 24, 20, fill(hex(0xff6fa8), 4));
        c.ellipse(32, 56, 16, 14, fill(hex(0xb57bff), 4));
        c.ellipse(58, 56, 16, 14, fill(hex(0xb57bff), 4));
        // Drawn after the wings, which overlap between x = 38 and 52, to cover the seam.
        c.ellipse(45, 42, 6, 24, fill(kInk, 0));
        c.curve({{42, 20}, {36, 6}}, kInk, 3);
        c.curve({{48, 20}, {54, 6}}, kInk, 3);
    }));
    out.push_back(picture("mainscreen_cloud1.png", 700, 260, [](Canvas& c) { c.cloud(350, 135, 660, 200, fill(kWhite, 5).shine()); }));
    // Front cloud: puffs at the two lower corners only, framing the word.
    out.push_back(picture("mainscreen_cloud2.png", 720, 260, [](Canvas& c) {
        // The puffs take about 10 to 210 and 510 to 710, leaving the middle clear.
        c.cloud(110, 200, 200, 90, fill(kWhite, 5));
        c.cloud(610, 200, 200, 90, fill(kWhite, 5));
    }));
    for (auto& t : kTitles)
        out.push_back(picture(t.file, 600, 220, [t](Canvas& c) {
            titleWord(c, t.name, t.nameFont, 300, 78, 570, 130);
            ribbon(c, 300, 178, 300, 54, t.farm, t.farmFont);
        }));
    out.push_back(picture("mainscreen_play.png", 170, 170, playButton));
    out.push_back(picture("mainscreen_multi.png", 100, 100, languageButton));
    for (int i = 1; i <= 3; ++i)
        out.push_back(picture("mainScr_bird_" + std::to_string(i) + ".png", 90, 70,
                              [i](Canvas& c) { bird(c, 45, 40, 80, hex(0x4fc3f7), (i - 1) / 2.0); }));
    out.push_back(picture("mainscreen_basket.png", 150, 110, basket));
    out.push_back(picture("mainscreen_grass.png", 200, 90, grassTuft));
    out.push_back(picture("mainscreen_sand.png", 110, 50, [](Canvas& c) {
        c.blob({{4, 46}, {20, 16}, {55, 6}, {90, 16}, {106, 46}}, fill(hex(0x9c6b3c), 4), 0.6);
        for (int i = 0; i < 5; ++i) c.circle(25 + i * 15, 30 + (i % 2) * 6, 3, flat(hex(0x6d4a28)));
    }));
    out.push_back(picture("mainscreen_plant1.png", 90, 110, sprout));
    // Same width as the sprout and a stem that also ends at the bottom centre, so the two line up
    // when placed by that point.
    out.push_back(picture("mainscreen_plant2.png", 90, 140, sunflower));
}
}  // namespace

ASSETGEN_PROVIDER(menuPictures);
