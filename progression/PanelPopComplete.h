// progression/PanelPopComplete.h: the popup after every finished level: the picture in its frame, the gift
// bar (normal levels) or collection bar (side levels) with its box, and the next button, whose chain leads
// to the next level. It is the only road from a finished level to the next one.
#pragma once
#include <memory>

#include "engine/core/Routine.h"
#include "engine/event/EventBus.h"
#include "engine/resources/ChildBinding.h"
#include "engine/tween/Tweens.h"
#include "progression/CompleteRules.h"
#include "progression/PanelPopCompleteData.h"
#include "ui/framework/UIPanel.h"

namespace engine {
class Button;
class Image;
class RawImage;
class Text;
class ParticleSystem;
}  // namespace engine
class BtnCommon;
class TextBase;

class PanelPopComplete : public UIPanel {
public:
    static void RegisterTemplateComponents();
    void BindChildren(engine::ChildBinding& bind);

    const std::shared_ptr<PanelPopCompleteData>& Data() const { return _data; }
    bool IsSide() const { return _data && (_data->Side || _data->NewestSideLevel); }
    const CollectionBoxResult& Box() const { return _box; }
    const CompleteBar& Bar() const { return _bar; }
    bool GiftBoxClaim() const { return _giftBoxClaim; }
    // Exposed for tests; the button calls it.
    void OnNext();

    // A reward for a watched video that no control offers: ten times the level's completion coins, then the
    // chain.
    void OnRewardedVideo(bool getReward);

protected:
    void OnOpen(const UIDataPtr& uiData) override;
    void OnLanguageChange(const GEvent_Language_Change*) override;
    void OnClose() override;
    void ClearUIComponents() override;
    void OnBeforeDestroy() override;

private:
    void BuildView();
    void StartAnimation();
    engine::Tween FillBar(float rate);
    void SideBarSequence();
    void BoxCheck(bool full);
    void OpenBoxPopup();
    void ShowButtons();
    engine::Routine Chain();
    // BtnDownloadBg: the picture-saving popup with the finished picture.
    void OnDownload();
    void Continuation();
    void NextLevel(std::int32_t type);
    std::string BarText(std::int32_t shown) const { return _bar.Text(shown); }

    std::shared_ptr<PanelPopCompleteData> _data;
    engine::Sequence _animation;
    engine::Subscription _claimHandler;
    bool _isFirstCompleteLevelToday = false;
    float _contentScale = 0.7f;
    double _aniSpeedRate = 0.5;
    std::int32_t _progressNumber = 0;
    bool _giftBoxClaim = false;
    bool _chainStarted = false;
    bool _bound = false;
    CollectionBoxResult _box;
    CompleteBar _bar;

    engine::Image* _imgBaseBg = nullptr;
    engine::Image* _imgCaiqi = nullptr;
    engine::Object* _imgTitleBg = nullptr;
    TextBase* _textTitle = nullptr;
    engine::Object* _rtFrame = nullptr;
    engine::RawImage* _rImgContent = nullptr;
    engine::Object* _imgShadow = nullptr;
    engine::Image* _imgBorder = nullptr;
    engine::Button* _btnDownloadBg = nullptr;
    engine::Object* _rtProgressBar = nullptr;
    engine::Image* _imgBar = nullptr;
    engine::Text* _textRate = nullptr;
    engine::Image* _imgBoxHolder = nullptr;
    engine::Image* _imgGiftBoxGray = nullptr;
    engine::Image* _imgGiftBox = nullptr;
    engine::Object* _imgAddCountBg = nullptr;
    engine::Text* _textAddCount = nullptr;
    engine::Object* _gcBtnBg = nullptr;
    BtnCommon* _btnNext = nullptr;
    engine::ParticleSystem* _efxFirework1 = nullptr;
    engine::ParticleSystem* _efxFirework2 = nullptr;
};
