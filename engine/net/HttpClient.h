// engine/net/HttpClient.h: the one HTTP client of the engine, over libcurl. Requests run on one I/O
// thread; their completions run on a small pool of worker threads, never on the caller's thread.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

enum class HttpMethod { Get, Post, Delete };

// A URL-encoded form body: fields in the order given.
struct HttpFormBody {
    std::vector<std::pair<std::string, std::string>> Fields;
};

// One part of a multipart/form-data body; a part with a file name is sent as a file.
struct HttpPart {
    std::string Name;
    std::string Data;
    std::string FileName;
    std::string ContentType;
};

struct HttpMultipartBody {
    std::vector<HttpPart> Parts;
};

// A body with its own content type ("application/json; charset=utf-8" for JSON text).
struct HttpRawBody {
    std::string Data;
    std::string ContentType;
};

using HttpBody = std::variant<std::monostate, HttpRawBody, HttpFormBody, HttpMultipartBody>;

struct HttpRequest {
    HttpMethod Method = HttpMethod::Get;
    std::string Url;
    std::vector<std::pair<std::string, std::string>> Headers;
    HttpBody Body;
    // Whole-request time-out in milliseconds.
    std::int64_t TimeoutMs = 10000;
    // A reply body larger than this fails the request; pictures and records are far smaller.
    std::size_t MaxBodyBytes = 16 * 1024 * 1024;
};

enum class HttpError {
    None,       // a reply arrived (any status)
    Transport,  // no reply: connection, DNS, TLS, time-out
    Other,      // no usable reply: refused address, body over the cap, internal failure
};

struct HttpResponse {
    HttpError Error = HttpError::None;
    std::string ErrorText;
    int Status = 0;
    std::string Body;
    // The Content-Length the server announced, -1 when it sent none.
    std::int64_t ContentLength = -1;
    bool Ok() const { return Error == HttpError::None; }
};

// Caches that requests may share (DNS and TLS sessions). Clients keep the handler they were given, so a
// renewed handler never disturbs a request in flight.
class HttpHandler {
public:
    HttpHandler();
    ~HttpHandler();
    HttpHandler(const HttpHandler&) = delete;
    HttpHandler& operator=(const HttpHandler&) = delete;
    void* Native() const { return _share; }

private:
    struct Locks;
    std::unique_ptr<Locks> _locks;
    void* _share = nullptr;
};

class HttpClient {
public:
    using Callback = std::function<void(HttpResponse)>;

    // The process-wide client; its threads stop when the process exits.
    static HttpClient& Shared();

    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Never blocks and never throws; the callback runs exactly once, on a worker thread. Only http and
    // https addresses are accepted, certificates are verified and TLS below 1.2 is not offered.
    void Send(HttpRequest request, Callback callback, std::shared_ptr<HttpHandler> handler = nullptr);

    // Runs work on the client's worker threads, for completions that need no request.
    void RunOnWorker(std::function<void()> work);

    // Requests and worker jobs sent and not yet finished, their callbacks included.
    std::size_t Outstanding() const;

    // Percent-encodes every byte outside the unreserved set (RFC 3986).
    static std::string UrlEncode(const std::string& text);

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine
