// pennyfield-tourplan: writes the long stretches of the demo tour that a script cannot play blind.
//
// The tour (scripts/demo.txt) marks each such stretch with a pair of comment lines:
//
//   # plan tractor after 3 screenshot a.png after 7 screenshot b.png dump b.json
//   ...the lines this program writes...
//   # end plan
//
// `tractor` drives one level of the tractor ride: it starts on the level's waiting screen and
// ends on the frame of the tenth star. `hen` feeds one level of the hen yard the way the tour
// always has (thirty fingers laid over the belt every two seconds) and ends after the lift that
// fed the tenth food. `after N screenshot F` / `after N dump F` put those lines in once N stars
// (or foods) are in, at the first quiet moment.
//
// For each stretch in order it plays the tour up to it in process through the driver's Session
// (the null renderer, the options of the demo test), then for each of a few seeds: a `seed` line,
// then the drive. The tractor is steered by reading the road every frame (the hit box, the
// objects' boxes, kinds and speed) and dragging the finger so that the hit box meets the next star
// or heart and clears the next obstacle, moving only between two objects. The seed whose level is
// won soonest is kept and its lines replace the stretch; the file is written back when every
// stretch is won.
//
//   build/pennyfield-tourplan [--seeds N] [--check] [TOUR]
//
// TOUR defaults to the source tree's scripts/demo.txt. --check plays the stretches as they stand
// and says whether each still wins, writing nothing. Exit status 0 when every stretch wins, 1 when
// one cannot be won (or, with --check, no longer wins), 2 for a bad argument or file.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "GameState.h"
#include "Phase4_HenView.h"
#include "Phase5_TractorView.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "platform/common/Runner.h"

namespace fs = std::filesystem;

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr long kMaxLevelFrames = 240 * 60;  // a level that takes longer than this counts as lost

struct Shot {
    int after = 0;
    std::string line;  // "screenshot F" or "dump F"
};

struct Stretch {
    size_t begin = 0, end = 0;  // line indexes of "# plan ..." and "# end plan"
    std::string kind;
    std::vector<Shot> shots;
};

struct Plan {
    bool won = false;
    long frames = 0;
    uint32_t seed = 0;
    std::vector<std::string> lines;
    std::string why;  // when not won
    std::string note; // what the level took
};

bool startsWith(const std::string& s, const std::string& p) { return s.rfind(p, 0) == 0; }

std::vector<std::string> words(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> w;
    for (std::string x; in >> x;) w.push_back(x);
    return w;
}

// The stretches of the tour; false with a message for a malformed marker.
bool findStretches(const std::vector<std::string>& lines, std::vector<Stretch>& out, std::string& error) {
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!startsWith(lines[i], "# plan ")) {
            if (startsWith(lines[i], "# end plan")) {
                error = "line " + std::to_string(i + 1) + ": '# end plan' without '# plan'";
                return false;
            }
            continue;
        }
        Stretch st;
        st.begin = i;
        auto w = words(lines[i].substr(7));
        if (w.empty() || (w[0] != "tractor" && w[0] != "hen")) {
            error = "line " + std::to_string(i + 1) + ": '# plan' expects tractor or hen";
            return false;
        }
        st.kind = w[0];
        int after = 0;
        for (size_t k = 1; k < w.size(); k += 2) {
            if (k + 1 >= w.size()) {
                error = "line " + std::to_string(i + 1) + ": '" + w[k] + "' expects a value";
                return false;
            }
            if (w[k] == "after") {
                char* end = nullptr;
                long n = std::strtol(w[k + 1].c_str(), &end, 10);
                if (*end || n < 0 || n > 10) {
                    error = "line " + std::to_string(i + 1) + ": after expects 0 to 10";
                    return false;
                }
                after = int(n);
            } else if (w[k] == "screenshot" || w[k] == "dump") {
                st.shots.push_back({after, w[k] + " " + w[k + 1]});
            } else {
                error = "line " + std::to_string(i + 1) + ": unknown word '" + w[k] + "'";
                return false;
            }
        }
        size_t j = i + 1;
        while (j < lines.size() && !startsWith(lines[j], "# end plan")) {
            if (startsWith(lines[j], "# plan ")) break;
            ++j;
        }
        if (j >= lines.size() || !startsWith(lines[j], "# end plan")) {
            error = "line " + std::to_string(i + 1) + ": '# plan' without '# end plan'";
            return false;
        }
        st.end = j;
        out.push_back(st);
        i = j;
    }
    return true;
}

