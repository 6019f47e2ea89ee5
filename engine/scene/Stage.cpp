#include "engine/scene/Stage.h"

namespace engine {

Stage& stage() {
    static Stage s;
    return s;
}

}  // namespace engine
