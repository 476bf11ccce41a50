// progression/PanelPopCollectionReward.h: the opened collection box: the box flies in from the bar, opens,
// and shows the new collection (collected into the album button) or gives the coins again with their
// animation.
#pragma once
#include <memory>

#include "engine/resources/ChildBinding.h"
#include "engine/tween/Tweens.h"
#include "progression/PanelPopCollectionRewardData.h"
#include "ui/framework/UIPanel.h"

namespace engine {
class Image;
class Text;
class SkeletalAnimation;
}  // namespace engine
class BtnCommon;
class TextBase;

class PanelPopCollectionReward : public UIPanel {
public:
    static void RegisterTemplateComponents();
    void BindChildren(engine::ChildBinding& bind);

    const std::shared_ptr<PanelPopCollectionRewardData>& Data() const { return _data; }
    void OnCollect();

protected:
    void OnOpen(const UIDataPtr& uiData) override;
    void OnLanguageChange(const GEvent_Language_Change*) override;
    void OnClose() override;
    void ClearUIComponents() override;
    void Update() override;

private:
    void FlyIn();
    void OpenBox();
    void ShowCollection();
    void GiveCoins();

    std::shared_ptr<PanelPopCollectionRewardData> _data;
    bool _bound = false;
    bool _collecting = false;

    engine::Image* _imgBaseBg = nullptr;
    engine::Image* _imgBox = nullptr;
    engine::Object* _btnCollection = nullptr;
    engine::Image* _imgLight = nullptr;
    engine::SkeletalAnimation* _korvelBox = nullptr;
    engine::Image* _imgCollectionIcon = nullptr;
    engine::Text* _textCollectionName = nullptr;
    TextBase* _textTitle = nullptr;
    BtnCommon* _btnCollect = nullptr;
};