// A run of the game as the demo test makes it, without drawing.
struct Run {
    fs::path writable;
    std::unique_ptr<host::Session> session;
    std::vector<std::string> logs;
    explicit Run(const std::string& exeDir) {
        char tmpl[] = "/tmp/pf-tourplan-XXXXXX";
        if (char* d = ::mkdtemp(tmpl)) writable = d;
        resetGameGlobals();
        host::Options o;
        o.headless = true;
        o.noRender = true;
        o.writable = writable.string();
        o.seed = 1;
        session = std::make_unique<host::Session>(o, host::createGameApp(), exeDir);
        session->launch();
    }
    ~Run() {
        session.reset();
        std::error_code ec;
        if (!writable.empty()) fs::remove_all(writable, ec);
    }
    // Plays script text; pictures and dumps are left out (nothing is drawn here).
    bool play(const std::string& text, std::string& error) {
        host::ParsedScript s = host::parseScript(text);
        if (!s.isValid()) {
            error = s.error;
            return false;
        }
        auto& cmds = s.commands;
        cmds.erase(std::remove_if(cmds.begin(), cmds.end(),
                                  [](const host::ScriptCommand& c) {
                                      return c.op == host::ScriptCommand::Op::Screenshot ||
                                             c.op == host::ScriptCommand::Op::Dump;
                                  }),
                   cmds.end());
        return session->play(s, error) == 0;
    }
};

template <class View>
View* runningView() {
    engine::Scene* scene = engine::Director::instance().getRunningScene();
    if (!scene) return nullptr;
    for (engine::Node* child : scene->getChildren())
        if (auto* v = dynamic_cast<View*>(child)) return v;
    return nullptr;
}

// Writes lines and plays each as it is written, so the plan is exactly what the tour will play.
struct Writer {
    Run& run;
    std::vector<std::string>& lines;
    long idle = 0;
    bool ok = true;
    std::string error;
    void flush() {
        if (idle == 0) return;
        lines.push_back("frames " + std::to_string(idle));
        idle = 0;
    }
    void idleFrame() {
        run.session->frame(kDt);
        ++idle;
    }
    void command(const std::string& line) {
        flush();
        lines.push_back(line);
        if (!run.play(line + "\n", error)) ok = false;
    }
};

std::string fmt(const char* f, double a, double b, double c, double d, double e) {
    char buf[128];
    std::snprintf(buf, sizeof buf, f, a, b, c, d, e);
    return buf;
}

// The tractor's next drag, if one is due: where its y should go and in how many frames.
struct Move {
    float dy;
    int frames;
};

std::optional<Move> nextMove(Phase5_TractorView* v) {
    const engine::Rect box = v->tractorHitBox()->getBoundingBox();
    const float tractorY = v->tractorCharacter()->getPositionY();
    const float below = box.getMinY() - tractorY;  // the hit box's bottom above the tractor
    const float height = box.size.height;
    const float top = 335 * screen::factorY() - 1, bottom = 1;
    const float perFrame = float(v->roadSpeedPoints()) * screen::factorX() * 10 / 60;
    const float margin = 14;

    struct Thing {
        engine::Rect r;
        float kind;
    };
    std::vector<Thing> ahead;
    for (int t = v->oldestObjectTag(); t < v->nextTag(); ++t) {
        engine::Node* n = v->getChildByTag(t);
        if (!n) continue;
        const float kind = n->getVertexZ();
        if (kind != Phase5_TractorView::kStar && kind != Phase5_TractorView::kHeart &&
            kind != Phase5_TractorView::kObstacle)
            continue;
        const engine::Rect r = n->getBoundingBox();
        if (r.getMaxX() < box.getMinX()) continue;  // gone by
        ahead.push_back({r, kind});
    }
    if (ahead.empty()) return std::nullopt;
    std::sort(ahead.begin(), ahead.end(), [](const Thing& a, const Thing& b) { return a.r.getMinX() < b.r.getMinX(); });
    const Thing& next = ahead[0];
    // Frames until the object reaches the hit box, and until it has passed it.
    const float reach = (next.r.getMinX() - box.getMaxX()) / perFrame;
    const float leave = (next.r.getMaxX() - box.getMinX()) / perFrame;
    // The tractor heights at which the hit box meets the object.
    const float meetLow = next.r.getMinY() - below - height, meetHigh = next.r.getMaxY() - below;
    auto centreOn = [&](const engine::Rect& r) {
        return std::clamp(r.getMidY() - below - height / 2, bottom, top);
    };

    float target = tractorY;
    if (next.kind == Phase5_TractorView::kObstacle) {
        if (tractorY < meetLow - margin / 2 || tractorY > meetHigh + margin / 2) return std::nullopt;
        if (reach <= 1) return std::nullopt;  // too late: it is already there
        const float under = meetLow - margin, over = meetHigh + margin;
        // Out of its way on the side nearer the next star or heart (or nearer where it stands).
        float want = tractorY;
        if (ahead.size() > 1 && ahead[1].kind != Phase5_TractorView::kObstacle) want = centreOn(ahead[1].r);
        const bool canUnder = under >= bottom, canOver = over <= top;
        if (canUnder && canOver) target = std::fabs(want - under) <= std::fabs(want - over) ? under : over;
        else if (canUnder) target = under;
        else if (canOver) target = over;
        else return std::nullopt;
    } else {
        if (tractorY > meetLow + margin && tractorY < meetHigh - margin) return std::nullopt;
        target = centreOn(next.r);
        if (leave <= 2) return std::nullopt;
    }
    const float dy = std::round(target - tractorY);
    if (std::fabs(dy) < 2) return std::nullopt;
    // A steady finger: about 420 points a second, never slower than a tenth of a second, and
    // done before the object arrives (a star already at the box: before it has passed).
    int frames = std::max(6, int(std::ceil(std::fabs(dy) / 7)));
    const int room = int(reach > 0 ? reach : leave) - 3;
    if (frames > room) frames = std::max(1, room);
    return Move{dy, frames};
}

