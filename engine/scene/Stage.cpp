#include "engine/scene/Stage.h"

namespace engine {

namespace {
void (*g_opener)() = nullptr;
}  // namespace

void setStageOpener(void (*open)()) { g_opener = open; }

Stage& stage() {
    static Stage s;
    static bool opening = false;  // the opener fills in this very stage
    if (!s.scheduler && g_opener && !opening) {
        opening = true;
        g_opener();
        opening = false;
    }
    return s;
}

}  // namespace engine
