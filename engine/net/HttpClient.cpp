/*
 * Runs HTTP requests in the background on libcurl's multi interface. Send queues a transfer and
 * wakes one I/O thread, which prepares it, drives it along with the others and turns the outcome
 * into an HttpResponse. Callbacks then run on a small worker pool, so a slow one does not hold up
 * network traffic. The incoming queue is guarded by a mutex, while the running list and the easy
 * handles belong to the I/O thread. Shutdown joins that thread first and lets the pool drain
 * afterwards, so open requests still reach their callbacks.
 */
#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace engine {

namespace {

struct CurlGlobal {
    CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
};

// libcurl needs its global setup before other use. The function-local static runs it once, even
// when several threads arrive together, and both HttpHandler and Impl call this first.
void EnsureCurl() {
    static CurlGlobal global;
}

bool HasWebScheme(const std::string& url) {
    auto startsWith = [&](std::string_view prefix) {
        if (url.size() < prefix.size()) return false;
        for (std::size_t i = 0; i < prefix.size(); ++i) {
            if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
        }
        return true;
    };
    return startsWith("http://") || startsWith("https://");
}

// Joins encoded pairs with '&': key "a b" with value "1&2" becomes a%20b=1%262. Encoding both
// sides keeps a '&' or '=' inside the data from being read as a separator.
std::string EncodeForm(const HttpFormBody& form) {
    std::string out;
    for (const auto& [key, value] : form.Fields) {
        if (!out.empty()) out += '&';
        out += HttpClient::UrlEncode(key);
        out += '=';
        out += HttpClient::UrlEncode(value);
    }
    return out;
}

// A fixed set of threads that run completions in the order they were queued.
class WorkerPool {
public:
    explicit WorkerPool(int count) {
        for (int i = 0; i < count; ++i) _threads.emplace_back([this] { Run(); });
    }
    // Sets the flag under the lock so that no thread can miss it between testing the wait
    // condition and going to sleep. The joins return only after the queue is empty, so work
    // already posted still runs.
    ~WorkerPool() {
        {
            std::lock_guard lock(_mutex);
            _stop = true;
        }
        _wake.notify_all();
        for (auto& t : _threads) t.join();
    }
    void Post(std::function<void()> work) {
        {
            std::lock_guard lock(_mutex);
            _queue.push_back(std::move(work));
        }
        _wake.notify_one();
    }

private:
    // Work is taken in queue order but runs outside the lock, so with several threads two items
    // can overlap and finish in the other order.
    void Run() {
        for (;;) {
            std::function<void()> work;
            {
                std::unique_lock lock(_mutex);
                _wake.wait(lock, [this] { return _stop || !_queue.empty(); });
                if (_queue.empty()) return;  // stopping, and everything queued has run
                work = std::move(_queue.front());
                _queue.pop_front();
            }
            try {
                work();
            } catch (...) {
                // A completion that throws must not take the worker down with it.
            }
        }
    }

    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<std::function<void()>> _queue;
    bool _stop = false;
    std::vector<std::thread> _threads;
};

}  // namespace

// One mutex for each kind of data libcurl can share, indexed by the kind passed to the lock
// callbacks. Separate kinds therefore do not block each other.
struct HttpHandler::Locks {
    std::array<std::mutex, CURL_LOCK_DATA_LAST> Mutexes;
};

HttpHandler::HttpHandler() : _locks(std::make_unique<Locks>()) {
    EnsureCurl();
    CURLSH* share = curl_share_init();
    // The share keeps this raw pointer and hands it to both callbacks, so the Locks must live as
    // long as the share does.
    curl_share_setopt(share, CURLSHOPT_USERDATA, _locks.get());
    curl_share_setopt(
        share, CURLSHOPT_LOCKFUNC, +[](CURL*, curl_lock_data data, curl_lock_access, void* user) {
            static_cast<Locks*>(user)->Mutexes[data].lock();
        });
    curl_share_setopt(
        share, CURLSHOPT_UNLOCKFUNC,
        +[](CURL*, curl_lock_data data, void* user) { static_cast<Locks*>(user)->Mutexes[data].unlock(); });
    // Transfers given the same handler reuse each other's DNS results and TLS sessions, although
    // each has an easy handle of its own.
    curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
    curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
    _share = share;
}

HttpHandler::~HttpHandler() {
    // Runs before the members are destroyed, so _locks is still there if the cleanup takes a lock.
    // No easy handle may still use the share; each Transfer keeps a shared_ptr to its handler
    // until its handle has been released.
    curl_share_cleanup(static_cast<CURLSH*>(_share));
}

