/*
 * Runs an endless tween between enable and disable; each loop restarts at the starting angle, so
 * only a piece that looks the same after half a turn seems to spin smoothly.
 */
#include "ui/SideStartAni.h"

#include "engine/tween/Tweens.h"

void SideStartAni::OnEnable() {
    if (!_center || _spin) return;
    _spin = engine::Tweens::RotateZ(*_center, _center->localRotationZ + 180, 1)
                .SetEase(engine::Ease::Linear)
                .SetLoops(-1, engine::LoopType::Restart)
                .SetTarget(this);
}

void SideStartAni::OnDisable() {
    if (_spin) _spin.Kill();
}
