// The driver end to end: a small script against a test scene gives the expected trace, dump and
// screenshot; bad script lines and options exit 2 naming the line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Image.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "platform/common/Runner.h"
#include "platform/sdl/SdlDevices.h"
#include "support/test_data.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

// A test screen: a red square button that plays a sound when tapped, a caption, a skeleton and
// sparkles.
struct ButtonLayer : Layer {
    // The trace's scene event and the dump's "class" key are both expected to give this name, so
    // renaming it means changing those expectations too.
    std::string className() const override { return "ButtonLayer"; }
};

// Builds its one scene in code when the surface arrives. The dump checks read the scene by child
// position, so the order of the addChild calls below is part of what is tested.
class TestApp : public host::App {
public:
    int surfaces = 0, backgrounds = 0;
    void surfaceCreated(int, int) override {
        // The increment comes after the test: the first call sees 0 and builds the scene, later
        // calls see 1 or more and return. A second surface therefore never starts a second scene,
        // and the trace must hold exactly one.
        if (surfaces++) return;
        auto* scene = Scene::create();
        auto* layer = makeAutoreleased<ButtonLayer>();
        scene->addChild(layer);
        // Blue covers the whole screen as child 0 of the layer, which makes the menu child 1,
        // where the dump check looks for it.
        layer->addChild(ColorLayer::create({0, 0, 255, 255}));
        auto* face = Sprite::create();
        // The sprite has no picture, so this rectangle alone gives the button its 100 by 100 size.
        face->setTextureRect({0, 0, 100, 100});
        // The sound is the visible proof of a tap: the test counts the trace's "play" events to
        // learn how often this ran.
        auto* item = MenuItemSprite::create(face, nullptr, [](Ref*) { AudioEngine::instance().playEffect("pop.mp3"); });
        item->setTag(7);
        auto* menu = Menu::create({item});
        // With the menu at the origin, the item's own position is also its position on the screen,
        // so the script can tap at 200 200.
        menu->setPosition(0, 0);
        item->setPosition(200, 200);
        layer->addChild(menu);
        // Covers the same square as the button, x and y from 150 to 250, and is added after the
        // menu, so the screenshot has a known colour there. The tap must still reach the button
        // underneath.
        auto* red = ColorLayer::create({255, 0, 0, 255}, 100, 100);
        red->setPosition(150, 150);
        layer->addChild(red);
        useTestData("skeleton");
        useTestData("particles");
        layer->addChild(Label::createWithTTF("Hello", "Arial", 20));
        // An empty label checks that the dump keeps the "text" key with an empty value and does
        // not drop it.
        layer->addChild(Label::createWithTTF("", "Arial", 20));
        auto* rig = SkeletonAnimation::createWithFile("rig.json", "rig.atlas");
        rig->setAnimation(0, "spin", true);
        // A second animation runs on track 1 so that the test can tell that the dump's "anim"
        // names track 0, "spin", and not the latest one set.
        rig->setAnimation(1, "blink", true);
        layer->addChild(rig);
        layer->addChild(ParticleSystem::create("burst.plist"));
        Director::instance().runWithScene(scene);
    }
    void enterBackground() override { ++backgrounds; }
    void enterForeground() override {}
    // Refuses each name and puts it in the error. The script played against this app has no host
    // line.
    bool hostCallback(const std::string& name, const std::string&, std::string* error) override {
        *error = "unknown callback " + name;
        return false;
    }
    // Comes back under "globals" in the dump, where the test looks for 42.
    nlohmann::json globals() const override { return {{"answer", 42}}; }
};

// Reads one JSON value per line. A malformed line throws and so fails the test; a file that cannot
// be opened gives an empty list, which the callers' counts then catch.
std::vector<nlohmann::json> readLines(const fs::path& p) {
    std::ifstream in(p);
    std::vector<nlohmann::json> out;
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
}

class DriverTest : public ::testing::Test {
protected:
    // The process id keeps test processes that run at the same time out of each other's files.
    // Tests within one process use the same path in turn, each creating and removing it.
    fs::path dir = fs::temp_directory_path() / ("pf-driver-" + std::to_string(::getpid()));
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }
};

