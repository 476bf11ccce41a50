/*
 * Keeps the backend session token in StatusUtil and hands it, alone or inside a header map, to
 * callers that may have to wait for it. A header request goes through the token lookup, and only
 * an empty stored token leads on to registration through NetInfoUtil. `_mutex` guards the flag and
 * the waiting list that these calls share, and the callbacks run outside it. The other functions
 * read settings and the locale's environment variables.
 */
#include "online/NetInfoService.h"

#include <cstdlib>

#include "core/Settings.h"
#include "core/StatusUtil.h"
#include "online/NetInfoUtil.h"

namespace {
std::string SettingText(const char* key) {
    auto section = Settings::Section("NetInfoService");
    auto it = section.find(key);
    return it != section.end() && it->is_string() ? it->get<std::string>() : std::string();
}
}  // namespace

std::string NetInfoService::LocalAccountToken() const {
    return StatusUtil::AccountToken();
}

void NetInfoService::LocalAccountToken(const std::string& token) {
    StatusUtil::AccountToken(token);
}

void NetInfoService::GetLocalAccountToken(TokenCallback callback) {
    std::string token = LocalAccountToken();
    if (!token.empty()) {
        callback(token);
        return;
    }
    RequestToken(std::move(callback));
}

void NetInfoService::RequestToken(TokenCallback callback) {
    {
        // The first caller raises `_registering` and goes on to send; callers that come before the
        // reply only join `_waiting`. The lock ends with this block, so it is not held while the
        // request goes out.
        std::lock_guard lock(_mutex);
        _waiting.push_back(std::move(callback));
        if (_registering) return;
        _registering = true;
    }
    NetInfoUtil::RequestToken(GetRequestHeader(), [](std::optional<std::string> token) {
        auto& self = Instance();
        // A failed registration leaves the stored token as it was. A good one is stored before the
        // flag drops, so a lookup made after that finds it instead of registering again.
        if (token && !token->empty()) self.LocalAccountToken(*token);
        std::vector<TokenCallback> waiting;
        {
            // List and flag change under one lock: a caller is either in the swapped list or finds
            // the flag down and sends its own request. The callbacks run after the unlock, so one
            // of them may call RequestToken again without blocking on this mutex.
            std::lock_guard lock(self._mutex);
            waiting.swap(self._waiting);
            self._registering = false;
        }
        std::string stored = self.LocalAccountToken();
        for (auto& cb : waiting) {
            if (cb) cb(stored);
        }
    });
}

void NetInfoService::GetRequestHeaderAsyn(HeaderCallback callback) {
    GetLocalAccountToken([callback = std::move(callback)](const std::string& token) {
        NetworkUtil::HeaderMap headers{
            {"X-CLIENT", "android/" + AppVersion()},
            {"X-ZKM-SESSION-TOKEN", token},
            {"X-COUNTRY", CountryCode()},
        };
        callback(headers);
    });
}

NetworkUtil::HeaderMap NetInfoService::GetRequestHeader() const {
    return {{"X-CLIENT", "android/" + AppVersion()}};
}

std::string NetInfoService::GetUserId() const {
    std::string token = LocalAccountToken();
    // Without a "_", find gives npos and substr keeps the whole text: "12_ab" gives "12", "ab"
    // stays "ab".
    return token.substr(0, token.find('_'));
}

std::string NetInfoService::AppVersion() {
    return SettingText("AppVersion");
}

std::string NetInfoService::PackageName() {
    return SettingText("PackageName");
}

std::string NetInfoService::CountryCode() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // Unset and empty variables are passed over; the first one with text decides, even if it
        // names no country. LC_ALL "C" gives "" although LANG may be "en_US".
        if (!value || !*value) continue;
        std::string locale = value;
        auto underscore = locale.find('_');
        if (underscore == std::string::npos) return "";
        std::string country = locale.substr(underscore + 1, 2);
        bool letters = country.size() == 2 && std::isupper(static_cast<unsigned char>(country[0])) &&
                       std::isupper(static_cast<unsigned char>(country[1]));
        return letters ? country : "";
    }
    return "";
}
