/*
 * Borrows the coin button from BarManager on opening and gives it back on closing, so the two
 * calls must stay paired.
 */
#include "ui/PanelPopBarTest.h"

#include "core/SoundConfig.h"
#include "core/SoundUtil.h"
#include "engine/resources/ChildBinding.h"
#include "engine/ui/Button.h"
#include "ui/BarManager.h"

void PanelPopBarTest::BindChildren(engine::ChildBinding& bind) {
    bind("ImgBox/BtnClose", _btnClose);
}

void PanelPopBarTest::OnOpen(const UIDataPtr& uiData) {
    TakeData<UIPanelData>(uiData);
    // Listeners add up, so wiring again on a second opening would make one click run the handler
    // twice.
    if (!_wired) {
        _btnClose->onClick.AddListener([this] {
            SoundUtil::PlaySound(SoundConfig::Eff_Click);
            CloseSelf();
        });
        _wired = true;
    }
    BarManager::Instance().PopBtnBorrow(AnimationType::PanelPop);
}

void PanelPopBarTest::OnClose() {
    BarManager::Instance().PopBtnBack(AnimationType::None);
}