TEST_F(DriverTest, ScriptGivesTraceDumpAndScreenshot) {
    host::Options o;
    o.headless = true;
    o.writable = (dir / "w").string();
    o.assets = (dir / "assets").string();
    // Lent because the script takes a screenshot, which needs a drawing context even in a headless
    // run.
    o.devices = host::sdlDevices();
    o.trace = (dir / "trace.jsonl").string();
    auto app = std::make_unique<TestApp>();
    // Declared outside the block so that it outlives the session, which is destroyed at the
    // closing brace, before the trace file is read back.
    int rc;
    {
        host::Session s(o, std::move(app), dir.string());
        ASSERT_TRUE(s.ok());
        s.launch();
        auto script = host::parseScript(
            "# tap the button, look, reseed, leave\n"
            "wait 0.5\n"
            "tap 200 200\n"
            "background\n"
            "screenshot " + (dir / "shot.png").string() + "\n"
            "dump " + (dir / "dump.json").string() + "\n"
            "seed 9\n"
            "quit\n"
            "tap 200 200   # never reached\n");
        ASSERT_TRUE(script.isValid()) << script.error;
        std::string error;
        rc = s.play(script, error);
        // The seed line restarted the game's random source where it stood, as --seed does at launch.
        engine::Random fresh(9);
        // Holds only if nothing draws a random number after the seed line, which is why that line
        // stands directly before quit. A wait between the two could let the scene use up numbers.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(engine::globalRandom().next(), fresh.next());
    }
    EXPECT_EQ(rc, 0);
    auto lines = readLines(dir / "trace.jsonl");
    int scenes = 0, plays = 0;
    for (auto& l : lines) {
        ASSERT_TRUE(l.contains("t") && l.contains("ev")) << l;
        if (l["ev"] == "scene") {
            ++scenes;
            EXPECT_EQ(l["class"], "ButtonLayer");
            // The scene was started directly with runWithScene, so no transition is reported.
            EXPECT_EQ(l["transition"], "none");
        }
    }
    EXPECT_EQ(scenes, 1);
    for (auto& l : lines)
        if (l["ev"] == "sound" && l["op"] == "play") {
            ++plays;
            EXPECT_EQ(l["file"], "pop.mp3");
            EXPECT_EQ(l["loop"], false);
            // The wait of 0.5 seconds is 30 frames at 60 a second, and 0.533 is two frames later.
            // The tolerance of 0.02 allows a shift of one frame, about 0.017.
            EXPECT_NEAR(l["t"].get<double>(), 0.533, 0.02);
        }
    EXPECT_EQ(plays, 1);  // the line after quit never ran

    std::ifstream in(dir / "dump.json");
    auto dump = nlohmann::json::parse(in);
    EXPECT_EQ(dump["globals"]["answer"], 42);
    auto& layer = dump["scene"]["children"][0];
    EXPECT_EQ(layer["class"], "ButtonLayer");
    auto& menu = layer["children"][1];
    EXPECT_EQ(menu["type"], "Menu");
    auto& item = menu["children"][0];
    EXPECT_EQ(item["type"], "MenuItem");
    EXPECT_EQ(item["tag"], 7);
    EXPECT_EQ(item["enabled"], true);
    // The box is left, bottom, width, height. The item is centred on (200, 200) and is 100 wide
    // and high, so it starts at 200 - 50 = 150 both ways.
    EXPECT_EQ(item["box"], nlohmann::json({150.0, 150.0, 100.0, 100.0}));
    // What each kind of node shows: a label's text (also when empty), a skeleton's file and the
    // animation on track 0, a particle system's file; no key that does not apply.
    std::vector<nlohmann::json> labels, rigs, sparkles;
    // Sorted by type, so these checks do not depend on where the nodes stand among the children.
    // Only the two labels rely on their order, "Hello" being added first.
    for (auto& c : layer["children"]) {
        if (c["type"] == "Label") labels.push_back(c);
        if (c["type"] == "Skeleton") rigs.push_back(c);
        if (c["type"] == "ParticleSystem") sparkles.push_back(c);
    }
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[0]["text"], "Hello");
    EXPECT_EQ(labels[1]["text"], "");
    EXPECT_FALSE(labels[0].contains("file") || labels[0].contains("image"));
    ASSERT_EQ(rigs.size(), 1u);
    EXPECT_EQ(rigs[0]["file"], "rig.json");
    EXPECT_EQ(rigs[0]["anim"], "spin");
    EXPECT_FALSE(rigs[0].contains("text"));
    ASSERT_EQ(sparkles.size(), 1u);
    EXPECT_EQ(sparkles[0]["file"], "burst.plist");
    EXPECT_FALSE(sparkles[0].contains("anim"));
    EXPECT_FALSE(menu.contains("text") || menu.contains("file"));

    Image shot = Image::load((dir / "shot.png").string());
    // No size is set in the options, so this is also a check of the default one.
    ASSERT_EQ(shot.width(), 1024);
    ASSERT_EQ(shot.height(), 768);
    // A pixel is one number with red in the highest byte and alpha in the lowest. The masks below
    // drop alpha, leaving 0xff000000 for pure red and 0x0000ff00 for pure blue.
    auto rgba = [&](int x, int y) { return shot.pixel(x, y); };
    // Design (200, 200) is pixel (200, 568): inside the red square; (600, 300) is the blue field.
    EXPECT_EQ(rgba(200, 568) & 0xffffff00u, 0xff000000u);
    EXPECT_EQ(rgba(600, 300) & 0xffffff00u, 0x0000ff00u);
}