Plan planTractor(Run& run, uint32_t seed, const std::vector<Shot>& shots) {
    Plan p;
    p.seed = seed;
    Writer w{run, p.lines, 0, true, {}};
    w.command("seed " + std::to_string(seed));
    auto* v = runningView<Phase5_TractorView>();
    if (!v) {
        p.why = "the tractor ride is not on the screen where the drive starts";
        return p;
    }
    w.command("tap 812 264");  // on the hint's circle: the drive starts
    std::vector<bool> done(shots.size(), false);
    int starsSeen = 0;
    long sinceStar = 0;
    for (long f = 0; w.ok; ++f) {
        if (runningView<Phase5_TractorView>() != v) {
            p.why = "the tractor ride was left";
            break;
        }
        if (v->starsCollected() != starsSeen) starsSeen = v->starsCollected(), sinceStar = 0;
        if (v->starsCollected() >= Phase5_TractorView::kStarsToWin) {
            p.won = true;
            break;
        }
        if (v->livesLeft() <= 0) {
            p.why = "every life was lost";
            break;
        }
        if (f > kMaxLevelFrames) {
            p.why = "too slow";
            break;
        }
        // Pictures a moment after the star that they wait for, when no drag is under way.
        for (size_t i = 0; i < shots.size(); ++i)
            if (!done[i] && starsSeen >= shots[i].after && sinceStar >= 12) {
                w.flush();
                p.lines.push_back(shots[i].line);
                done[i] = true;
            }
        if (auto m = v->hasStarted() ? nextMove(v) : std::nullopt) {
            const double y1 = 384 - m->dy, y2 = 384 + m->dy;  // the tractor moves half the finger's way
            w.command(fmt("drag %.0f %.0f %.0f %.0f %.4f", 600, y1, 600, y2, m->frames / 60.0));
            sinceStar += m->frames + 2;
        } else {
            w.idleFrame();
            ++sinceStar;
        }
    }
    w.flush();
    if (!w.ok) p.won = false, p.why = w.error;
    p.note = std::to_string(v->nextTag() - 1) + " objects, " + std::to_string(v->livesLeft()) + " lives left";
    for (size_t i = 0; i < shots.size(); ++i)
        if (p.won && !done[i]) p.lines.push_back(shots[i].line);
    p.frames = long(engine::Director::instance().getTotalTime() * 60);
    return p;
}

std::string fingers(const char* op) {
    std::string line = op;
    int id = 1;
    for (int y : {255, 350, 445})
        for (int x = 60; x <= 960; x += 100) line += " " + std::to_string(id++) + " " + std::to_string(x) + " " + std::to_string(y);
    return line;
}

Plan planHen(Run& run, uint32_t seed, const std::vector<Shot>& shots) {
    Plan p;
    p.seed = seed;
    Writer w{run, p.lines, 0, true, {}};
    w.command("seed " + std::to_string(seed));
    auto* v = runningView<Phase4_HenView>();
    if (!v) {
        p.why = "the hen yard is not on the screen where the feeding starts";
        return p;
    }
    w.command("tap 512 60");  // the first touch starts the belt
    std::vector<bool> done(shots.size(), false);
    for (int cycle = 0; w.ok; ++cycle) {
        if (cycle > kMaxLevelFrames / 116) {
            p.why = "too slow";
            break;
        }
        w.command("wait 1.9");
        w.command(fingers("down"));
        w.command(fingers("up"));
        if (runningView<Phase4_HenView>() != v) {
            p.why = "the hen yard was left";
            break;
        }
        for (size_t i = 0; i < shots.size(); ++i)
            if (!done[i] && v->rightTaps() >= shots[i].after) {
                p.lines.push_back(shots[i].line);
                done[i] = true;
            }
        if (v->rightTaps() >= Phase4_HenView::kRightTapsToWin) {
            p.won = true;
            break;
        }
    }
    if (!w.ok) p.won = false, p.why = w.error;
    p.note = std::to_string(v->newFoodTag() - 1) + " foods";
    p.frames = long(engine::Director::instance().getTotalTime() * 60);
    return p;
}

