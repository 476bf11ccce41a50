// online/NetworkUtil.h: the game's one HTTP client. Every backend, feedback and file-service call sends
// one request, reads the reply into a response record and hands it (or nothing) to a callback that runs
// once, on a worker thread.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/net/HttpClient.h"

class NetworkUtil {
public:
    // The base of every response record. Records of other classes add fields named as the reply's keys
    // and read them in FromJson.
    struct ResponseData {
        virtual ~ResponseData() = default;
        std::int32_t eCode = 0;
        bool result = false;
        std::string JsonStr;
        // Throws when the text does not fit the record; the base only demands an object.
        virtual void FromJson(const nlohmann::json& json) { RequireObject(json); }

        // Reads `key` into `out` when present and not null; throws when its type does not fit, and for an
        // integer field also when the number lies outside the field's range (the library would wrap it).
        template <class V>
        static void ReadField(const nlohmann::json& json, const char* key, V& out) {
            auto it = json.find(key);
            if (it == json.end() || it->is_null()) return;
            if constexpr (std::is_integral_v<V> && !std::is_same_v<V, bool>) {
                if (!it->is_number_integer())
                    throw std::runtime_error(std::string(key) + " is not an integer");
                bool fits = it->is_number_unsigned()
                                ? it->template get<std::uint64_t>() <=
                                      static_cast<std::uint64_t>(std::numeric_limits<V>::max())
                                : std::in_range<V>(it->template get<std::int64_t>());
                if (!fits) throw std::runtime_error(std::string(key) + " is out of range");
                out = it->template get<V>();
            } else {
                it->get_to(out);
            }
        }
    };

    enum class RequestType { Post = 0, Get = 1, Delete = 2 };

    // A map of string to value: an ordered JSON object, so the query and the body keep the caller's order.
    using ParamMap = nlohmann::ordered_json;
    using Param =
        std::variant<std::monostate, std::string, engine::HttpFormBody, engine::HttpMultipartBody, ParamMap>;
    using HeaderMap = std::map<std::string, std::string>;

    template <class T>
    struct NetworkConfig {
        static_assert(std::is_base_of_v<ResponseData, T> && std::is_default_constructible_v<T>);
        std::string Url;
        NetworkUtil::Param Param;
        HeaderMap HeaderDic;
        // Seconds over the whole request; fractions allowed so tests need not wait ten seconds.
        double TimeOut = NetworkUtil::DefaultTimeOut();
        std::int32_t Retry = 0;
        float RetryInterval = 0;
        std::function<void(std::shared_ptr<T>)> CallBack;
    };

    using ImageCallback = std::function<void(std::optional<std::vector<std::uint8_t>> bytes,
                                             std::optional<std::map<std::string, std::string>> error)>;

    // The values fixed on first use: the backend base address (ends with "/") and the request-signing key
    // from GameConfig, the time-out of every request (seconds, setting "NetworkUtil"/"TimeOut", 10 unless
    // set) and the largest reply body read (bytes, "NetworkUtil"/"MaxBodyBytes"). Tests may change them.
    static std::string& DomainName();
    static std::string& MD5Key();
    static double& DefaultTimeOut();
    static std::size_t& MaxBodyBytes();

    template <class T>
    static void SendGetRequest(NetworkConfig<T> config) {
        NetworkUtil::Param param = std::move(config.Param);
        GetRequest(Prepare(std::move(config)), std::move(param));
    }
    template <class T>
    static void SendGetRequest(const std::string& url, std::function<void(std::shared_ptr<T>)> callback) {
        SendGetRequest<T>(url, ParamMap(), HeaderMap(), std::move(callback));
    }
    template <class T>
    static void SendGetRequest(const std::string& url, HeaderMap headers,
                               std::function<void(std::shared_ptr<T>)> callback) {
        SendGetRequest<T>(url, ParamMap(), std::move(headers), std::move(callback));
    }
    template <class T>
    static void SendGetRequest(const std::string& url, ParamMap query, HeaderMap headers,
                               std::function<void(std::shared_ptr<T>)> callback) {
        NetworkConfig<T> config;
        config.Url = url;
        if (!query.is_null()) config.Param = std::move(query);
        config.HeaderDic = std::move(headers);
        config.CallBack = std::move(callback);
        SendGetRequest<T>(std::move(config));
    }

