// The particle effects (docs/particle-format.md): sparkle bursts for rewards, rain on the title,
// glitter on the map, foam, spray, water, hair, wool, straw, exhaust smoke and feathers.
// Each effect starts from a quiet one-second puff and sets what makes it itself.
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "Recipe.h"

namespace {

// Keys written as <integer>; every other number is a <real>.
const char* const kIntegerKeys[] = {"maxParticles", "emitterType", "blendFuncSource", "blendFuncDestination",
                                    "positionType"};

using Params = std::vector<std::pair<std::string, double>>;

// Every number key of the format, in the order the file lists them.
const Params kBase = {
    {"maxParticles", 50}, {"duration", 0.5}, {"emissionRate", 100},
    {"particleLifespan", 1}, {"particleLifespanVariance", 0},
    {"angle", 90}, {"angleVariance", 0}, {"speed", 100}, {"speedVariance", 0},
    {"gravityx", 0}, {"gravityy", 0},
    {"radialAcceleration", 0}, {"radialAccelVariance", 0},
    {"tangentialAcceleration", 0}, {"tangentialAccelVariance", 0},
    {"startParticleSize", 20}, {"startParticleSizeVariance", 0},
    {"finishParticleSize", -1}, {"finishParticleSizeVariance", 0},
    {"rotationStart", 0}, {"rotationStartVariance", 0}, {"rotationEnd", 0}, {"rotationEndVariance", 0},
    {"startColorRed", 1}, {"startColorGreen", 1}, {"startColorBlue", 1}, {"startColorAlpha", 1},
    {"startColorVarianceRed", 0}, {"startColorVarianceGreen", 0}, {"startColorVarianceBlue", 0},
    {"startColorVarianceAlpha", 0},
    {"finishColorRed", 1}, {"finishColorGreen", 1}, {"finishColorBlue", 1}, {"finishColorAlpha", 0},
    {"finishColorVarianceRed", 0}, {"finishColorVarianceGreen", 0}, {"finishColorVarianceBlue", 0},
    {"finishColorVarianceAlpha", 0},
    {"sourcePositionx", 0}, {"sourcePositiony", 0},
    {"sourcePositionVariancex", 0}, {"sourcePositionVariancey", 0},
    {"emitterType", 0}, {"maxRadius", 0}, {"maxRadiusVariance", 0}, {"minRadius", 0},
    {"rotatePerSecond", 0}, {"rotatePerSecondVariance", 0},
    {"blendFuncSource", 770}, {"blendFuncDestination", 771},
    {"positionType", 0},
};

// One particle file to write: its name, the image it draws with, and just the numbers that differ
// from kBase. A key left out keeps its base value, so SkyParticle.plist, which sets no gravity, is
// written with 0 for gravityx and gravityy. The two pointers are not copies, so they must point to
// text that outlives the list, as the string literals below do.
struct Effect {
    const char* file;
    const char* texture;
    // An ordered list, not a map, so a key may appear twice and the last one wins in plistText().
    // Keys must be spelled exactly as in kBase: an unknown one fails the whole effect, not just
    // that number.
    Params params;  // overrides of kBase
};

// Glowing effects add their light (SRC_ALPHA, ONE); the others blend normally.
const Params kAdditive = {{"blendFuncSource", 770}, {"blendFuncDestination", 1}};

// Joins two override lists, `a` first. The order matters because plistText() applies them from
// front to back, so a value in `b` beats the same key in `a`. An effect made with kAdditive gets
// blendFuncDestination 1 in place of the base's 771, and could still set another value in its own
// list. `a` is taken by value, so kAdditive itself stays unchanged for the next effect.
Params with(Params a, const Params& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const std::vector<Effect>& effects() {
    static const std::vector<Effect> list = {
        // The small reward burst where the child just did something right.
        {"eventPartical1.plist", "particle_star.png",
         with(kAdditive, {{"maxParticles", 60}, {"duration", 0.3}, {"emissionRate", 200},
                          {"particleLifespan", 0.8}, {"particleLifespanVariance", 0.3},
                          {"angle", 90}, {"angleVariance", 180}, {"speed", 180}, {"speedVariance", 60},
                          {"gravityy", -150}, {"startParticleSize", 40}, {"startParticleSizeVariance", 15},
                          {"finishParticleSize", 10}, {"rotationEnd", 180}, {"rotationEndVariance", 90},
                          {"startColorBlue", 0.6}, {"startColorVarianceRed", 0}, {"startColorVarianceGreen", 0.2},
                          {"startColorVarianceBlue", 0.4}, {"finishColorGreen", 0.8}, {"finishColorBlue", 0.2}})},
        // The big end-of-phase celebration in the middle of the screen: a fountain of confetti.
        // It rises at most about 210 points above where it bursts (speed 490 against gravity 570),
        // so from the middle of the screen it stays under the celebration's title and the buttons
        // of the top row, and spreads wide instead.
        {"PhaseCompleteParticle.plist", "particle_confetti.png",
         {{"maxParticles", 400}, {"duration", 0.7}, {"emissionRate", 600},
          {"particleLifespan", 2.2}, {"particleLifespanVariance", 0.5},
          {"angle", 90}, {"angleVariance", 60}, {"speed", 370}, {"speedVariance", 120},
          {"gravityy", -570}, {"sourcePositionVariancex", 220}, {"sourcePositionVariancey", 20},
          {"startParticleSize", 40}, {"startParticleSizeVariance", 15}, {"finishParticleSize", 30},
          {"rotationStartVariance", 180}, {"rotationEnd", 720}, {"rotationEndVariance", 360},
          {"startColorRed", 0.6}, {"startColorGreen", 0.6}, {"startColorBlue", 0.6},
          {"startColorVarianceRed", 0.4}, {"startColorVarianceGreen", 0.4}, {"startColorVarianceBlue", 0.4},
          {"finishColorRed", 0.6}, {"finishColorGreen", 0.6}, {"finishColorBlue", 0.6}, {"finishColorAlpha", 0.2},
          {"finishColorVarianceRed", 0.4}, {"finishColorVarianceGreen", 0.4}, {"finishColorVarianceBlue", 0.4}}},
        // A matched pair of cards: a ring of coloured stars round each card.
        {"ToolCompleteParticle.plist", "particle_star.png",
         with(kAdditive, {{"maxParticles", 120}, {"duration", 0.4}, {"emissionRate", 300},
                          {"particleLifespan", 0.9}, {"particleLifespanVariance", 0.2},
                          {"angleVariance", 180}, {"speed", 170}, {"speedVariance", 50}, {"gravityy", -100},
                          {"startParticleSize", 45}, {"startParticleSizeVariance", 15}, {"finishParticleSize", 10},
                          {"rotationEnd", 360}, {"rotationEndVariance", 180},
                          {"startColorRed", 0.8}, {"startColorGreen", 0.8}, {"startColorBlue", 0.5},
                          {"startColorVarianceRed", 0.2}, {"startColorVarianceGreen", 0.2},
                          {"startColorVarianceBlue", 0.5}})},
        // Rain over the title screen, falling from a wide line near the top.
        {"Rain_Particale.plist", "particle_drop.png",
         {{"maxParticles", 300}, {"duration", -1}, {"emissionRate", 130},
          {"particleLifespan", 1.8}, {"particleLifespanVariance", 0.3},
          {"angle", 265}, {"angleVariance", 3}, {"speed", 480}, {"speedVariance", 60}, {"gravityy", -120},
          {"sourcePositionVariancex", 560}, {"sourcePositionVariancey", 10},
          {"startParticleSize", 26}, {"startParticleSizeVariance", 6},
          {"startColorRed", 0.7}, {"startColorGreen", 0.85}, {"startColorAlpha", 0.8},
          {"finishColorRed", 0.7}, {"finishColorGreen", 0.85}, {"finishColorAlpha", 0.5}}},
        // Twinkles drifting down from the top of the sky, for as long as the screen shows.
        {"SkyParticle.plist", "particle_star.png",
         with(kAdditive, {{"maxParticles", 80}, {"duration", -1}, {"emissionRate", 22},
                          {"particleLifespan", 3}, {"particleLifespanVariance", 1},
                          {"angle", 270}, {"angleVariance", 30}, {"speed", 30}, {"speedVariance", 15},
                          {"sourcePositionVariancex", 520}, {"sourcePositionVariancey", 120},
                          {"startParticleSize", 22}, {"startParticleSizeVariance", 10}, {"finishParticleSize", 6},
                          {"rotationEnd", 180}, {"rotationEndVariance", 180},
                          {"startColorBlue", 0.8}, {"startColorAlpha", 0.9}, {"startColorVarianceAlpha", 0.1},
                          {"finishColorBlue", 0.5}})},
        // The glitter that marks each station on the farm map; it scrolls with the map.
        {"sparklesBackgroundAlways (2).plist", "particle_star.png",
         with(kAdditive, {{"maxParticles", 30}, {"duration", -1}, {"emissionRate", 12},
                          {"particleLifespan", 1.5}, {"particleLifespanVariance", 0.5},
                          {"angleVariance", 180}, {"speed", 20}, {"speedVariance", 10},
                          {"sourcePositionVariancex", 60}, {"sourcePositionVariancey", 60},
                          {"startParticleSize", 20}, {"startParticleSizeVariance", 8}, {"finishParticleSize", 4},
                          {"rotationEnd", 180}, {"rotationEndVariance", 90},
                          {"startColorBlue", 0.5}, {"startColorVarianceBlue", 0.3}, {"finishColorBlue", 0.3},
                          {"positionType", 2}})},
        // A station was tapped: a burst of stars that stays on during the transition.
        {"star_particle.plist", "particle_star.png",
         with(kAdditive, {{"maxParticles", 150}, {"duration", 0.6}, {"emissionRate", 260},
                          {"particleLifespan", 1.3}, {"particleLifespanVariance", 0.4},
                          {"angleVariance", 180}, {"speed", 200}, {"speedVariance", 60},
                          {"radialAcceleration", -60},
                          {"startParticleSize", 40}, {"startParticleSizeVariance", 10}, {"finishParticleSize", 10},
                          {"rotationEnd", 360}, {"rotationEndVariance", 180},
                          {"startColorBlue", 0.3}, {"finishColorGreen", 0.7}, {"finishColorBlue", 0.1}})},
        // Foam where the sponge rubs: a few bubbles that swell and fade (one per touch move).
        {"SOAP_PARTICLE.plist", "particle_bubble.png",
         {{"maxParticles", 15}, {"duration", 0.2}, {"emissionRate", 60},
          {"particleLifespan", 0.8}, {"particleLifespanVariance", 0.3},
          {"angleVariance", 180}, {"speed", 30}, {"speedVariance", 15}, {"gravityy", -20},
          {"sourcePositionVariancex", 15}, {"sourcePositionVariancey", 15},
          {"startParticleSize", 20}, {"startParticleSizeVariance", 8},
          {"finishParticleSize", 36}, {"finishParticleSizeVariance", 10},
          {"startColorAlpha", 0.9}, {"finishColorAlpha", 0}}},
        // The shower's spray, aimed down and to the right onto the horse.
        {"WaterShowerParticle.plist", "particle_drop.png",
         {{"maxParticles", 300}, {"duration", -1}, {"emissionRate", 260},
          {"particleLifespan", 0.6}, {"particleLifespanVariance", 0.15},
          {"angle", 315}, {"angleVariance", 12}, {"speed", 300}, {"speedVariance", 50}, {"gravityy", -400},
          {"sourcePositionVariancex", 10}, {"sourcePositionVariancey", 10},
          {"startParticleSize", 14}, {"startParticleSizeVariance", 5}, {"finishParticleSize", 8},
          {"startColorRed", 0.75}, {"startColorGreen", 0.9}, {"startColorAlpha", 0.85},
          {"finishColorRed", 0.75}, {"finishColorGreen", 0.9}, {"finishColorAlpha", 0.2}}},
        // Water falling from the watering can's rose, a little forward, onto the soil under the
        // can's spout (about 40 points on and 115 down), on tablets and on phones.
        {"Pumping.plist", "particle_drop.png",
         {{"maxParticles", 150}, {"duration", -1}, {"emissionRate", 120},
          {"particleLifespan", 0.6}, {"particleLifespanVariance", 0.15},
          {"angle", 300}, {"angleVariance", 10}, {"speed", 120}, {"speedVariance", 30}, {"gravityy", -300},
          {"sourcePositionVariancex", 8}, {"sourcePositionVariancey", 4},
          {"startParticleSize", 16}, {"startParticleSizeVariance", 5}, {"finishParticleSize", 10},
          {"startColorRed", 0.6}, {"startColorGreen", 0.8}, {"startColorAlpha", 0.9},
          {"finishColorRed", 0.6}, {"finishColorGreen", 0.8}, {"finishColorAlpha", 0.3}}},
        {"Pumping_iphone.plist", "particle_drop.png",
         {{"maxParticles", 120}, {"duration", -1}, {"emissionRate", 100},
          {"particleLifespan", 0.5}, {"particleLifespanVariance", 0.12},
          {"angle", 300}, {"angleVariance", 10}, {"speed", 90}, {"speedVariance", 25}, {"gravityy", -240},
          {"sourcePositionVariancex", 6}, {"sourcePositionVariancey", 3},
          {"startParticleSize", 10}, {"startParticleSizeVariance", 3}, {"finishParticleSize", 6},
          {"startColorRed", 0.6}, {"startColorGreen", 0.8}, {"startColorAlpha", 0.9},
          {"finishColorRed", 0.6}, {"finishColorGreen", 0.8}, {"finishColorAlpha", 0.3}}},
        // Loose hairs falling from the comb (one small burst per touch move).
        {"HairParticle.plist", "particle_confetti.png",
         {{"maxParticles", 8}, {"duration", 0.1}, {"emissionRate", 80},
          {"particleLifespan", 1.0}, {"particleLifespanVariance", 0.3},
          {"angle", 270}, {"angleVariance", 60}, {"speed", 60}, {"speedVariance", 30}, {"gravityy", -200},
          {"startParticleSize", 16}, {"startParticleSizeVariance", 6}, {"finishParticleSize", 12},
          {"rotationStartVariance", 180}, {"rotationEnd", 180}, {"rotationEndVariance", 180},
          {"startColorRed", 0.55}, {"startColorGreen", 0.35}, {"startColorBlue", 0.2},
          {"finishColorRed", 0.55}, {"finishColorGreen", 0.35}, {"finishColorBlue", 0.2}}},
        // Tufts of wool flying off under the shaver.
        {"food_particle_left1.plist", "particle_smoke.png",
         {{"maxParticles", 10}, {"duration", 0.1}, {"emissionRate", 100},
          {"particleLifespan", 0.8}, {"particleLifespanVariance", 0.2},
          {"angle", 270}, {"angleVariance", 90}, {"speed", 80}, {"speedVariance", 40}, {"gravityy", -250},
          {"startParticleSize", 30}, {"startParticleSizeVariance", 10}, {"finishParticleSize", 20},
          {"rotationStartVariance", 180}, {"rotationEndVariance", 180},
          {"startColorRed", 1}, {"startColorGreen", 0.98}, {"startColorBlue", 0.9},
          {"finishColorRed", 1}, {"finishColorGreen", 0.98}, {"finishColorBlue", 0.9}, {"finishColorAlpha", 0.3}}},
        // Straw jumping off a stalk the scythe cuts.
        {"Harvest_Crop_Partical.plist", "particle_confetti.png",
         {{"maxParticles", 20}, {"duration", 0.15}, {"emissionRate", 130},
          {"particleLifespan", 1.0}, {"particleLifespanVariance", 0.3},
          {"angle", 90}, {"angleVariance", 80}, {"speed", 150}, {"speedVariance", 60}, {"gravityy", -400},
          {"startParticleSize", 18}, {"startParticleSizeVariance", 6}, {"finishParticleSize", 12},
          {"rotationStartVariance", 180}, {"rotationEnd", 360}, {"rotationEndVariance", 180},
          {"startColorRed", 0.92}, {"startColorGreen", 0.76}, {"startColorBlue", 0.3},
          {"startColorVarianceGreen", 0.08}, {"startColorVarianceBlue", 0.1},
          {"finishColorRed", 0.85}, {"finishColorGreen", 0.65}, {"finishColorBlue", 0.25}}},
        // The tractor's exhaust: grey puffs that rise, swell and trail behind it.
        {"TractorParticle.plist", "particle_smoke.png",
         {{"maxParticles", 50}, {"duration", -1}, {"emissionRate", 25},
          {"particleLifespan", 1.2}, {"particleLifespanVariance", 0.3},
          {"angle", 150}, {"angleVariance", 15}, {"speed", 60}, {"speedVariance", 20},
          {"gravityx", -40}, {"gravityy", 30},
          {"startParticleSize", 25}, {"startParticleSizeVariance", 8},
          {"finishParticleSize", 60}, {"finishParticleSizeVariance", 10},
          {"rotationStartVariance", 180}, {"rotationEndVariance", 180},
          {"startColorRed", 0.45}, {"startColorGreen", 0.45}, {"startColorBlue", 0.45}, {"startColorAlpha", 0.6},
          {"finishColorRed", 0.7}, {"finishColorGreen", 0.7}, {"finishColorBlue", 0.7}, {"finishColorAlpha", 0}}},
        // A tapped bird loses a few feathers.
        {"bird_hit.plist", "particle_confetti.png",
         {{"maxParticles", 25}, {"duration", 0.2}, {"emissionRate", 125},
          {"particleLifespan", 0.9}, {"particleLifespanVariance", 0.3},
          {"angleVariance", 180}, {"speed", 110}, {"speedVariance", 40}, {"gravityy", -120},
          {"startParticleSize", 20}, {"startParticleSizeVariance", 6}, {"finishParticleSize", 14},
          {"rotationStartVariance", 180}, {"rotationEnd", 360}, {"rotationEndVariance", 360},
          {"startColorRed", 0.9}, {"startColorGreen", 0.9}, {"startColorBlue", 0.9},
          {"startColorVarianceRed", 0.1}, {"startColorVarianceGreen", 0.1}, {"startColorVarianceBlue", 0.1},
          {"finishColorRed", 0.8}, {"finishColorGreen", 0.8}, {"finishColorBlue", 0.8}}},
    };
    return list;
}

std::string number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// Decides which tag plistText() writes. A key that is not listed counts as real even when its
// value is whole: angle 90 is written as <real>90</real>, but maxParticles 50 as
// <integer>50</integer>. A new whole-number key therefore has to go into kIntegerKeys as well as
// kBase.
bool isIntegerKey(const std::string& key) {
    for (const char* k : kIntegerKeys)
        if (key == k) return true;
    return false;
}

// Lays the effect's overrides over the base values, then writes one entry for each key of kBase
// and the texture name last. The result is either a complete plist or, after an unknown key, an
// empty string. particleRecipes() takes the empty string as the sign of failure, which works
// because a good result holds at least the header.
std::string plistText(const Effect& e) {
    // A fresh copy for each effect, so the overrides of one do not reach the next. The map serves
    // for lookup only: it sorts its keys by name, so the order of the file has to come from kBase
    // further down.
    std::map<std::string, double> values(kBase.begin(), kBase.end());
    for (auto& [k, v] : e.params) {
        // The check has to come before the assignment. Assigning through values[k] would quietly
        // add a misspelt key, and the loop over kBase would then leave it out of the file, so the
        // effect would keep the base value with no sign of the mistake.
        if (!values.count(k)) {
            std::fprintf(stderr, "assetgen: %s: unknown particle key %s\n", e.file, k.c_str());
            return {};
        }
        // A later entry replaces an earlier one. For eventPartical1.plist, blendFuncDestination
        // goes from 771 to 1 and startColorBlue from 1 to 0.6, while startColorRed is not
        // overridden and stays 1.
        values[k] = v;
    }
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n<dict>\n";
    // Walking kBase instead of the map keeps the format's order and writes the keys an effect
    // leaves alone too. The number stored in kBase is passed over here, since the map already
    // holds it or its override. Integer keys lose any fraction in the cast to long, so their
    // values should be whole: 770.0 is written as 770.
    for (auto& [key, unused] : kBase) {
        double v = values[key];
        if (isIntegerKey(key))
            xml += "\t<key>" + key + "</key>\n\t<integer>" + std::to_string(long(v)) + "</integer>\n";
        else
            xml += "\t<key>" + key + "</key>\n\t<real>" + number(v) + "</real>\n";
    }
    // The texture is written separately because kBase can hold only numbers. Its name goes in as
    // it stands, so it must not contain characters that XML reserves, such as & or <.
    xml += "\t<key>textureFileName</key>\n\t<string>" + std::string(e.texture) + "</string>\n";
    xml += "</dict>\n</plist>\n";
    return xml;
}

// Builds the whole text of each file up front and uses it twice, as the recipe's key and as the
// content to write. A change to an override, a base value or the texture name that alters the file
// therefore alters the key as well. An override equal to its base value changes neither, such as
// the startColorVarianceRed of 0 in eventPartical1.plist.
void particleRecipes(std::vector<assetgen::Recipe>& out) {
    for (const Effect& e : effects()) {
        std::string text = plistText(e);
        // The recipe is added even when the text is empty, so a bad effect fails when its recipe
        // runs instead of silently dropping out of the list. The lambda keeps its own copy of the
        // text, because the local ends with this turn of the loop. For the file name a copied
        // pointer is enough, as it points to a string literal.
        out.push_back({e.file, text, [text, file = e.file](const std::string& path) {
                           if (text.empty()) return false;  // an unknown key was reported above
                           // Binary mode keeps each "\n" as one byte on every platform, so the
                           // file matches the text exactly.
                           std::ofstream f(path, std::ios::binary);
                           f << text;
                           // The stream buffers its output, so a write error such as a full disk
                           // may show up only when close() flushes it. That is why the state is
                           // tested after closing and not straight after the write. A file that
                           // could not be opened is caught by the same test, since the failed
                           // state stays set through the write and the close.
                           f.close();
                           if (!f) std::fprintf(stderr, "assetgen: cannot write %s\n", file);
                           return bool(f);
                       }});
    }
}

}  // namespace

ASSETGEN_PROVIDER(particleRecipes);
