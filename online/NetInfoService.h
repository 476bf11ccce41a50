// online/NetInfoService.h: the backend session. Owns the session token (persisted as AccountToken),
// registers the device on first need, and builds the headers every backend call but the registration carries.
#pragma once
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "core/BrynSingleton.h"
#include "online/NetworkUtil.h"

class NetInfoService : public BrynSingleton<NetInfoService> {
public:
    using TokenCallback = std::function<void(const std::string&)>;
    using HeaderCallback = std::function<void(const NetworkUtil::HeaderMap&)>;

    void Init() {}

    std::string LocalAccountToken() const;
    void LocalAccountToken(const std::string& token);

    // The stored token at once (on the calling thread), or a new one from registration; empty when that
    // failed.
    void GetLocalAccountToken(TokenCallback callback);
    // The three session headers, after GetLocalAccountToken. The token is never logged.
    void GetRequestHeaderAsyn(HeaderCallback callback);
    // Registers the device and stores the token it gets. Calls made while a registration is out wait for it
    // and get its token, so the device is registered once.
    void RequestToken(TokenCallback callback);
    // The registration's header: "X-CLIENT" alone.
    NetworkUtil::HeaderMap GetRequestHeader() const;

    // The session token up to its first "_"; the whole token when it has none; empty without a session.
    std::string GetUserId() const;

    // Facts of the installed app: the version text and package name (settings "NetInfoService"), and the
    // country of the user's locale ("US" for "en_US.UTF-8"; empty when the locale names none).
    static std::string AppVersion();
    static std::string PackageName();
    static std::string CountryCode();

private:
    std::mutex _mutex;
    bool _registering = false;
    std::vector<TokenCallback> _waiting;
};