struct HttpClient::Impl {
    // State of one request from Send to its callback. libcurl holds raw pointers to this object
    // and its ErrorBuffer, so it lives on the heap and only its unique_ptr moves between the
    // queues.
    struct Transfer {
        HttpRequest Request;
        Callback Done;
        std::shared_ptr<HttpHandler> Handler;
        CURL* Easy = nullptr;
        curl_slist* Headers = nullptr;
        curl_mime* Mime = nullptr;
        std::string Received;
        bool OverCap = false;
        char ErrorBuffer[CURL_ERROR_SIZE] = {};
    };

    CURLM* Multi = nullptr;
    std::mutex Mutex;
    std::deque<std::unique_ptr<Transfer>> Incoming;
    std::vector<std::unique_ptr<Transfer>> Running;
    std::atomic<bool> Stop{false};
    std::atomic<std::size_t> Outstanding{0};
    // Declared after Outstanding, so it is destroyed first: work that drains during shutdown can
    // still lower the counter.
    WorkerPool Workers{4};
    std::thread Io;

    Impl() {
        EnsureCurl();
        Multi = curl_multi_init();
        // Started last, because Loop uses Multi straight away.
        Io = std::thread([this] { Loop(); });
    }

    // The order matters. The wakeup ends a poll in progress, the join lets Loop fail the open
    // transfers and post their callbacks, and only then can the multi handle go. The pool is
    // destroyed after this body and runs what was posted.
    ~Impl() {
        Stop = true;
        curl_multi_wakeup(Multi);
        Io.join();
        curl_multi_cleanup(Multi);
    }

    void Complete(std::unique_ptr<Transfer> transfer, HttpResponse response) {
        auto done = std::move(transfer->Done);
        // Frees the request and its hold on the handler before the callback is queued. Callers
        // must already have called Release, as the Transfer does not free its curl handles itself.
        transfer.reset();
        Workers.Post([this, done = std::move(done), response = std::move(response)]() mutable {
            if (done) done(std::move(response));
            // Lowered after the callback returns, so a request still counts while its callback is
            // running.
            --Outstanding;
        });
    }

    static std::size_t OnData(char* data, std::size_t size, std::size_t count, void* user) {
        auto* transfer = static_cast<Transfer*>(user);
        std::size_t n = size * count;
        // With a cap of 100 and 90 bytes held, a chunk of 20 is refused, while one of 10 just
        // fits. OverCap lets Finish tell this stop from a network failure.
        if (transfer->Received.size() + n > transfer->Request.MaxBodyBytes) {
            transfer->OverCap = true;
            return 0;  // aborts the transfer
        }
        transfer->Received.append(data, n);
        return n;
    }

    // The easy handle goes first because it still refers to the header list and the form. Handles
    // that were never made are skipped, so this also suits a transfer whose Prepare failed or
    // never ran.
    static void Release(Transfer& t) {
        if (t.Easy) curl_easy_cleanup(t.Easy);
        if (t.Headers) curl_slist_free_all(t.Headers);
        if (t.Mime) curl_mime_free(t.Mime);
        t.Easy = nullptr;
        t.Headers = nullptr;
        t.Mime = nullptr;
    }

