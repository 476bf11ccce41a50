#include "engine/core/RectTransform.h"

namespace engine {

// Until world placement is computed, re-parenting keeps the local values.
RectTransform::WorldPlacement RectTransform::CaptureWorld() const {
    return WorldPlacement{Vector3(anchoredPosition.x, anchoredPosition.y, localZ), localScale, localRotationZ};
}

void RectTransform::RestoreWorld(const WorldPlacement&) {}

}  // namespace engine
