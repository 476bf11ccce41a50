/*
 * Checks and exports the attribution tokens of the revenue events. Build and GetDic walk the same
 * list from Checked, so an event added there becomes both required and exported.
 */
#include "ads/QyAdConstants.h"

#include <stdexcept>
#include <utility>
#include <vector>

namespace {
// Pairs ten of the eleven tokens with their events; the Facebook one is left out, which makes it
// optional. The pointers refer into t, so t must outlive the result.
std::vector<std::pair<const char*, const QyAdjustTokens::Token*>> Checked(const QyAdjustTokenValues& t) {
    return {{QyAdEvents::EventTop10, &t.Top10Token},
            {QyAdEvents::EventTop20, &t.Top20Token},
            {QyAdEvents::EventTop30, &t.Top30Token},
            {QyAdEvents::EventTop40, &t.Top40Token},
            {QyAdEvents::EventTop50, &t.Top50Token},
            {QyAdEvents::EventTop60, &t.Top60Token},
            {QyAdEvents::EventADImpressionRevenue, &t.ADImpressionRevenueToken},
            {QyAdEvents::EventTotalAdsRevenue, &t.TotalAdsRevenue001Token},
            {QyAdEvents::EventTotalAdsRevenueM, &t.TotalAdsRevenueMToken},
            {QyAdEvents::EventTotalAdsRevenueN, &t.TotalAdsRevenueNToken}};
}
}  // namespace

QyAdjustTokens QyAdjustTokens::Builder::Build() const {
    // List order decides which gap is reported: with Top20 and Top50 both missing, the message
    // names AdLTV_OneDay_Top20Percent.
    for (auto [event, token] : Checked(_t))
        if (!*token || (*token)->empty())
            throw std::invalid_argument(std::string("Lack of token for event:") + event);
    return QyAdjustTokens(_t);
}

std::map<std::string, std::string> QyAdjustTokens::GetDic() const {
    std::map<std::string, std::string> dic;
    for (auto [event, token] : Checked(*this)) dic[event] = token->value_or("");
    return dic;
}
