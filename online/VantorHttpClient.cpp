/*
 * Gives out light clients that share a connection handler per named holder. A client copies the
 * handler's shared pointer when it is created, so renewing the handler affects later clients only.
 */
#include "online/VantorHttpClient.h"

void VantorHttpClient::Client::Send(engine::HttpRequest request,
                                    engine::HttpClient::Callback callback) const {
    // The client's limit replaces a time-out already set on the request.
    request.TimeoutMs = TimeoutMs;
    engine::HttpClient::Shared().Send(std::move(request), std::move(callback), Handler);
}

VantorHttpClient::Client VantorHttpClient::Holder::CreateHttpClient() {
    Client client;
    client.Handler = HttpClientHandler();
    return client;
}

std::shared_ptr<engine::HttpHandler> VantorHttpClient::Holder::HttpClientHandler() {
    return HttpClientHandler(std::chrono::steady_clock::now());
}

std::shared_ptr<engine::HttpHandler> VantorHttpClient::Holder::HttpClientHandler(
    std::chrono::steady_clock::time_point now) {
    std::lock_guard lock(_handlerLock);
    // Age counts from creation, not from last use: at exactly 120 seconds the handler is still
    // reused, beyond that it is replaced. Clients holding the old one keep it alive.
    if (_currentHandler && now - _handlerTimer <= std::chrono::seconds(handlerExpirySeconds))
        return _currentHandler;
    _currentHandler = std::make_shared<engine::HttpHandler>();
    _handlerTimer = now;
    return _currentHandler;
}

std::map<std::string, std::unique_ptr<VantorHttpClient::Holder>>& VantorHttpClient::Factory() {
    static std::map<std::string, std::unique_ptr<Holder>> factory = [] {
        std::map<std::string, std::unique_ptr<Holder>> m;
        m.emplace("", std::make_unique<Holder>());
        return m;
    }();
    return factory;
}

// The lock covers both lookup and insertion. The reference stays valid after it is released
// because holders sit on the heap and are not erased here.
VantorHttpClient::Holder& VantorHttpClient::GetHolder(const std::string& name) {
    std::lock_guard lock(_factoryLock);
    auto& slot = Factory()[name];
    if (!slot) slot = std::make_unique<Holder>();
    return *slot;
}

VantorHttpClient::Client VantorHttpClient::Instance() {
    return GetHolder("").CreateHttpClient();
}