std::string joined(const std::vector<std::string>& lines, size_t from, size_t to) {
    std::string s;
    for (size_t i = from; i < to; ++i) s += lines[i] + "\n";
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    std::string tour = std::string(PF_SOURCE_DIR) + "/scripts/demo.txt";
    int seeds = 16;
    bool check = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--seeds" && i + 1 < argc) {
            seeds = std::atoi(argv[++i]);
            if (seeds < 1 || seeds > 1000) {
                std::fprintf(stderr, "tourplan: --seeds expects 1 to 1000\n");
                return 2;
            }
        } else if (a == "--check") {
            check = true;
        } else if (!a.empty() && a[0] != '-') {
            tour = a;
        } else {
            std::fprintf(stderr, "usage: pennyfield-tourplan [--seeds N] [--check] [TOUR]\n");
            return 2;
        }
    }
    const std::string exeDir = fs::absolute(fs::path(argv[0])).parent_path().string();
    std::ifstream in(tour);
    if (!in) {
        std::fprintf(stderr, "tourplan: cannot read %s\n", tour.c_str());
        return 2;
    }
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    std::vector<Stretch> stretches;
    std::string error;
    if (!findStretches(lines, stretches, error)) {
        std::fprintf(stderr, "tourplan: %s: %s\n", tour.c_str(), error.c_str());
        return 2;
    }
    engine::setLogToStderr(false);  // the game's own lines say nothing here

    // Plans stretch by stretch; `lines` holds the tour with the stretches planned so far.
    int lost = 0;
    for (size_t k = 0; k < stretches.size(); ++k) {
        const Stretch& st = stretches[k];
        const std::string before = joined(lines, 0, st.begin);
        Plan best;
        const int tries = check ? 1 : seeds;
        for (int t = 0; t < tries; ++t) {
            Run run(exeDir);
            if (!run.play(before, error)) {
                std::fprintf(stderr, "tourplan: %s: before stretch %zu: %s\n", tour.c_str(), k + 1, error.c_str());
                return 2;
            }
            Plan p;
            if (check) {
                // The stretch as it stands, then what it reached.
                p.lines.assign(lines.begin() + long(st.begin) + 1, lines.begin() + long(st.end));
                p.won = run.play(joined(lines, st.begin + 1, st.end), error);
                if (auto* tv = runningView<Phase5_TractorView>()) p.won = p.won && tv->starsCollected() >= 10;
                else if (auto* hv = runningView<Phase4_HenView>()) p.won = p.won && hv->rightTaps() >= 10;
                else p.won = false;
                p.frames = long(engine::Director::instance().getTotalTime() * 60);
            } else {
                const uint32_t seed = uint32_t(t + 1);
                p = st.kind == "tractor" ? planTractor(run, seed, st.shots) : planHen(run, seed, st.shots);
            }
            if (p.won && (!best.won || p.frames < best.frames)) best = p;
            if (!best.won && best.why.empty()) best.why = p.why;
        }
        if (!best.won) {
            std::printf("stretch %zu (%s, line %zu): %s\n", k + 1, st.kind.c_str(), st.begin + 1,
                        check ? "no longer wins" : ("cannot be won: " + best.why).c_str());
            ++lost;
            continue;
        }
        std::printf("stretch %zu (%s, line %zu): %s, level over at %.1f s of the tour (%s)\n", k + 1,
                    st.kind.c_str(), st.begin + 1, check ? "wins" : ("seed " + std::to_string(best.seed)).c_str(),
                    best.frames / 60.0, best.note.c_str());
        if (!check) {
            // Replace the stretch and shift the stretches after it.
            const long grown = long(best.lines.size()) - long(st.end - st.begin - 1);
            lines.erase(lines.begin() + long(st.begin) + 1, lines.begin() + long(st.end));
            lines.insert(lines.begin() + long(st.begin) + 1, best.lines.begin(), best.lines.end());
            for (size_t j = k + 1; j < stretches.size(); ++j) stretches[j].begin += grown, stretches[j].end += grown;
            stretches[k].end = size_t(long(st.end) + grown);
        }
    }
    if (lost) return 1;
    if (!check) {
        std::ofstream out(tour);
        for (const auto& l : lines) out << l << "\n";
        if (!out) {
            std::fprintf(stderr, "tourplan: cannot write %s\n", tour.c_str());
            return 2;
        }
        std::printf("wrote %s\n", tour.c_str());
    }
    return 0;
}
