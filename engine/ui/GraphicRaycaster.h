// engine/ui/GraphicRaycaster.h: marks a canvas as one the pointer can hit. Graphics whose nearest canvas
// has no enabled raycaster are drawn but never receive pointer events.
#pragma once
#include "engine/core/Object.h"

namespace engine {

class GraphicRaycaster : public Component {};

}  // namespace engine
