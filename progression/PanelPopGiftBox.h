// progression/PanelPopGiftBox.h: the gift box of a full gift bar: it flies in from the bar, is claimed (the
// first box of a player for free, later ones by a rewarded video), opens, and gives a skin not owned yet or
// 200 coins.
#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "core/GEnum.h"
#include "engine/resources/ChildBinding.h"
#include "engine/tween/Tweens.h"
#include "progression/PanelPopGiftBoxData.h"
#include "ui/framework/UIPanel.h"

namespace engine {
class Button;
class Image;
class SkeletalAnimation;
class Text;
}  // namespace engine
class BtnCommon;
class TextBase;

class PanelPopGiftBox : public UIPanel {
public:
    static constexpr std::int32_t CoinPrize = 200;

    // The prize of an opened box for a draw r of 1 to 100: the kind of skin, or none for the coins. `kinds`
    // are the kinds that still have buyable skins, in the order board, photo frame, effect; `drawKind` picks
    // one of them.
    static std::optional<GEnum::ItemType> Prize(bool paid, int r, const std::vector<GEnum::ItemType>& kinds,
                                                int drawKind);

    static void RegisterTemplateComponents();
    void BindChildren(engine::ChildBinding& bind);

    const std::shared_ptr<PanelPopGiftBoxData>& Data() const { return _data; }
    bool FreeBox() const { return !_firstFreeClaim; }
    // A claim with the video's result (true for the free box).
    void Claim(bool result);
    // The box's own button on a paid box: the video asked for by hand.
    void RequestVideo();
    void OnBtnClose();

protected:
    void OnOpen(const UIDataPtr& uiData) override;
    void OnLanguageChange(const GEvent_Language_Change*) override;
    void OnClose() override;
    void ClearUIComponents() override;

private:
    void FlyIn();
    void OpenTheBox();
    void OnVideoResult(bool getReward);

    std::shared_ptr<PanelPopGiftBoxData> _data;
    bool _firstFreeClaim = true;
    bool _bound = false;
    bool _opening = false;

    engine::Image* _imgBaseBg = nullptr;
    engine::Object* _imgTitleBg = nullptr;
    TextBase* _textTitle = nullptr;
    engine::Image* _imgBox = nullptr;
    engine::SkeletalAnimation* _korvelBox = nullptr;
    engine::Button* _korvelBoxButton = nullptr;
    engine::SkeletalAnimation* _korvelBoxCollection = nullptr;
    engine::Object* _cgBtnHolder = nullptr;
    BtnCommon* _btnClaim = nullptr;
    engine::Button* _btnClose = nullptr;
    engine::Text* _btnCloseText = nullptr;
};
