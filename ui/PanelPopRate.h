// ui/PanelPopRate.h: asks for a star rating. A full score goes to the store's rating; a lower one turns the
// popup into a short feedback form whose text is sent as a rating entry, then thanks the player.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/resources/ChildBinding.h"
#include "engine/tween/Tween.h"
#include "ui/framework/UIPanel.h"

namespace engine {
class CanvasGroup;
class Image;
class InputField;
class ScrollRect;
class Text;
}  // namespace engine
class BtnCommon;
class BtnStar;
class PanelPopBase;
class TextBase;

class PanelPopRateData : public UIPanelData {
public:
    std::function<void()> Callback;
};

class PanelPopRate : public UIPanel {
public:
    static constexpr int _minSubmitScore = 4;

    PanelPopBase* PopBase = nullptr;
    engine::Image* ImgIcon = nullptr;
    TextBase* TextContent = nullptr;
    engine::Object* LayoutStarGroup = nullptr;
    BtnCommon* BtnRate = nullptr;
    engine::Image* ImgHandGuide = nullptr;
    engine::CanvasGroup* FeedbackContent = nullptr;
    engine::ScrollRect* ScrollInputContent = nullptr;
    TextBase* TextContentBg = nullptr;
    engine::InputField* InputContent = nullptr;
    engine::Text* TextCharacterCount = nullptr;

    int RateScore() const { return _rateScore; }
    bool Submited() const { return _submited; }
    bool InAni() const { return _inAni; }
    bool FullStarClicked() const { return _fullStarClicked; }
    const std::vector<BtnStar*>& Stars() const { return _btnStarArray; }

    void OnRefreshStarUI(int index);
    void OnStarEnter(int index);
    void SubmitStar();
    void OnInputChange(const std::string& text);
    void OnSubmitClick();
    void OnCloseClick();
    void OnDelayClose(double time, std::function<void()> callBack);

    void BindChildren(engine::ChildBinding& bind);
    static void RegisterTemplateComponents();

protected:
    void OnInit(const UIDataPtr& uiData) override;
    void OnOpen(const UIDataPtr& uiData) override;
    void OnClose() override {}
    void ClearUIComponents() override;
    // Takes the score when the primary button is let go anywhere.
    void Update() override;

private:
    std::shared_ptr<PanelPopRateData> mPrivateData;
    int _rateScore = 0;
    std::vector<BtnStar*> _btnStarArray;
    bool _submited = false;
    std::string _contentStr;
    bool _inAni = false;
    bool _fullStarClicked = false;
    engine::Tween _turn;
};
