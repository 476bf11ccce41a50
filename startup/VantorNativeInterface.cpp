/*
 * Receives texts from the Android side by message name and hands each to the service or event that
 * wants it. The referrer is the only one that is parsed: InstallReferrrerCallBack splits it into
 * an event name and parameters and logs them.
 */
#include "startup/VantorNativeInterface.h"

#include <map>

#include "ads/AnalyticService.h"
#include "core/MobileService.h"
#include "core/StatusUtil.h"

namespace {
// Empty pieces are kept, so "a,,b" gives "a", "", "b" and an empty text gives one empty piece; the
// result always has a first element.
std::vector<std::string> Split(const std::string& text, char sep) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        auto at = text.find(sep, start);
        parts.push_back(text.substr(start, at - start));
        if (at == std::string::npos) return parts;
        start = at + 1;
    }
}
}  // namespace

void VantorNativeInterface::Awake() {
    OnMessage("SetDeviceToken", [this](const std::string& t) { SetDeviceToken(t); });
    OnMessage("InstallReferrrerCallBack", [this](const std::string& t) { InstallReferrrerCallBack(t); });
    OnMessage("OnAskPhotoCallback", [this](const std::string& t) { OnAskPhotoCallback(t); });
    OnMessage("OnPhotoSaveCallback", [this](const std::string& t) { OnPhotoSaveCallback(t); });
}

void VantorNativeInterface::SetDeviceToken(const std::string& token) {
    MobileService::Instance().SetDeviceToken(token);
}

// "ev&a,1|b,2" logs ev with a=1 and b=2; "ev" alone logs it without parameters, and "ev&" logs
// nothing.
void VantorNativeInterface::InstallReferrrerCallBack(const std::string& trackerName) {
    StatusUtil::GetInstallReferrerInfo(true);
    try {
        auto parts = Split(trackerName, '&');
        if (parts.size() == 1) {
            AnalyticService::Instance().LogEvent(parts[0]);
            return;
        }
        if (parts[1].empty()) return;
        ParamMap parameters;
        for (const auto& piece : Split(parts[1], '|')) {
            auto fields = Split(piece, ',');
            if (fields.size() < 2) continue;
            // One repeated key drops the whole event, while a piece without a comma is only
            // skipped.
            if (parameters.ContainsKey(fields[0])) throw std::invalid_argument("repeated key " + fields[0]);
            parameters.Add(fields[0], ParamValue(fields[1]));
        }
        AnalyticService::Instance().LogEvent(parts[0], parameters);
    } catch (const std::exception&) {
        // A malformed referrer is dropped; the flag stays set.
    }
}

void VantorNativeInterface::OnAskPhotoCallback(const std::string& result) {
    if (OnAskPhotoCallbackCallBack.HasSubscribers()) OnAskPhotoCallbackCallBack.Raise(result);
}

void VantorNativeInterface::OnPhotoSaveCallback(const std::string& result) {
    if (OnPhotoSaveCallbackCallBack.HasSubscribers()) OnPhotoSaveCallbackCallBack.Raise(result);
}
