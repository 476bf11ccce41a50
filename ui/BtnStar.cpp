#include "ui/BtnStar.h"

#include "engine/input/Input.h"
#include "engine/resources/ViewTemplate.h"

void BtnStar::RegisterTemplateComponents() {
    if (!engine::ComponentRegistry::Find("BtnStar")) engine::ComponentRegistry::Register<BtnStar>("BtnStar");
}

void BtnStar::OnPointerEnter(engine::PointerEventData&) {
    // Only a held pointer slides over the row; a mouse passing by must not pick a score.
    if (engine::Input::GetPointer()) Entered();
}

void BtnStar::OnPointerDown(engine::PointerEventData&) {
    Entered();
}

void BtnStar::Entered() {
    if (Enable && OnEnter) OnEnter(StarIndex);
}