    // Builds the easy handle; false when the request cannot be expressed.
    bool Prepare(Transfer& t) {
        const HttpRequest& r = t.Request;
        CURL* e = curl_easy_init();
        if (!e) return false;
        t.Easy = e;
        curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
        curl_easy_setopt(e, CURLOPT_URL, r.Url.c_str());
        // Keeps libcurl from using signals for timeouts, which do not mix with threads.
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.ErrorBuffer);
        // libcurl reads 0 as no time limit, so zero and negative values become 1 ms.
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(std::max<std::int64_t>(r.TimeoutMs, 1)));
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        // Redirects are followed, up to five, so the scheme limit has to be set for them as well
        // as for the first address.
        curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
        curl_easy_setopt(e, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
        // Stops a reply early when its announced length is over the cap. A reply that announces
        // none is caught by OnData as it arrives.
        curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(r.MaxBodyBytes));
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Impl::OnData);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
        if (t.Handler) curl_easy_setopt(e, CURLOPT_SHARE, t.Handler->Native());

        std::string contentType;
        switch (r.Method) {
            case HttpMethod::Get:
                curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
                break;
            case HttpMethod::Delete:
                curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, "DELETE");
                break;
            case HttpMethod::Post:
                if (const auto* raw = std::get_if<HttpRawBody>(&r.Body)) {
                    // The size has to be set before the copy. Otherwise libcurl would measure the
                    // body as a C string and cut it at the first zero byte.
                    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE,
                                     static_cast<curl_off_t>(raw->Data.size()));
                    curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, raw->Data.c_str());
                    contentType = raw->ContentType;
                } else if (const auto* form = std::get_if<HttpFormBody>(&r.Body)) {
                    std::string encoded = EncodeForm(*form);
                    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(encoded.size()));
                    // `encoded` ends with this block, so libcurl must take its own copy.
                    curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, encoded.c_str());
                    contentType = "application/x-www-form-urlencoded";
                } else if (const auto* multi = std::get_if<HttpMultipartBody>(&r.Body)) {
                    // contentType stays empty here because libcurl writes the multipart header
                    // itself, with the boundary it picked.
                    t.Mime = curl_mime_init(e);
                    for (const auto& part : multi->Parts) {
                        curl_mimepart* p = curl_mime_addpart(t.Mime);
                        curl_mime_name(p, part.Name.c_str());
                        curl_mime_data(p, part.Data.data(), part.Data.size());
                        if (!part.FileName.empty()) curl_mime_filename(p, part.FileName.c_str());
                        if (!part.ContentType.empty()) curl_mime_type(p, part.ContentType.c_str());
                    }
                    curl_easy_setopt(e, CURLOPT_MIMEPOST, t.Mime);
                } else {
                    // An explicit empty body still makes this a POST, and libcurl does not go
                    // looking for data from a read callback.
                    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(0));
                    curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, "");
                }
                break;
        }
        if (!contentType.empty())
            t.Headers = curl_slist_append(t.Headers, ("Content-Type: " + contentType).c_str());
        // Bodies are small; waiting for "100 Continue" would only add a round trip.
        t.Headers = curl_slist_append(t.Headers, "Expect:");
        for (const auto& [name, value] : r.Headers) {
            // A line break in a header would let a value smuggle further headers.
            if (name.find_first_of("\r\n:") != std::string::npos ||
                value.find_first_of("\r\n") != std::string::npos) {
                return false;
            }
            // libcurl takes "Name:" as an order to drop that header. The form "Name;" is how it is
            // told to send one with an empty value.
            std::string line = value.empty() ? name + ";" : name + ": " + value;
            t.Headers = curl_slist_append(t.Headers, line.c_str());
        }
        curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.Headers);
        return true;
    }

    // Reads from the easy handle, so it must run before Release. Any completed exchange counts as
    // success here, including a 404, whose code goes into Status. ContentLength stays -1 when the
    // server announced no length.
    HttpResponse Finish(Transfer& t, CURLcode code) {
        HttpResponse response;
        if (code == CURLE_OK) {
            long status = 0;
            curl_easy_getinfo(t.Easy, CURLINFO_RESPONSE_CODE, &status);
            curl_off_t length = -1;
            curl_easy_getinfo(t.Easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
            response.Status = static_cast<int>(status);
            response.ContentLength = length;
            response.Body = std::move(t.Received);
            return response;
        }
        // Checked before the switch, since a stop by OnData comes back as a write error and would
        // otherwise be reported as Transport.
        if (t.OverCap || code == CURLE_FILESIZE_EXCEEDED) {
            response.Error = HttpError::Other;
            response.ErrorText =
                "reply body larger than " + std::to_string(t.Request.MaxBodyBytes) + " bytes";
            return response;
        }
        switch (code) {
            case CURLE_UNSUPPORTED_PROTOCOL:
            case CURLE_URL_MALFORMAT:
            case CURLE_OUT_OF_MEMORY:
            case CURLE_BAD_FUNCTION_ARGUMENT:
                response.Error = HttpError::Other;
                break;
            default:
                response.Error = HttpError::Transport;
                break;
        }
        // The buffer holds the more detailed message but can be empty for some failures, hence the
        // general text for the code.
        response.ErrorText =
            t.ErrorBuffer[0] ? std::string(t.ErrorBuffer) : std::string(curl_easy_strerror(code));
        return response;
    }

    void Loop() {
        while (!Stop) {
            std::deque<std::unique_ptr<Transfer>> fresh;
            {
                std::lock_guard lock(Mutex);
                // Swapping the queue out keeps the lock short, so Send does not wait while
                // requests are being prepared.
                fresh.swap(Incoming);
            }
            for (auto& t : fresh) {
                if (!Prepare(*t)) {
                    Release(*t);
                    HttpResponse failed;
                    failed.Error = HttpError::Other;
                    failed.ErrorText = "request could not be prepared";
                    Complete(std::move(t), std::move(failed));
                    continue;
                }
                curl_multi_add_handle(Multi, t->Easy);
                Running.push_back(std::move(t));
            }
            int active = 0;
            curl_multi_perform(Multi, &active);
            int left = 0;
            while (CURLMsg* msg = curl_multi_info_read(Multi, &left)) {
                if (msg->msg != CURLMSG_DONE) continue;
                // Copied out now because the message is no longer valid once its handle is removed
                // from the multi handle.
                CURL* easy = msg->easy_handle;
                CURLcode code = msg->data.result;
                auto it = std::find_if(Running.begin(), Running.end(),
                                       [&](const auto& t) { return t->Easy == easy; });
                if (it == Running.end()) continue;
                std::unique_ptr<Transfer> t = std::move(*it);
                Running.erase(it);
                HttpResponse response = Finish(*t, code);
                // An easy handle has to leave the multi handle before Release cleans it up.
                curl_multi_remove_handle(Multi, easy);
                Release(*t);
                Complete(std::move(t), std::move(response));
            }
            // Sleeps until a socket is ready, a wakeup comes or 500 ms pass. A wakeup sent before
            // the poll starts is remembered, so a request queued just after the swap above is
            // picked up without delay.
            curl_multi_poll(Multi, nullptr, 0, 500, nullptr);
        }
        // Shutting down: whatever is still open ends in its one callback.
        std::deque<std::unique_ptr<Transfer>> rest;
        {
            std::lock_guard lock(Mutex);
            rest.swap(Incoming);
        }
        // Running transfers are attached to the multi handle and must be detached first. Those
        // still in Incoming were never prepared and have no easy handle.
        for (auto& t : Running) {
            curl_multi_remove_handle(Multi, t->Easy);
            rest.push_back(std::move(t));
        }
        Running.clear();
        for (auto& t : rest) {
            Release(*t);
            HttpResponse failed;
            failed.Error = HttpError::Other;
            failed.ErrorText = "client shut down";
            Complete(std::move(t), std::move(failed));
        }
    }
};

HttpClient& HttpClient::Shared() {
    // Made on first use and destroyed at program exit, which ends any requests still open.
    static HttpClient client;
    return client;
}

HttpClient::HttpClient() : _impl(std::make_unique<Impl>()) {}

// Defined here, where Impl is a complete type, as unique_ptr needs that to delete it.
HttpClient::~HttpClient() = default;

void HttpClient::Send(HttpRequest request, Callback callback, std::shared_ptr<HttpHandler> handler) {
    // Raised before anything is queued, since a worker may lower it again before Send returns.
    ++_impl->Outstanding;
    auto transfer = std::make_unique<Impl::Transfer>();
    transfer->Request = std::move(request);
    transfer->Done = std::move(callback);
    transfer->Handler = std::move(handler);
    if (!HasWebScheme(transfer->Request.Url)) {
        HttpResponse refused;
        refused.Error = HttpError::Other;
        refused.ErrorText = "only http and https addresses are allowed";
        // Even a refusal goes through the worker pool, so the callback does not run inside Send on
        // the caller's thread.
        _impl->Complete(std::move(transfer), std::move(refused));
        return;
    }
    {
        std::lock_guard lock(_impl->Mutex);
        _impl->Incoming.push_back(std::move(transfer));
    }
    // Ends the I/O thread's poll; without it the request could wait up to 500 ms.
    curl_multi_wakeup(_impl->Multi);
}

void HttpClient::RunOnWorker(std::function<void()> work) {
    ++_impl->Outstanding;
    // Shares the four threads with the request callbacks, so long work here can delay them.
    _impl->Workers.Post([impl = _impl.get(), work = std::move(work)] {
        work();
        --impl->Outstanding;
    });
}

std::size_t HttpClient::Outstanding() const {
    return _impl->Outstanding.load();
}

// Works byte by byte, so a space becomes %20 and a UTF-8 "é" becomes %C3%A9. It also encodes '/',
// ':' and '&', so pass it single names or values, not a whole address.
std::string HttpClient::UrlEncode(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // The high four bits give the first digit and the low four the second: 0x2F becomes
            // "2F".
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

}  // namespace engine
