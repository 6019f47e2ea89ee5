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
// It plays the tour from its start in process through the driver's Session (the null renderer,
// the demo test's options). At each stretch it tries seeds 1 to N, each in a child process that
// starts from the game as it stands: a `seed` line, then the level. The tractor is steered by
// reading the road every frame (the hit box, the objects' boxes, kinds and speed) and dragging the
// finger so that the hit box meets the next star or heart and clears the next obstacle, moving only
// between two objects. The seed whose level is won soonest is kept, played on, and its lines
// replace the stretch; the file is written back when every stretch is won.
//
//   build/pennyfield-tourplan [--seeds N] [--jobs N] [--check] [TOUR]
//
// TOUR defaults to the source tree's scripts/demo.txt, N to 1024 seeds (about a minute) and
// PF_JOBS (else 4) trials at once. --check plays the stretches as they stand and says whether each
// still wins, writing nothing. Exit status 0 when every stretch wins, 1 when one cannot be won (or,
// with --check, no longer wins), 2 for a bad argument or file.
#include <sys/wait.h>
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
    // A picture is taken just before the next fingers land, when the foods that came in since the
    // last ones are on the belt (the fingers feed a hen food as soon as it comes in).
    std::vector<bool> done(shots.size(), false);
    std::vector<std::string> due;
    for (int cycle = 0; w.ok; ++cycle) {
        if (cycle > kMaxLevelFrames / 116) {
            p.why = "too slow";
            break;
        }
        w.command("wait 1.9");
        p.lines.insert(p.lines.end(), due.begin(), due.end());
        due.clear();
        w.command(fingers("down"));
        w.command(fingers("up"));
        if (runningView<Phase4_HenView>() != v) {
            p.why = "the hen yard was left";
            break;
        }
        for (size_t i = 0; i < shots.size(); ++i)
            if (!done[i] && v->rightTaps() >= shots[i].after) {
                due.push_back(shots[i].line);
                done[i] = true;
            }
        if (v->rightTaps() >= Phase4_HenView::kRightTapsToWin) {
            p.won = true;
            break;
        }
    }
    p.lines.insert(p.lines.end(), due.begin(), due.end());
    if (!w.ok) p.won = false, p.why = w.error;
    p.frames = long(engine::Director::instance().getTotalTime() * 60);
    return p;
}

std::string joined(const std::vector<std::string>& lines, size_t from, size_t to) {
    std::string s;
    for (size_t i = from; i < to; ++i) s += lines[i] + "\n";
    return s;
}


// Plans one stretch for `seed` in a child process that starts from the parent's game as it stands
// (the null renderer and the recording audio run no threads, so the child is a snapshot of it);
// the plan comes back over a pipe.
struct Child {
    pid_t pid = -1;
    int fd = -1;
};

Child startTrial(Run& run, const Stretch& st, uint32_t seed) {
    int fds[2];
    if (::pipe(fds) != 0) return {};
    std::fflush(stdout);
    pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        Plan p = st.kind == "tractor" ? planTractor(run, seed, st.shots) : planHen(run, seed, st.shots);
        std::string out = std::to_string(p.won) + " " + std::to_string(p.frames) + "\n" + p.why + "\n";
        for (const auto& l : p.lines) out += l + "\n";
        for (size_t done = 0; done < out.size();) {
            ssize_t n = ::write(fds[1], out.data() + done, out.size() - done);
            if (n <= 0) break;
            done += size_t(n);
        }
        ::_exit(0);
    }
    ::close(fds[1]);
    if (pid < 0) {
        ::close(fds[0]);
        return {};
    }
    return {pid, fds[0]};
}

Plan finishTrial(Child c, uint32_t seed) {
    Plan p;
    p.seed = seed;
    p.why = "the trial could not run";
    if (c.pid < 0) return p;
    std::string text;
    char buf[65536];
    for (ssize_t n; (n = ::read(c.fd, buf, sizeof buf)) > 0;) text.append(buf, size_t(n));
    ::close(c.fd);
    int status = 0;
    ::waitpid(c.pid, &status, 0);
    std::istringstream in(text);
    std::string head;
    if (!std::getline(in, head) || !WIFEXITED(status)) return p;
    int won = 0;
    std::istringstream(head) >> won >> p.frames;
    p.won = won != 0;
    std::getline(in, p.why);
    for (std::string l; std::getline(in, l);) p.lines.push_back(l);
    return p;
}

}  // namespace

