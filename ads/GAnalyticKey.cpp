/*
 * Turns ad events into analytics names and builds the debug checklist of those names. RewardedLog
 * maps a placement and a stage to one of the header's constants, with an empty string meaning "log
 * nothing", so callers need to test for it. AllKeyDic walks AllKeys and takes the necessary flag
 * from the templates held by TemplateService, so those tables must be loaded before it is called.
 */
#include "ads/GAnalyticKey.h"

#include "core/TemplateService.h"

namespace GAnalyticKey {

std::string RewardedLog(RewardedVideoType type, AdStatus status) {
    // Past this check the status is either UIShow or Click, which is why one bool is enough to
    // pick between the two names below.
    if (status != AdStatus::UIShow && status != AdStatus::Click) return "";
    bool show = status == AdStatus::UIShow;
    switch (type) {
        case RewardedVideoType::FirstComplete:
            return show ? Ad_firstwin_show : Ad_firstwin_click;
        case RewardedVideoType::Theme:
            return show ? Ad_theme_show : Ad_theme_click;
        case RewardedVideoType::Hint:
            // Hint has only a click event, so showing the offer gives the empty result.
            return show ? "" : Ad_hint_click;
        case RewardedVideoType::GiftComplete:
            return show ? Ad_endgift_show : Ad_endgift_click;
        case RewardedVideoType::StageReward:
            return show ? Ad_coin_show : Ad_coin_click;
        case RewardedVideoType::RemoveWaterMark:
            return show ? Ad_watermark_show : Ad_watermark_click;
        case RewardedVideoType::Continue:
            return show ? Ad_branch_show : Ad_branch_click;
        case RewardedVideoType::NewestSideComplete:
            return show ? special_levelend_rv_show : special_levelend_rv_click;
        case RewardedVideoType::None:
            break;
    }
    return "";
}

std::string InterstitialLog(InterstitialType, AdStatus) {
    return "";
}

AnalyticKeyDic AllKeyDic() {
    const auto& templates = TemplateService::Instance();
    AnalyticKeyDic dic;
    for (const char* name : AllKeys) {
        AnalyticKeyItem item{name, false, false};
        if (const auto* ad = templates.GetAdanalyticTemplate().Find(name))
            item.Necessary = ad->necessary;
        else if (const auto* row = templates.GetAnalyticTemplate().Find(name))
            item.Necessary = row->necessary;
        dic.TryAdd(name, item);
    }
    return dic;
}

}  // namespace GAnalyticKey
