/*
 * Offers the finished picture for saving, with a watermark or, after a rewarded video, without it.
 * OnOpen wires the buttons and shows the picture under the watermark. Both choices end in Save,
 * which hands the picture to DownloadTool once per opening, and then close the panel. The finished
 * copy comes back through a callback into RImgOutPut, and OnClose lets it go.
 */
#include "progression/PanelPopDownload.h"

#include "core/BrynLog.h"
#include "core/LanguageService.h"
#include "core/SoundConfig.h"
#include "core/SoundUtil.h"
#include "core/Utf8.h"
#include "engine/gfx/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "progression/DownloadTool.h"
#include "ui/BtnCommon.h"

void PanelPopDownload::RegisterTemplateComponents() {
    UIPanel::Register<PanelPopDownload>("PanelPopDownload");
}

void PanelPopDownload::BindChildren(engine::ChildBinding& bind) {
    bind("ImgBox/RImgOutPut", RImgOutPut);
    bind("ImgBox/PanelPopBase/BtnClose", BtnClose);
    bind("ImgBox/PanelPopBase/RTTitleBg/TextTitle", TextTitle);
    bind("ImgBox/RImgContent", RImgContent);
    bind("ImgBox/RImgContent/RImgWaterMark", RImgWaterMark);
    bind("ImgBox/BtnRemove", BtnRemove);
    bind("ImgBox/TextNotNow", TextNotNow);
    bind("ImgBox/TextNotNow", BtnNotNow);
}

void PanelPopDownload::OnOpen(const UIDataPtr& uiData) {
    _data = TakeData<PanelPopDownloadData>(uiData);
    _saved = false;
    // The watermark is loaded once and kept for later openings. If loading fails, the error is
    // logged, the preview keeps the picture it has, and Save passes null in its place.
    if (!WatermarkTexture && Loader()) {
        std::string error;
        WatermarkTexture = Loader()->LoadTexture(WaterMarkPicture, &error);
        if (!WatermarkTexture)
            BrynLog::StaticLogError("PanelPopDownload", "no watermark picture: {0}", error);
    }
    auto life = LifeOf();
    BtnRemove->AddRewardedVideoListener(
        RewardedVideoType::RemoveWaterMark,
        [this, life](bool result) {
            if (!life.expired()) OnRewarded(result);
        },
        true);
    BtnNotNow->onClick.RemoveAllListeners();
    BtnNotNow->onClick.AddListener([this] { OnNotNow(); });
    BtnClose->onClick.RemoveAllListeners();
    BtnClose->onClick.AddListener([this] {
        if (!IsClosing()) CloseSelf();
    });
    auto& texts = LanguageService::Instance();
    TextTitle->SetText(UpperText(texts.GetText("water_mark_title")));
    TextNotNow->SetText(texts.GetText("reward_close"));
    BtnRemove->TextTitle->SetText(texts.GetText("water_mark_title"));
    RImgContent->SetTexture(_data->Texture);
    // OnRewarded hides the watermark, so a new opening has to show it again.
    RImgWaterMark->GetObject()->SetActive(true);
    if (WatermarkTexture) RImgWaterMark->SetTexture(WatermarkTexture);
    // With the close button hidden, the way on is one of the two choices, and both of them save.
    BtnClose->GetObject()->SetActive(false);
}

void PanelPopDownload::OnRewarded(bool result) {
    // A video without a reward changes nothing: the popup stays open and both choices remain.
    if (!result) return;
    RImgWaterMark->GetObject()->SetActive(false);
    Save(false);
    if (!IsClosing()) CloseSelf();
}

void PanelPopDownload::OnNotNow() {
    SoundUtil::PlaySound(SoundConfig::Eff_Click);
    Save(true);
    if (!IsClosing()) CloseSelf();
}

void PanelPopDownload::Save(bool withWaterMark) {
    if (_saved) return;
    // Set before the picture is checked, so a missing picture also uses up this opening's one
    // attempt and is reported once.
    _saved = true;
    if (!_data || !_data->Texture) {
        DownloadTool::ReportFailure(0, "no picture to save");
        return;
    }
    auto life = LifeOf();
    // The result is kept in _copy, which SavedCopy exposes until the panel closes. The callback
    // may come later, so it checks life before it touches the image.
    _copy = DownloadTool::SavePicture(*_data->Texture, withWaterMark ? WatermarkTexture.get() : nullptr,
                                      [this, life](const std::shared_ptr<engine::Texture>& copy) {
                                          if (life.expired()) return;
                                          RImgOutPut->SetTexture(copy);
                                          RImgOutPut->GetObject()->SetActive(true);
                                      });
}

void PanelPopDownload::OnClose() {
    // The image drops the copy before the panel gives up its own reference, so it is not left
    // showing a released texture.
    if (RImgOutPut) RImgOutPut->SetTexture(nullptr);
    _copy.reset();
}

void PanelPopDownload::ClearUIComponents() {
    _data.reset();
    _copy.reset();
    mUIData.reset();
}
