// online/VantorHttpClient.h: hands out one client per request over a shared connection handler that is
// renewed once it is older than two minutes, so stale DNS and TLS sessions do not live for the process.
#pragma once
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "engine/net/HttpClient.h"

class VantorHttpClient {
public:
    static constexpr int handlerExpirySeconds = 120;

    // One request's client: its own headers and time-out over the holder's handler.
    struct Client {
        std::shared_ptr<engine::HttpHandler> Handler;
        std::int64_t TimeoutMs = 10000;
        void Send(engine::HttpRequest request, engine::HttpClient::Callback callback) const;
    };

    class Holder {
    public:
        Client CreateHttpClient();
        std::shared_ptr<engine::HttpHandler> HttpClientHandler();
        // The same, at a given moment; lets tests look two minutes ahead without waiting.
        std::shared_ptr<engine::HttpHandler> HttpClientHandler(std::chrono::steady_clock::time_point now);

    private:
        std::shared_ptr<engine::HttpHandler> _currentHandler;
        std::chrono::steady_clock::time_point _handlerTimer;
        std::mutex _handlerLock;
    };

    // A client from the holder under the empty name.
    static Client Instance();
    static Holder& GetHolder(const std::string& name);

private:
    static std::map<std::string, std::unique_ptr<Holder>>& Factory();
    static inline std::mutex _factoryLock;
};
