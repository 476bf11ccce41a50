/*
 * Sends GET, POST and DELETE requests and reports each outcome through the `Done` of its Pending.
 * The three builders turn a Pending into an engine request and meet in Request, which sets the
 * time and size limits, repeats attempts that got no usable response and normalises the body.
 * Address, key and limits live in one static record whose accessors return references, so a value
 * assigned through them applies to later requests. Image downloads take a shorter path of their
 * own, without retries.
 */
#include "online/NetworkUtil.h"

#include <ifaddrs.h>
#include <net/if.h>

#include <cctype>
#include <cmath>
#include <cstdio>

#include "core/BrynLog.h"
#include "core/GameConfig.h"
#include "core/Settings.h"
#include "core/Util.h"
#include "online/VantorHttpClient.h"

namespace {

constexpr const char* Tag = "NetworkTool";

std::int64_t ToMs(double seconds) {
    // Written as a negation so that NaN is caught as well as zero and negative values; all of them
    // give 1 ms. Otherwise 2.5 seconds gives 2500.
    if (!(seconds > 0)) return 1;
    return static_cast<std::int64_t>(std::llround(seconds * 1000.0));
}

// The text of a query value: strings without the quotes dump() would add, null as nothing,
// booleans capitalised, and the rest as JSON writes it.
std::string PlainText(const nlohmann::ordered_json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_null()) return "";
    if (value.is_boolean()) return value.get<bool>() ? "True" : "False";
    return value.dump();
}

VantorHttpClient::Client ClientFor(double timeOut) {
    auto client = VantorHttpClient::Instance();
    client.TimeoutMs = ToMs(timeOut);
    return client;
}

std::vector<std::pair<std::string, std::string>> HeaderList(const NetworkUtil::HeaderMap& headers) {
    return {headers.begin(), headers.end()};
}

}  // namespace

struct NetworkUtil::Values {
    std::string DomainName;
    std::string MD5Key;
    double TimeOut = 10;
    std::size_t MaxBodyBytes = 16 * 1024 * 1024;
};

// The record is built on first use, and C++ runs the initialiser of a local static once even if
// several threads arrive together. The settings are read at that moment only; later changes have
// to go through the accessors.
NetworkUtil::Values& NetworkUtil::Static() {
    static Values values = [] {
        Values v;
        v.DomainName = GameConfig::MAIN_URL;
        v.MD5Key = GameConfig::MD5_Key;
        auto section = Settings::Section("NetworkUtil");
        // A value that is missing, not a number or not above zero leaves the default of 10
        // seconds.
        if (auto it = section.find("TimeOut");
            it != section.end() && it->is_number() && it->get<double>() > 0) {
            v.TimeOut = it->get<double>();
        }
        // The unsigned test refuses negative and fractional numbers, which leaves the default of
        // 16777216 bytes.
        if (auto it = section.find("MaxBodyBytes"); it != section.end() && it->is_number_unsigned()) {
            v.MaxBodyBytes = it->get<std::size_t>();
        }
        return v;
    }();
    return values;
}

std::string& NetworkUtil::DomainName() {
    return Static().DomainName;
}
std::string& NetworkUtil::MD5Key() {
    return Static().MD5Key;
}
double& NetworkUtil::DefaultTimeOut() {
    return Static().TimeOut;
}
std::size_t& NetworkUtil::MaxBodyBytes() {
    return Static().MaxBodyBytes;
}

void NetworkUtil::RequireObject(const nlohmann::json& json) {
    if (!json.is_object())
        throw std::runtime_error(std::string("expected a JSON object, got ") + json.type_name());
}

std::string NetworkUtil::NormaliseBody(const std::string& body) {
    // An empty body and a bare null become an empty object, so code that parses the result and
    // requires an object does not fail on them.
    if (body.empty() || body == "null") return "{}";
    // A JSON reply is never emptied, even when one of its texts says DONE.
    if (nlohmann::json::accept(body)) return body;
    // Reached only by text that is not JSON: a plain "DONE" becomes "{}", while {"msg":"DONE"} has
    // already been returned whole. Other text passes unchanged to whoever parses it.
    if (body.find("DONE") != std::string::npos) return "{}";
    return body;
}

std::string NetworkUtil::StatusName(int status) {
    static const std::map<int, const char*> names = {
        {100, "Continue"},
        {200, "OK"},
        {201, "Created"},
        {202, "Accepted"},
        {204, "NoContent"},
        {301, "MovedPermanently"},
        {302, "Found"},
        {304, "NotModified"},
        {400, "BadRequest"},
        {401, "Unauthorized"},
        {403, "Forbidden"},
        {404, "NotFound"},
        {405, "MethodNotAllowed"},
        {408, "RequestTimeout"},
        {409, "Conflict"},
        {410, "Gone"},
        {413, "RequestEntityTooLarge"},
        {415, "UnsupportedMediaType"},
        {422, "UnprocessableEntity"},
        {429, "TooManyRequests"},
        {500, "InternalServerError"},
        {501, "NotImplemented"},
        {502, "BadGateway"},
        {503, "ServiceUnavailable"},
        {504, "GatewayTimeout"},
    };
    auto it = names.find(status);
    // A status outside the table is shown as its number, so 418 gives "418".
    return it == names.end() ? std::to_string(status) : it->second;
}

std::string NetworkUtil::BuildQueryUrl(const std::string& url, const ParamMap& query) {
    // Besides leaving the address without a bare "?", this guarantees at least one pair below, so
    // the final pop_back removes an "&". For {"start":1,"length":20} the result ends in
    // "?start=1&length=20".
    if (!query.is_object() || query.empty()) return url;
    std::string out = url + "?";
    for (const auto& [key, value] : query.items()) {
        out +=
            engine::HttpClient::UrlEncode(key) + "=" + engine::HttpClient::UrlEncode(PlainText(value)) + "&";
    }
    out.pop_back();
    return out;
}

void NetworkUtil::GetRequest(Pending pending, Param param) {
    BrynLog::StaticLog(Tag, " Send Get Request:{0}", pending.Url);
    engine::HttpRequest request;
    request.Method = engine::HttpMethod::Get;
    request.Url = pending.Url;
    // Only a ParamMap becomes a query; any other kind of parameter leaves the address as it is.
    if (const auto* query = std::get_if<ParamMap>(&param)) request.Url = BuildQueryUrl(pending.Url, *query);
    request.Headers = HeaderList(pending.Headers);
    // Retry counts the attempts after the first. With Retry 2 the counter runs 1, 0, -1, which
    // makes three sends; with Retry 0 it starts at -1 and the first failure is final. It is read
    // before the call because `pending` is moved there, and the order in which arguments are
    // evaluated is not fixed.
    int counter = pending.Retry - 1;
    Request(std::move(request), std::move(pending), counter);
}

void NetworkUtil::PostRequest(Pending pending, Param param) {
    BrynLog::StaticLog(Tag, "Send Post Request:{0}", pending.Url);
    engine::HttpRequest request;
    request.Method = engine::HttpMethod::Post;
    request.Url = pending.Url;
    bool supported = true;
    std::visit(
        [&](auto& value) {
            using V = std::decay_t<decltype(value)>;
            // A string is taken as finished JSON and sent unchanged. `param` is this function's
            // own copy, so its text or form can be moved into the request.
            if constexpr (std::is_same_v<V, std::string>) {
                BrynLog::StaticLog(Tag, "Json: {0}", value);
                request.Body = engine::HttpRawBody{std::move(value), "application/json; charset=utf-8"};
            } else if constexpr (std::is_same_v<V, engine::HttpFormBody> ||
                                 std::is_same_v<V, engine::HttpMultipartBody>) {
                request.Body = std::move(value);
            } else if constexpr (std::is_same_v<V, ParamMap>) {
                // Only an object is accepted from a ParamMap; an array or a single value counts as
                // unsupported.
                if (value.is_object()) {
                    request.Body = engine::HttpRawBody{value.dump(), "application/json; charset=utf-8"};
                } else {
                    BrynLog::StaticLog(Tag, "Invalid Param Type: {0}", std::string(value.type_name()));
                    supported = false;
                }
            } else {
                supported = false;
            }
        },
        param);
    if (!supported) {
        // Nothing is sent, but the caller still hears back once.
        engine::HttpClient::Shared().RunOnWorker([done = std::move(pending.Done)] { done(Reply{}); });
        return;
    }
    request.Headers = HeaderList(pending.Headers);
    int counter = pending.Retry - 1;
    Request(std::move(request), std::move(pending), counter);
}

void NetworkUtil::DeleteRequest(Pending pending) {
    BrynLog::StaticLog(Tag, " Send Delete Request:{0}", pending.Url);
    engine::HttpRequest request;
    request.Method = engine::HttpMethod::Delete;
    request.Url = pending.Url;
    request.Headers = HeaderList(pending.Headers);
    int counter = pending.Retry - 1;
    Request(std::move(request), std::move(pending), counter);
}

