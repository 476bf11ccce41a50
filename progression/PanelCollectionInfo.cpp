/*
 * Shows one collection's picture and texts, fading the whole panel in on open and out on close,
 * with _fade holding the running tween so that each new fade replaces the last.
 */
#include "progression/PanelCollectionInfo.h"

#include "core/LanguageService.h"
#include "core/SoundConfig.h"
#include "core/SoundUtil.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "progression/RewardPopupUtil.h"
#include "puzzle/BtnGame.h"

using engine::Tweens;

void PanelCollectionInfo::RegisterTemplateComponents() {
    UIPanel::Register<PanelCollectionInfo>("PanelCollectionInfo");
}

void PanelCollectionInfo::BindChildren(engine::ChildBinding& bind) {
    bind("ImgBg/ImgIcon", _imgIcon);
    bind("ImgBg/TextName", _textName);
    bind("ImgBg/TextDes", _textDes);
    bind("ImgBg/BtnClose", _btnClose);
}

void PanelCollectionInfo::OnOpen(const UIDataPtr& uiData) {
    _data = TakeData<PanelCollectionInfoData>(uiData);
    _closing = false;
    if (!_bound) {
        _bound = true;
        _btnClose->Btn->onClick.AddListener([this] { OnBtnClose(); });
    }
    auto& group = RewardPopupUtil::Group(*GetObject());
    group.SetAlpha(0);
    // A fade left from an earlier run would fight the new one over the same alpha.
    _fade.Kill();
    _fade = Tweens::Fade(group, 1, 0.5).SetTarget(this);
    if (_data->collection) _imgIcon->SetSprite(engine::Resources::LoadSprite(_data->collection->ImgName));
}

// Texts are looked up by id: collection 7 uses "collection_name_7" and "collection_info_7".
// Without data or a collection the texts stay as they are.
void PanelCollectionInfo::OnLanguageChange(const GEvent_Language_Change*) {
    if (!_data || !_data->collection) return;
    auto id = std::to_string(_data->collection->ID);
    RewardPopupUtil::SetText(_textName, "collection_name_" + id);
    RewardPopupUtil::SetText(_textDes, "collection_info_" + id);
}

// The flag lets only the first tap through, since the panel stays on screen for the half second of
// the fade.
void PanelCollectionInfo::OnBtnClose() {
    if (_closing) return;
    _closing = true;
    SoundUtil::PlaySound(SoundConfig::Eff_Click);
    _fade.Kill();
    _fade = Tweens::Fade(RewardPopupUtil::Group(*GetObject()), 0, 0.5).SetTarget(this).OnComplete([this] {
        // Something else may have started closing the panel during the fade.
        if (!IsClosing()) CloseSelf();
    });
}

void PanelCollectionInfo::OnClose() {
    _fade.Kill();
}

void PanelCollectionInfo::ClearUIComponents() {
    _data.reset();
    mUIData.reset();
}