int main(int argc, char** argv) {
    std::string tour = std::string(PF_SOURCE_DIR) + "/scripts/demo.txt";
    int seeds = 1024, jobs = 4;
    if (const char* env = std::getenv("PF_JOBS")) jobs = std::clamp(std::atoi(env), 1, 64);
    bool check = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if ((a == "--seeds" || a == "--jobs") && i + 1 < argc) {
            const int n = std::atoi(argv[++i]);
            if (n < 1 || n > 4096) {
                std::fprintf(stderr, "tourplan: %s expects 1 to 4096\n", a.c_str());
                return 2;
            }
            (a == "--seeds" ? seeds : jobs) = n;
        } else if (a == "--check") {
            check = true;
        } else if (!a.empty() && a[0] != '-') {
            tour = a;
        } else {
            std::fprintf(stderr, "usage: pennyfield-tourplan [--seeds N] [--jobs N] [--check] [TOUR]\n");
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
    in.close();
    std::vector<Stretch> stretches;
    std::string error;
    if (!findStretches(lines, stretches, error)) {
        std::fprintf(stderr, "tourplan: %s: %s\n", tour.c_str(), error.c_str());
        return 2;
    }
    engine::setLogToStderr(false);  // the game's own lines say nothing here

    // One run plays the tour from its start; at each stretch the seeds are tried from where it
    // stands, and the run goes on with the best plan. `lines` holds the tour as planned so far.
    Run run(exeDir);
    size_t played = 0;
    int lost = 0;
    for (size_t k = 0; k < stretches.size(); ++k) {
        Stretch& st = stretches[k];
        if (!run.play(joined(lines, played, st.begin), error)) {
            std::fprintf(stderr, "tourplan: %s: before the stretch at line %zu: %s\n", tour.c_str(), st.begin + 1,
                         error.c_str());
            return 2;
        }
        Plan best;
        if (check) {
            best.lines.assign(lines.begin() + long(st.begin) + 1, lines.begin() + long(st.end));
        } else {
            for (int first = 1; first <= seeds; first += jobs) {
                std::vector<std::pair<Child, uint32_t>> batch;
                for (int sd = first; sd < first + jobs && sd <= seeds; ++sd)
                    batch.push_back({startTrial(run, st, uint32_t(sd)), uint32_t(sd)});
                for (auto& [child, sd] : batch) {
                    Plan p = finishTrial(child, sd);
                    if (p.won && (!best.won || p.frames < best.frames)) best = p;
                    if (!best.won && best.why.empty()) best.why = p.why;
                }
            }
            if (!best.won) {
                std::printf("stretch at line %zu (%s): cannot be won: %s\n", st.begin + 1, st.kind.c_str(), best.why.c_str());
                return 1;
            }
        }
        // The run goes on with the plan (and, checking, finds out whether it still wins).
        const bool playedOk = run.play(joined(best.lines, 0, best.lines.size()), error);
        bool won = false;
        std::string note;
        if (auto* tv = runningView<Phase5_TractorView>()) {
            won = tv->starsCollected() >= Phase5_TractorView::kStarsToWin;
            note = std::to_string(tv->nextTag() - 1) + " objects, " + std::to_string(tv->livesLeft()) + " lives left";
        } else if (auto* hv = runningView<Phase4_HenView>()) {
            won = hv->rightTaps() >= Phase4_HenView::kRightTapsToWin;
            note = std::to_string(hv->newFoodTag() - 1) + " foods";
        }
        won = won && playedOk;
        const double at = engine::Director::instance().getTotalTime();
        if (!won) {
            std::printf("stretch at line %zu (%s): %s\n", st.begin + 1, st.kind.c_str(),
                        check ? "no longer wins" : "the chosen plan does not win when played again");
            ++lost;
            if (!check) return 1;
        } else {
            std::printf("stretch at line %zu (%s): %s, level won at %.1f s of the tour (%s)\n", st.begin + 1,
                        st.kind.c_str(), check ? "wins" : ("seed " + std::to_string(best.seed)).c_str(), at, note.c_str());
        }
        if (!check) {
            // The stretch takes the plan; the stretches after it move with it.
            const long grown = long(best.lines.size()) - long(st.end - st.begin - 1);
            lines.erase(lines.begin() + long(st.begin) + 1, lines.begin() + long(st.end));
            lines.insert(lines.begin() + long(st.begin) + 1, best.lines.begin(), best.lines.end());
            st.end = size_t(long(st.end) + grown);
            for (size_t j = k + 1; j < stretches.size(); ++j) stretches[j].begin += grown, stretches[j].end += grown;
        }
        played = st.end + 1;
    }
    if (lost) return 1;
    if (!check) {
        std::ofstream out(tour);
        for (const auto& l : lines) out << l << "\n";
        out.close();
        if (!out) {
            std::fprintf(stderr, "tourplan: cannot write %s\n", tour.c_str());
            return 2;
        }
        std::printf("wrote %s\n", tour.c_str());
    }
    return 0;
}
