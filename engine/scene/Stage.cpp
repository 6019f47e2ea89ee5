#include "engine/scene/Stage.h"

namespace engine {

namespace {
void (*g_opener)() = nullptr;
}  // namespace

void setStageOpener(void (*open)()) { g_opener = open; }

Stage& stageToFill() {
    static Stage s;
    return s;
}

Stage& stage() {
    Stage& s = stageToFill();
    if (!s.scheduler && g_opener) g_opener();  // the opener fills it in through stageToFill()
    return s;
}

}  // namespace engine
