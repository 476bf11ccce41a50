/*
 * The step is not scaled by frame time: 5 degrees at 60 frames a second make 300 degrees a second.
 */
#include "ui/RotationAniUtil.h"

void RotationAniUtil::Update() {
    Transform().localRotationZ += Speed * _vec.z;
}
