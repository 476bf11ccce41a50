// ui/ImageOutline.h: an outline made of eight shadow copies around the graphic, the diagonal ones pulled in
// by the bevel coefficient so that the corners look bevelled.
#pragma once
#include "engine/ui/Shadow.h"

class ImageOutline : public engine::Shadow {
public:
    float bevelAngleCoefficient = 0.7071f;

    // Leaves the mesh as it is while the distance is zero.
    void ModifyMesh(engine::UIMesh& mesh) const override;
    // Lets templates name the outline effects, this one and TestOutline.
    static void RegisterTemplateComponents();
};
