// progression/PanelPopFirstComplete.h: the first-win box of the level-complete chain: a video opens it and
// hands out its prize; "not now" goes on without it.
#pragma once
#include <functional>
#include <memory>

#include "core/RewardItem.h"
#include "engine/resources/ChildBinding.h"
#include "ui/framework/UIPanel.h"

class BtnCommon;
namespace engine {
class Button;
class SkeletalAnimation;
class Text;
}  // namespace engine

class PanelPopFirstCompleteData : public UIPanelData {
public:
    std::shared_ptr<::RewardItem> RewardItem;
    std::function<void()> OnComplete;
};

class PanelPopFirstComplete : public UIPanel {
public:
    // data/skeletal/<name>.json: the box's parts and its clips "Loop" and "Open".
    static constexpr const char* SkeletonName = "firstwin_box";
    static void RegisterTemplateComponents();
    void BindChildren(engine::ChildBinding& bind);

    engine::Text* TextTitle = nullptr;
    BtnCommon* BtnClaim = nullptr;
    engine::Text* TextNext = nullptr;
    engine::Button* BtnNext = nullptr;  // the button on TextNext
    engine::Object* KorvelBox = nullptr;
    engine::SkeletalAnimation* skeletonGraphic = nullptr;

    bool IsReward() const { return _isReward; }
    // The choices: not now, and the rewarded video's result.
    void OnNotNow();
    void OnRewarded(bool result);

protected:
    void OnOpen(const UIDataPtr& uiData) override;
    void OnLanguageChange(const GEvent_Language_Change*) override;
    void OnClose() override {}
    void ClearUIComponents() override;

private:
    void OnBoxOpened();
    void Complete();

    std::shared_ptr<PanelPopFirstCompleteData> _data;
    bool _isReward = false;
    bool _completed = false;
};
