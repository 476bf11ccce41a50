// puzzle/PanelPopNoStep.h: the popup of a side level that ran out of steps: continue with full steps, paid by
// a rewarded video or by coins, or retry the level. It acts on the player's first choice only.
#pragma once
#include <functional>
#include <memory>

#include "core/LevelData.h"
#include "engine/resources/ChildBinding.h"
#include "engine/tween/Sequence.h"
#include "ui/framework/UIPanel.h"

namespace engine {
class Button;
class CanvasGroup;
class Image;
class Text;
}  // namespace engine
class BtnCommon;
class SPHeart;

class PanelPopNoStepData : public UIPanelData {
public:
    // True when the player continued, false on retry.
    std::function<void(bool)> closeCallBack;
    std::shared_ptr<LevelData> data;
};

class PanelPopNoStep : public UIPanel {
public:
    static void RegisterTemplateComponents();
    void BindChildren(engine::ChildBinding& bind);

    void OnBtnContinueClick(bool reward);
    void OnBtnCoinContinueClick();
    void OnBtnRetryClick();
    void OpenAni();

    // The continue button offered: the coin one with enough coins for it, else the video one.
    BtnCommon* OfferedContinue() const;
    // A choice has been acted on: the buttons do nothing more.
    bool Decided() const { return _decided; }

protected:
    void OnOpen(const UIDataPtr& uiData) override;
    void OnLanguageChange(const GEvent_Language_Change*) override;
    void OnClose() override {}
    void ClearUIComponents() override;

private:
    // Steps given back: the log, the counter, full hearts, the close and the callback.
    void Continue(bool fromVideo);
    int PieceLeft() const;
    std::int64_t LevelIndex() const;

    std::shared_ptr<PanelPopNoStepData> _data;
    bool _decided = false;
    engine::Sequence _openAni;

    engine::Image* _imgBaseBg = nullptr;
    engine::Text* _textTitle = nullptr;
    SPHeart* _spHeart = nullptr;
    engine::CanvasGroup* _heartGroup = nullptr;
    engine::Text* _textCount = nullptr;
    engine::Text* _textMoves = nullptr;
    engine::CanvasGroup* _btnHolder = nullptr;
    BtnCommon* _btnContinue = nullptr;
    BtnCommon* _btnContinueCoin = nullptr;
    engine::Button* _btnReTry = nullptr;
    engine::Text* _btnReTryText = nullptr;
};