// A run has a window, offscreen context or sound device of its own only when its host lends one:
// without them it says it cannot draw and plays silently, and a host that needs neither (the JNI
// library's shape) runs as well.
TEST_F(DriverTest, OwnContextAndSoundDeviceComeOnlyFromWhatTheHostLends) {
    using host::AudioOutput, host::ClockSource, host::RenderTarget;
    // The parts are what a run asks for and "lend" is whether the host supplies devices; the last
    // three fields are what the session must then report. The first two rows ask for the same
    // parts, so only the lending explains their different results.
    struct Case {
        const char* name;
        bool lend;
        host::SessionParts parts;
        bool ok, context, soundDevice;
    } cases[] = {
        {"lent", true, {RenderTarget::OwnOffscreen, ClockSource::Virtual, AudioOutput::Device}, true, true, true},
        {"not lent", false, {RenderTarget::OwnOffscreen, ClockSource::Virtual, AudioOutput::Device}, false, false, false},
        {"host's own", false, {RenderTarget::Nothing, ClockSource::Virtual, AudioOutput::PulledByHost}, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host::Options o;
        o.headless = true;
        o.writable = (dir / "w").string();
        o.assets = (dir / "assets").string();
        o.parts = c.parts;
        if (c.lend) o.devices = host::sdlDevices();
        host::Session s(o, std::make_unique<TestApp>(), dir.string());
        EXPECT_EQ(s.ok(), c.ok);
        EXPECT_EQ(s.glContext() != nullptr, c.context);
        EXPECT_EQ(s.hasSoundDevice(), c.soundDevice);
        // Launched and stepped in all three cases, also when the session is not ok: a run that
        // cannot draw must still get through these calls.
        s.launch();
        s.frame(1.0f / 60.0f);
        // Only the first case can give a picture. The third is ok but has no context, so its
        // screenshot must report failure.
        EXPECT_EQ(s.screenshot((dir / "shot.png").string()), c.ok && c.context);
    }
}

TEST(DriverScript, BadLinesNameTheirLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"wait 1\nfly 3 4\n", "line 2: unknown command 'fly'"},
        {"\n\ntap 1\n", "line 3: tap"},
        {"down 1 2\n", "line 1: down"},
        {"wait -1\n", "line 1: wait"},
        {"drag 0 0 10 10\n", "line 1: drag"},
        {"frames x\n", "line 1: frames"},
        // Stretches too long to count in frames, and points beyond any float.
        {"wait 1\nwait 1e300\n", "line 2: wait"},
        {"drag 0 0 10 10 1e300\n", "line 1: drag"},
        {"frames 99999999999999\n", "line 1: frames"},
        {"frames 999999999999999999999999\n", "line 1: frames"},
        {"tap 1e300 5\n", "line 1: tap"},
        // A seed is one whole number that fits the random source's 32 bits.
        {"seed\n", "line 1: seed"},
        {"seed 1 2\n", "line 1: seed"},
        {"wait 1\nseed -1\n", "line 2: seed"},
        {"seed 4294967296\n", "line 1: seed"},
        {"seed 12abc\n", "line 1: seed"},
        // Keys by name, pressed or only down or up.
        {"wait 1\nkey f1\n", "line 2: key: unknown key 'f1'"},
        {"key\n", "line 1: key"},
        {"key space sideways\n", "line 1: key"},
        {"key tab up down\n", "line 1: key"},
    };
    for (auto& [text, want] : cases) {
        auto s = host::parseScript(text);
        EXPECT_FALSE(s.isValid()) << text;
        // Searching backwards from position 0 can match only at the start, so this is a "starts
        // with" test.
        EXPECT_EQ(s.error.rfind(want, 0), 0u) << s.error;
    }
    // "down" takes groups of finger, x and y, so six numbers make two points, and the comment
    // after them is ignored. The seed is 2^32 - 1, the largest accepted; one more is refused
    // above.
    auto good = host::parseScript("down 1 10 20 2 30 40  # two fingers\nhost ScaleMyView 96\nback\nseed 4294967295\n");
    ASSERT_TRUE(good.isValid()) << good.error;
    EXPECT_EQ(good.commands[0].points.size(), 2u);
    EXPECT_EQ(good.commands[1].name, "ScaleMyView");
    EXPECT_EQ(good.commands[1].arg, "96");
    EXPECT_EQ(good.commands[3].op, host::ScriptCommand::Op::Seed);
    EXPECT_EQ(good.commands[3].seed, 4294967295u);
    auto keys = host::parseScript("key shift+tab\nkey space down\nkey enter up\nkey backspace\n");
    ASSERT_TRUE(keys.isValid()) << keys.error;
    EXPECT_EQ(keys.commands[0].key, engine::Key::ShiftTab);
    // A key line without a third word is a whole press; "down" or "up" asks for that half alone.
    EXPECT_EQ(keys.commands[0].keyAction, host::KeyAction::Press);
    EXPECT_EQ(keys.commands[1].keyAction, host::KeyAction::Down);
    EXPECT_EQ(keys.commands[2].key, engine::Key::Enter);
    EXPECT_EQ(keys.commands[2].keyAction, host::KeyAction::Up);
    EXPECT_EQ(keys.commands[3].key, engine::Key::Backspace);
}

