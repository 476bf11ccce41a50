// progression/CellDailyReward.h: one day of the daily calendar: its label, prize and count, the today
// highlight with its turning light, and the claimed mark.
#pragma once
#include "engine/resources/ChildBinding.h"
#include "progression/DailyRewardManager.h"
#include "ui/framework/ViewController.h"

namespace engine {
class CanvasGroup;
class Image;
class Text;
}  // namespace engine

class CellDailyReward : public ViewController {
public:
    static constexpr float ClaimedAlpha = 0.8f;

    engine::CanvasGroup* FadeHolder = nullptr;
    engine::Image* ImgBg = nullptr;  // its first child is the today highlight
    engine::Image* ImgRotateLight = nullptr;
    engine::Text* TextDay = nullptr;
    engine::Image* ImgItem = nullptr;
    engine::Image* ImgItemLable = nullptr;
    engine::Text* TextItemCount = nullptr;
    engine::Image* ImgMask = nullptr;
    engine::Image* ImgRewared = nullptr;

    void SetData(const DailyRewadData& data);
    // The claimed mark lands: shown at three times its size and shrinking to it in 0.5 s.
    void PlayClaim();
    bool IsToday() const { return _isToday; }
    bool IsUnlock() const { return _isUnlock; }

    void BindChildren(engine::ChildBinding& bind);
    static void RegisterTemplateComponents();

private:
    DailyRewadData _dailyRewadData;
    bool _isToday = false;
    bool _isUnlock = false;
};