    template <class T>
    static void SendPostRequest(NetworkConfig<T> config) {
        NetworkUtil::Param param = std::move(config.Param);
        PostRequest(Prepare(std::move(config)), std::move(param));
    }
    template <class T>
    static void SendPostRequest(const std::string& url, Param body,
                                std::function<void(std::shared_ptr<T>)> callback) {
        SendPostRequest<T>(url, std::move(body), HeaderMap(), std::move(callback));
    }
    template <class T>
    static void SendPostRequest(const std::string& url, Param body, HeaderMap headers,
                                std::function<void(std::shared_ptr<T>)> callback) {
        NetworkConfig<T> config;
        config.Url = url;
        config.Param = std::move(body);
        config.HeaderDic = std::move(headers);
        config.CallBack = std::move(callback);
        SendPostRequest<T>(std::move(config));
    }

    template <class T>
    static void SendDeleteRequest(const std::string& url, HeaderMap headers,
                                  std::function<void(std::shared_ptr<T>)> callback) {
        NetworkConfig<T> config;
        config.Url = url;
        config.HeaderDic = std::move(headers);
        config.CallBack = std::move(callback);
        DeleteRequest(Prepare(std::move(config)));
    }

    static void SendGetImageRequest(const std::string& url, ImageCallback callback);
    // A non-loopback interface is up, or the backend itself is on this machine (a loopback address).
    static bool InternetConnected();
    // The address's host is "localhost", 127.x.x.x or [::1].
    static bool IsLoopbackAddress(const std::string& url);

    static void RequireObject(const nlohmann::json& json);

    // The reply text after the body rules: empty or "null" become "{}", and so does a body that is not
    // JSON but holds "DONE" (the backend's plain acknowledgement).
    static std::string NormaliseBody(const std::string& body);
    // The status's name as the log shows it ("NotFound"), or its number when it has none.
    static std::string StatusName(int status);
    // The address with the query appended, keys and values URL-encoded.
    static std::string BuildQueryUrl(const std::string& url, const ParamMap& query);

    // What the reply step hands the typed step: no reply, a non-2xx status, or a 2xx normalised text.
    struct Reply {
        bool Arrived = false;
        int Status = 0;
        std::string Text;
    };
    // One request as the untyped steps see it; `Parse` fills the typed record and calls back.
    struct Pending {
        std::string Url;
        HeaderMap Headers;
        double TimeOut = 10;
        std::int32_t Retry = 0;
        float RetryInterval = 0;
        std::function<void(const Reply&)> Done;
    };

private:
    struct Values;
    static Values& Static();

    template <class T>
    static Pending Prepare(NetworkConfig<T> config) {
        Pending pending;
        pending.Url = std::move(config.Url);
        pending.Headers = std::move(config.HeaderDic);
        pending.TimeOut = config.TimeOut;
        pending.Retry = config.Retry;
        pending.RetryInterval = config.RetryInterval;
        pending.Done = [callback = std::move(config.CallBack), url = pending.Url](const Reply& reply) {
            RequestCallback<T>(url, reply, callback);
        };
        return pending;
    }

    template <class T>
    static void RequestCallback(const std::string& url, const Reply& reply,
                                const std::function<void(std::shared_ptr<T>)>& callback) {
        std::shared_ptr<T> record;
        if (reply.Arrived) {
            record = std::make_shared<T>();
            record->eCode = reply.Status;
            if (reply.Status >= 200 && reply.Status < 300) {
                try {
                    record->FromJson(nlohmann::json::parse(reply.Text));
                    record->result = true;
                    record->JsonStr = reply.Text;
                    LogParsed(url);
                } catch (const std::exception& e) {
                    LogUnparsable(url, e.what());
                    record.reset();
                }
            }
        }
        if (callback) callback(std::move(record));
    }

    static void GetRequest(Pending pending, Param param);
    static void PostRequest(Pending pending, Param param);
    static void DeleteRequest(Pending pending);
    static void Request(engine::HttpRequest request, Pending pending, int counter);
    static void LogParsed(const std::string& url);
    static void LogUnparsable(const std::string& url, const std::string& error);
};
