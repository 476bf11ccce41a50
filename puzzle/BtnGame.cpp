/*
 * Runs a tool-bar button whose parts come from the template's child binding, which must happen
 * before the other methods use them. One tween serves every click and lives until the button is
 * destroyed.
 */
#include "puzzle/BtnGame.h"

#include "core/Util.h"
#include "engine/resources/ViewTemplate.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

void BtnGame::RegisterTemplateComponents() {
    if (!engine::ComponentRegistry::Find("BtnGame")) engine::ComponentRegistry::Register<BtnGame>("BtnGame");
}

void BtnGame::BindChildren(engine::ChildBinding& bind) {
    bind("", Btn);
    bind("ImgIcon", ImgIcon);
    bind("TextTitle", TextTitle);
    bind("ImgRedDot", _redDot);
}

void BtnGame::OnDestroy() {
    _pressAni.Kill();
}

void BtnGame::AddPressAnimatoin() {
    // A second call would otherwise add another click listener and replace the tween.
    if (_pressAni) return;
    // Two yoyo loops shrink the icon to 0.8 and bring it back; without auto-kill the finished
    // tween can be restarted.
    _pressAni = engine::Tweens::Scale(ImgIcon->Transform(), 0.8f, 0.1)
                    .SetLoops(2, engine::LoopType::Yoyo)
                    .SetAutoKill(false);
    _pressAni.Pause();
    Btn->onClick.AddListener([this] { _pressAni.Restart(); });
}

void BtnGame::RefreshColorType(GEnum::ColorType type) {
    bool dark = type == GEnum::ColorType::Dark;
    // The icons are drawn in full colour, so both schemes show them untinted.
    ImgIcon->SetColor(engine::Color::White());
    TextTitle->SetColor(dark ? engine::Color::White() : Util::ColorHtmlString("333333", 1));
}

void BtnGame::IsShowRedDot(bool show) {
    _redDot->SetActive(show);
}