void NetworkUtil::Request(engine::HttpRequest request, Pending pending, int counter) {
    request.MaxBodyBytes = MaxBodyBytes();
    auto client = ClientFor(pending.TimeOut);
    // Shared because the response handler runs after this function has returned and may pass the
    // record on to a delayed retry. `url` in the handler refers into it.
    auto shared = std::make_shared<Pending>(std::move(pending));
    // One request is sent and the other stays in the handler for a retry. The copy is made
    // beforehand because, within the call, `request` could be moved into the handler before it was
    // copied.
    engine::HttpRequest copy = request;
    client.Send(
        std::move(copy), [request = std::move(request), shared, counter](engine::HttpResponse response) {
            const std::string& url = shared->Url;
            if (!response.Ok()) {
                BrynLog::StaticLog(Tag, "Network Debug {0}{1}{2}", url,
                                   response.Error == engine::HttpError::Transport ? "————Request Failed 2:"
                                                                                  : "————Request Failed 3:",
                                   response.ErrorText);
                // Only a response that is not Ok is repeated. Returning without calling Done is
                // deliberate: the next attempt now owes the caller the answer, and the last one
                // gives it, so Done runs once per request.
                if (counter >= 0) {
                    Util::Delay(shared->RetryInterval,
                                [request, shared, counter] { Request(request, *shared, counter - 1); });
                    return;
                }
                shared->Done(Reply{});
                return;
            }
            // A status outside 200 to 299 is still an answer from the server, so it is not
            // retried. Done gets the status with an empty body, whereas the default Reply{} above
            // stands for no usable response.
            if (response.Status < 200 || response.Status >= 300) {
                BrynLog::StaticLog(Tag, "Network Debug {0}————Request Failed 1:{1}", url,
                                   StatusName(response.Status));
                shared->Done(Reply{true, response.Status, {}});
                return;
            }
            BrynLog::StaticLog(Tag, "Network Debug{0}————Request Success：", url);
            shared->Done(Reply{true, response.Status, NormaliseBody(response.Body)});
        });
}

void NetworkUtil::LogParsed(const std::string& url) {
    BrynLog::StaticLog(Tag, "Network Debug{0}———— data：result:{1}", url, std::string("True"));
}

void NetworkUtil::LogUnparsable(const std::string& url, const std::string& error) {
    BrynLog::StaticLog(Tag, "Network Debug {0}————Request Failed 3:{1}", url, error);
}

void NetworkUtil::SendGetImageRequest(const std::string& url, ImageCallback callback) {
    if (url.size() < 10) {
        if (callback) callback(std::nullopt, std::nullopt);
        return;
    }
    // Image downloads use a fixed 10 seconds, whatever DefaultTimeOut holds.
    auto client = ClientFor(10);
    BrynLog::StaticLog(Tag, "Send Get Image Request:{0}", url);
    engine::HttpRequest request;
    request.Url = url;
    request.MaxBodyBytes = MaxBodyBytes();
    client.Send(std::move(request), [url, callback = std::move(callback)](engine::HttpResponse response) {
        if (!response.Ok()) {
            BrynLog::StaticLog(Tag, "Request Failed:{0}", response.ErrorText);
            if (callback)
                callback(std::nullopt, std::map<std::string, std::string>{{"err", response.ErrorText}});
            return;
        }
        BrynLog::StaticLog(Tag, "Download Success:{0}", url);
        // A negative ContentLength is logged as an empty text.
        BrynLog::StaticLog(
            Tag, "Download Size:{0}",
            response.ContentLength >= 0 ? std::to_string(response.ContentLength) : std::string());
        std::vector<std::uint8_t> bytes(response.Body.begin(), response.Body.end());
        if (callback) callback(std::move(bytes), std::nullopt);
    });
}

bool NetworkUtil::IsLoopbackAddress(const std::string& url) {
    std::size_t start = url.find("://");
    start = start == std::string::npos ? 0 : start + 3;
    std::size_t end = url.find_first_of("/?#", start);
    std::string authority = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // The user part has to go before the port is cut off, since "user:word@host" has a colon of
    // its own. The last "@" is the one that separates.
    if (std::size_t at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);
    std::string host;
    // An IPv6 host contains colons, so it ends at its bracket instead: "[::1]:80" gives "[::1]".
    // If the bracket is not closed, npos + 1 wraps to 0 and the host is empty.
    if (!authority.empty() && authority[0] == '[') {
        host = authority.substr(0, authority.find(']') + 1);
    } else {
        host = authority.substr(0, authority.find(':'));
    }
    for (auto& c : host) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (host == "localhost" || host == "[::1]") return true;
    // 127.0.0.0/8, written as four decimal parts.
    unsigned a, b, c, d;
    char tail;
    return std::sscanf(host.c_str(), "%u.%u.%u.%u%c", &a, &b, &c, &d, &tail) == 4 && a == 127 && b < 256 &&
           c < 256 && d < 256;
}

bool NetworkUtil::InternetConnected() {
    // Reachable means some interface other than loopback is up, or the backend runs on this machine;
    // nothing is probed.
    bool connected = IsLoopbackAddress(DomainName());
    ifaddrs* list = nullptr;
    // The interfaces are only listed if the backend is not local, and the list is freed only when
    // getifaddrs succeeded in making it.
    if (!connected && getifaddrs(&list) == 0) {
        for (ifaddrs* a = list; a; a = a->ifa_next) {
            // getifaddrs may return entries without an address; these are skipped along with
            // loopback.
            if (!a->ifa_addr || (a->ifa_flags & IFF_LOOPBACK)) continue;
            // UP means the interface is enabled and RUNNING that it is operational; an enabled
            // port with no cable does not count. One match is enough.
            if ((a->ifa_flags & IFF_UP) && (a->ifa_flags & IFF_RUNNING)) {
                connected = true;
                break;
            }
        }
        freeifaddrs(list);
    }
    BrynLog::StaticLog(Tag, "Connect: {0}", std::string(connected ? "True" : "False"));
    return connected;
}