// Runs the built game through the shell and returns its exit status, or -1 if it could not start
// or was ended by a signal, so a crash is not mistaken for status 2. Error output is merged into
// the text. The text is appended to "out", so callers clear it between runs.
int runBinary(const std::string& args, std::string& out) {
    std::string cmd = std::string(PF_BINARY_DIR) + "/pennyfield " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return -1;
    char buf[512];
    while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    int status = pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(DriverTest, BinaryExitsTwoForBadOptionsAndScriptLines) {
    std::string out;
    EXPECT_EQ(runBinary("--size 12", out), 2);
    EXPECT_NE(out.find("--size"), std::string::npos) << out;
    // The unnamed stream is closed at the end of this statement, so the file is complete before
    // the game reads it.
    std::ofstream(dir / "badkey.txt") << "wait 0.1\nkey f5\n";
    out.clear();
    EXPECT_EQ(runBinary("--headless --no-render --script " + (dir / "badkey.txt").string(), out), 2);
    EXPECT_NE(out.find("line 2"), std::string::npos) << out;
    // The access settings on the command line, refused with what they take.
    for (const char* bad : {"--access mouse", "--scan-seconds 0.2", "--scan-seconds 6", "--scan-seconds 1,5"}) {
        out.clear();
        EXPECT_EQ(runBinary(std::string("--headless --no-render ") + bad, out), 2) << bad;
        // Cuts the text at its first space to get the option's name: "--scan-seconds 6" gives
        // "--scan-seconds", which the message must contain.
        EXPECT_NE(out.find(std::string(bad).substr(0, std::string(bad).find(' '))), std::string::npos) << out;
    }
    std::ofstream(dir / "bad.txt") << "wait 0.1\nwait 0.2\ntap here\n";
    out.clear();
    EXPECT_EQ(runBinary("--headless --no-render --writable " + (dir / "w").string() + " --script " +
                            (dir / "bad.txt").string(),
                        out),
              2);
    EXPECT_NE(out.find("line 3"), std::string::npos) << out;

    // Each fails with status 2 and says what: a folder as the script, a size that would wrap, and
    // a trace or statistics file that cannot be written.
    std::ofstream(dir / "short.txt") << "wait 0.1\n";
    // Good options shared by the cases below, so that each fails for the one thing it adds. The
    // trailing space lets more options be joined on.
    std::string base = "--headless --no-render --assets " + std::string(PF_ASSETS_DIR) + " --writable " + (dir / "w").string() + " ";
    std::string script = " --script " + (dir / "short.txt").string();
    // Pairs the arguments with the text the message must contain. 4294967297 is 2^32 + 1 and would
    // become a plausible 1 in 32 bits. /dev/full can be opened but refuses every write, while the
    // last trace path cannot be opened because its folders do not exist.
    const std::pair<std::string, std::string> cases[] = {
        {base + "--script " + dir.string(), dir.string()},
        {base + "--size 4294967297x1" + script, "--size"},
        {base + "--size 1x-1" + script, "--size"},
        {base + "--trace /dev/full" + script, "/dev/full"},
        {base + "--stats /dev/full" + script, "/dev/full"},
        {base + "--trace " + (dir / "no" / "such" / "t.jsonl").string() + script, "t.jsonl"},
    };
    for (auto& [args, named] : cases) {
        out.clear();
        EXPECT_EQ(runBinary(args, out), 2) << args << "\n" << out;
        EXPECT_NE(out.find(named), std::string::npos) << out;
    }
    out.clear();
    // The same options with a good size and a writable trace must succeed, which shows that the
    // failures above come from what each case added.
    EXPECT_EQ(runBinary(base + "--size 800x480 --trace " + (dir / "t.jsonl").string() + script, out), 0) << out;
}

}  // namespace
