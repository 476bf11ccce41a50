/*
 * Runs a loopback HTTP server that stands in for the game's backends: sessions, account binding,
 * progress, puzzle pictures, feedback, uploads, push messages, remote configuration and analytics.
 * The constructor opens the store, seeds pictures and registers the routes; Start then binds the
 * port and serves from its own thread until Stop. Outside the "/__devserver/" controls, a request
 * is first logged, then answered from a script if one matches, and otherwise reaches its route.
 * Scripts, log, pushes, remote configuration, the device counter and the stop flag are shared by
 * handler threads under _mutex; sessions, progress, pictures and reports go through the store.
 */
#include "devserver/DevServer.h"

#include <httplib.h>
#include <openssl/crypto.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "devserver/Digest.h"

namespace devserver {

namespace {

using nlohmann::json;

// Fills the response and does not end the handler, so callers return right after it.
void Reply(httplib::Response& res, int status, const json& body) {
    res.status = status;
    res.set_content(body.dump(), "application/json");
}

// The status is repeated as "code" in the body, where successful replies of the game's API mostly
// carry 0.
void Fail(httplib::Response& res, int status, const std::string& message) {
    Reply(res, status, json{{"code", status}, {"message", message}});
}

// CRYPTO_memcmp needs equal lengths, hence the size test first; its time does not depend on where
// the texts differ.
bool SameText(const std::string& a, const std::string& b) {
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// Binary mode keeps picture bytes unchanged. A file that cannot be opened gives an empty string
// and no error.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Goes by the extension alone, in either case, without looking at the bytes; ".bin" uploads and
// unknown extensions get the generic type.
std::string ContentTypeOf(const std::string& name) {
    std::string ext = Lower(std::filesystem::path(name).extension().string());
    if (ext == ".png") return "image/png";
    if (ext == ".jpg" || ext == ".jpeg") return "image/jpeg";
    return "application/octet-stream";
}

// UTC whatever the machine's time zone: 0 gives "1970-01-01 00:00:00". gmtime_r writes to the
// local struct, so handler threads do not share a buffer.
std::string UtcText(std::int64_t seconds) {
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
    return buf;
}

std::int64_t Now() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The fields a form must carry, all non-empty; false with 400 set when one is missing.
bool RequireFields(const httplib::Request& req, httplib::Response& res,
                   std::initializer_list<const char*> names) {
    // Stops at the first missing name, so the reply names one field even when several are absent.
    for (const char* name : names) {
        if (!req.has_param(name) || req.get_param_value(name).empty()) {
            Fail(res, 400, std::string("missing field ") + name);
            return false;
        }
    }
    return true;
}

// A JSON object body, or false with 400 set.
bool ParseObject(const httplib::Request& req, httplib::Response& res, json& out) {
    // With exceptions turned off, a body that does not parse yields a discarded value, which is
    // answered with 400 like an array or a number.
    out = json::parse(req.body, nullptr, false);
    if (out.is_discarded() || !out.is_object()) {
        Fail(res, 400, "body is not a JSON object");
        return false;
    }
    return true;
}

}  // namespace

// Prepares everything but the socket, so the routes exist before the first request can arrive. A
// bad picture folder or remote-config document throws here, before a port is taken.
DevServer::DevServer(DevServerOptions options)
    : _options(std::move(options)),
      _store(std::make_unique<DevStore>(_options.DatabasePath)),
      _providers(std::make_unique<DevProviders>(_options.SignInClients)),
      _server(std::make_unique<httplib::Server>()) {
    // An idle kept-alive connection is dropped after one second, so it does not occupy a worker
    // for long.
    _server->set_keep_alive_timeout(1);
    // The extra 64 KiB leave room for the multipart boundaries and the token and md5 parts, so a
    // file of exactly MaxUploadBytes still reaches the upload handler.
    _server->set_payload_max_length(static_cast<std::size_t>(_options.MaxUploadBytes) + 64 * 1024);
    if (!_options.PicturesDir.empty()) SeedPictures(_options.PicturesDir);
    if (!_options.RemoteConfig.empty()) {
        auto document = json::parse(_options.RemoteConfig, nullptr, false);
        if (document.is_discarded() || !document.is_object())
            throw std::invalid_argument("the remote-config document is not a JSON object");
        // Stored as serialised text, the form the remote-config route sends; with no document
        // given it stays empty and that route answers 404.
        _remoteConfig = document.dump();
    }
    Routes();
}

// Stop joins the serving thread; destroying a std::thread that is still joinable would terminate
// the process.
DevServer::~DevServer() {
    Stop();
}

// Meaningful once Start has set _port. The trailing "/" is relied on by the callers, which append
// "pictures/", "uploads/" or "oauth/" directly.
std::string DevServer::Base() const {
    return "http://127.0.0.1:" + std::to_string(_port) + "/";
}

// Enters each picture file once in both lists and returns the number of files, not of rows.
int DevServer::SeedPictures(const std::string& dir) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (!entry.is_regular_file()) continue;
        std::string ext = Lower(entry.path().extension().string());
        if (ext == ".jpg" || ext == ".jpeg" || ext == ".png") files.push_back(entry.path());
    }
    // Directory order is unspecified, so sorting makes positions repeatable from run to run. The
    // order is that of text: "10.jpg" comes before "2.jpg".
    std::sort(files.begin(), files.end());
    std::int64_t position = 0;
    for (const auto& file : files) {
        ++position;
        std::string bytes = ReadFile(file.string());
        std::string ext = Lower(file.extension().string());
        for (int list = 0; list < 2; ++list) {
            PictureRow row;
            row.List = list;
            row.Position = position;
            // The offset keeps the ids of the two lists apart up to 100000 files. The third file
            // is id 3, "n3.jpg" in list 0 and id 100003, "s3.jpg" in list 1.
            row.Id = static_cast<std::int32_t>(list == 0 ? position : 100000 + position);
            // The served name is made up here and differs from the name on disk, which stays in
            // Path. Keeping the extension lets the picture route find the content type.
            row.Name = std::string(list == 0 ? "n" : "s") + std::to_string(position) + ext;
            row.Path = file.string();
            row.Size = static_cast<std::int64_t>(bytes.size());
            row.Md5 = Md5Base64(bytes);
            row.FormType = -1;
            row.LevelType = list == 0 ? 0 : 2;
            _store->AddPicture(row);
        }
    }
    return static_cast<int>(position);
}

// Binding happens on the calling thread, so a port in use is reported as an exception here and not
// lost in the serving thread. Returns the port actually bound.
int DevServer::Start() {
    // bind_to_port tells just success or failure, while bind_to_any_port returns the port chosen;
    // both outcomes become one number, with -1 for failure. A configured port of 0 or less asks
    // for a free one.
    _port = _options.Port > 0 ? (_server->bind_to_port("127.0.0.1", _options.Port) ? _options.Port : -1)
                              : _server->bind_to_any_port("127.0.0.1");
    if (_port <= 0) throw std::runtime_error("cannot bind 127.0.0.1");
    // Serving starts in its own thread, and the loop after it waits until the server reports
    // running, so a caller may connect as soon as Start returns.
    _thread = std::thread([this] { _server->listen_after_bind(); });
    while (!_server->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return _port;
}

// Blocks until the serving thread ends; returns at once when no thread was started.
void DevServer::Run() {
    if (_thread.joinable()) _thread.join();
}

// May be called again, as the destructor does after an explicit Stop: the thread is then no longer
// joinable and the join is skipped.
void DevServer::Stop() {
    {
        // The flag is set under the mutex that Wait uses, so a waiter cannot miss the notification
        // between testing the flag and going to sleep.
        std::lock_guard lock(_mutex);
        _stopped = true;
    }
    // Wakes delayed scripted answers before the server is stopped; otherwise the join below could
    // last as long as their delay, up to 60 seconds.
    _stopping.notify_all();
    _server->stop();
    if (_thread.joinable()) _thread.join();
}

// A delay that Stop can cut short. It takes _mutex itself, so it must be called without it, and it
// releases the lock while sleeping so that other requests go on.
void DevServer::Wait(int ms) {
    std::unique_lock lock(_mutex);
    _stopping.wait_for(lock, std::chrono::milliseconds(ms), [this] { return _stopped; });
}

// Of the session and country headers just the presence is logged, so tests can check that they
// were sent without the token appearing in the log.
void DevServer::Record(const httplib::Request& req) {
    json entry{{"method", req.method},
               {"path", req.path},
               {"client", req.get_header_value("X-CLIENT")},
               {"session", req.has_header("X-ZKM-SESSION-TOKEN")},
               {"country", req.has_header("X-COUNTRY")}};
    std::lock_guard lock(_mutex);
    _log.push_back(entry.dump());
}

// Returns true when a script entry has filled the response, false to let the normal route run.
// Entries are queued per exact path, and the earliest one whose method fits is used.
bool DevServer::Answered(const httplib::Request& req, httplib::Response& res) {
    Scripted answer;
    {
        std::lock_guard lock(_mutex);
        auto it = _script.find(req.path);
        if (it == _script.end()) return false;
        auto& list = it->second;
        auto match = std::find_if(list.begin(), list.end(), [&](const Scripted& s) {
            return s.Method.empty() || s.Method == req.method;
        });
        if (match == list.end()) return false;
        // Copied because the next line may erase the entry, and because the delay and the reply
        // happen after the lock is gone.
        answer = *match;
        // Times counts down to removal: 2 becomes 1 on the first request and the entry goes on the
        // second. An entry that starts at 0 is not counted and stays until the scripts are
        // cleared.
        if (match->Times > 0 && --match->Times == 0) list.erase(match);
    }
    // Outside the locked block above, since Wait locks the same mutex.
    if (answer.DelayMs > 0) Wait(answer.DelayMs);
    // A scripted answer comes before the server has read the request's body; the unread bytes would be
    // taken as the next request on a kept-alive connection, so the client is told to open a new one.
    if (req.has_header("Content-Length") || req.has_header("Transfer-Encoding"))
        res.set_header("Connection", "close");
    res.status = answer.Status;
    if (!answer.Body.empty()) res.set_content(answer.Body, answer.ContentType.c_str());
    return true;
}

// The common gate of routes that need a session. On false the response is already filled and the
// handler must return; on true `token` holds the session token for the store calls.
bool DevServer::Authorize(const httplib::Request& req, httplib::Response& res, std::string& token) {
    // The country may be empty (a locale without one), and an empty header does not always survive parsing.
    if (req.get_header_value("X-CLIENT").rfind("android/", 0) != 0) {
        Fail(res, 400, "X-CLIENT missing");
        return false;
    }
    token = req.get_header_value("X-ZKM-SESSION-TOKEN");
    // A deleted session gets 410 and an unknown one 403, so a client can tell an ended session
    // from a token that was not recognised.
    switch (_store->Session(token)) {
        case SessionState::Active:
            return true;
        case SessionState::Deleted:
            Fail(res, 410, "session ended");
            return false;
        case SessionState::Unknown:
            break;
    }
    Fail(res, 403, "unknown session");
    return false;
}

// Registers the handlers, which capture `this` and run on the server's threads. Checks come before
// changes throughout, so a refused request leaves nothing queued or stored.
void DevServer::Routes() {
    auto& s = *_server;
    s.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        // The controls are neither logged nor scriptable, so a script cannot block the call that
        // clears it and the log shows the game's requests alone.
        if (req.path.rfind("/__devserver/", 0) == 0) return httplib::Server::HandlerResponse::Unhandled;
        Record(req);
        return Answered(req, res) ? httplib::Server::HandlerResponse::Handled
                                  : httplib::Server::HandlerResponse::Unhandled;
    });

    // Test controls.
    s.Post("/__devserver/script", [this](const httplib::Request& req, httplib::Response& res) {
        json body;
        if (!ParseObject(req, res, body)) return;
        Scripted answer;
        // Compared as a whole with the request path, which holds no query, so a script path with
        // "?" in it would match nothing.
        std::string path = body.value("path", "");
        if (path.empty() || path[0] != '/') return Fail(res, 400, "path must start with /");
        answer.Method = body.value("method", "");
        answer.Status = body.value("status", 200);
        answer.Body = body.value("body", "");
        answer.ContentType = body.value("contentType", "application/json");
        // Out-of-range numbers are pulled into range and not refused: a delay ends up between 0
        // and 60000 ms, and negative times become 0, which means unlimited.
        answer.DelayMs = std::clamp(body.value("delayMs", 0), 0, 60000);
        answer.Times = std::max(body.value("times", 1), 0);
        std::lock_guard lock(_mutex);
        _script[path].push_back(answer);
        Reply(res, 200, json::object());
    });
    // Resets scripts and the log; queued pushes, the remote configuration and the store keep their
    // contents.
    s.Post("/__devserver/clear", [this](const httplib::Request&, httplib::Response& res) {
        std::lock_guard lock(_mutex);
        _script.clear();
        _log.clear();
        Reply(res, 200, json::object());
    });
    s.Post("/__devserver/remote-config", [this](const httplib::Request& req, httplib::Response& res) {
        json body;
        if (!ParseObject(req, res, body)) return;
        std::lock_guard lock(_mutex);
        _remoteConfig = body.dump();
        Reply(res, 200, json::object());
    });
    s.Get("/__devserver/reports", [this](const httplib::Request& req, httplib::Response& res) {
        json list = json::array();
        // Reports are kept as JSON text, so each is parsed again to make the answer an array of
        // objects and not of strings.
        for (const auto& body : _store->Reports(req.get_param_value("kind")))
            list.push_back(json::parse(body));
        Reply(res, 200, list);
    });
    // A push message for one registration token; the game's poll takes it.
    s.Post("/__devserver/push", [this](const httplib::Request& req, httplib::Response& res) {
        json body;
        if (!ParseObject(req, res, body)) return;
        auto token = body.find("token");
        if (token == body.end() || !token->is_string() || token->get<std::string>().empty())
            return Fail(res, 400, "token must be a text");
        auto data = body.find("data");
        if (data == body.end() || !data->is_object()) return Fail(res, 400, "data must be an object");
        // Values must be texts, as in the data part of a Firebase message; numbers and nested
        // objects are refused, naming the key.
        for (const auto& [key, value] : data->items())
            if (!value.is_string()) return Fail(res, 400, "data values must be texts: " + key);
        json message = {{"from", body.value("from", "devserver")}, {"data", *data}};
        // A null notification counts as absent and the message goes out with data alone.
        if (auto n = body.find("notification"); n != body.end() && !n->is_null()) {
            if (!n->is_object()) return Fail(res, 400, "notification must be an object");
            message["notification"] = *n;
        }
        // Taken after the last check and held just for the append. Messages for one token keep the
        // order in which they were posted.
        std::lock_guard lock(_mutex);
        _pushes[token->get<std::string>()].push_back(message);
        Reply(res, 200, json::object());
    });
    // Signs whatever object is posted, without adding claims, so a test can produce an expired
    // token or one for another audience and see it refused.
    s.Post("/__devserver/sign", [this](const httplib::Request& req, httplib::Response& res) {
        json body;
        if (!ParseObject(req, res, body)) return;
        Reply(res, 200, json{{"token", _providers->Sign(body)}});
    });
    s.Get("/__devserver/log", [this](const httplib::Request&, httplib::Response& res) {
        json list = json::array();
        std::lock_guard lock(_mutex);
        for (const auto& line : _log) list.push_back(json::parse(line));
        Reply(res, 200, list);
    });

    // Session.
    s.Post("/api/user/register", [this](const httplib::Request& req, httplib::Response& res) {
        std::string client = req.get_header_value("X-CLIENT");
        if (client.rfind("android/", 0) != 0) return Fail(res, 400, "X-CLIENT missing");
        if (!RequireFields(req, res, {"package_name"})) return;
        std::string package = req.get_param_value("package_name");
        // With no package name configured, whatever package the client names is accepted.
        if (!_options.PackageName.empty() && package != _options.PackageName)
            return Fail(res, 400, "unknown package");
        std::int64_t device;
        {
            // The counter is read and raised under the lock, so two registrations at once get
            // different numbers.
            std::lock_guard lock(_mutex);
            device = _nextDevice++;
        }
        // The device number in front keeps tokens of one run distinct even apart from the random
        // part.
        std::string token = std::to_string(device) + "_" + RandomHex(16);
        _store->CreateSession(token, package);
        Reply(res, 200,
              json{{"token", token},
                   {"id", device},
                   {"device_id", device},
                   {"project_code", "quilbex"},
                   {"package_name", package},
                   {"game_id", 1},
                   {"platform", 1},
                   {"version", client.substr(8)}});
    });

    // Account binding: the session's progress then belongs to the provider account, the provider and the
    // subject of a token this server's providers signed. The claimed "uid" must be that subject.
    struct Bind {
        const char* path;
        const char* provider;
        // Form fields that must be present and not empty; the field named by tokenField is among
        // them in each row.
        std::initializer_list<const char*> fields;
        const char* tokenField;
        // The "token_use" the token must carry. Facebook is bound with an access token because its
        // sign-in hands out no id token.
        const char* use;
    };
    // Must be static: the handlers keep references to these rows, and the arrays behind the
    // initializer lists live as long as the rows do.
    static const Bind binds[] = {
        {"/api/user/bindApple",
         "Apple",
         {"uid", "name", "identityToken", "authorizationCode"},
         "identityToken",
         "id"},
        {"/api/user/bindFacebook",
         "Facebook",
         {"uid", "name", "avatar", "accessToken"},
         "accessToken",
         "access"},
        {"/api/user/bindGoogle", "Google", {"idToken"}, "idToken", "id"},
    };
    for (const auto& bind : binds) {
        s.Post(bind.path, [this, &bind](const httplib::Request& req, httplib::Response& res) {
            std::string token;
            if (!Authorize(req, res, token)) return;
            if (!RequireFields(req, res, bind.fields)) return;
            std::string reason;
            // Base() has to give the same text as when the token was issued, because the issuer
            // claim is compared with it.
            std::string subject = _providers->Verify(bind.provider, req.get_param_value(bind.tokenField),
                                                     bind.use, Base(), reason);
            if (subject.empty()) return Fail(res, 403, "token refused: " + reason);
            // The Google form does not require a uid, so it is compared when sent; for Apple and
            // Facebook its presence was enforced above.
            if (req.has_param("uid") && !SameText(req.get_param_value("uid"), subject))
                return Fail(res, 403, "token refused: the subject is not the uid");
            // The provider is part of the account key, so equal subjects of two providers would
            // remain two accounts.
            _store->BindAccount(token, std::string(bind.provider) + ":" + subject);
            Reply(res, 200, json{{"code", 0}, {"message", ""}});
        });
    }
    // Base is passed as a function because the port is still unset while the constructor registers
    // routes.
    _providers->Routes(s, [this] { return Base(); });

    // Progress is looked up under the session's owner and not its token. With nothing saved the
    // payload is null, still with status 200.
    s.Get("/api/accountData/v2", [this](const httplib::Request& req, httplib::Response& res) {
        std::string token;
        if (!Authorize(req, res, token)) return;
        auto data = _store->LoadProgress(_store->Owner(token));
        Reply(res, 200,
              json{{"code", 0}, {"message", ""}, {"payload", data ? json::parse(*data) : json(nullptr)}});
    });
    s.Post("/api/accountData/v2", [this](const httplib::Request& req, httplib::Response& res) {
        std::string token;
        if (!Authorize(req, res, token)) return;
        json body;
        if (!ParseObject(req, res, body)) return;
        // The whole document is handed over as one text; the body is parsed only to make sure it
        // is an object, and its fields are not examined.
        _store->SaveProgress(_store->Owner(token), body.dump());
        Reply(res, 200, json{{"code", 0}, {"message", "DONE"}});
    });
    s.Delete("/api/user", [this](const httplib::Request& req, httplib::Response& res) {
        std::string token;
        if (!Authorize(req, res, token)) return;
        _store->DeleteSession(token);
        // 204 means success without a body, so no JSON is set here as other routes do.
        res.status = 204;
    });
    s.Post("/api/user/unbind", [this](const httplib::Request& req, httplib::Response& res) {
        std::string token;
        if (!Authorize(req, res, token)) return;
        if (!RequireFields(req, res, {"token"})) return;
        // The token is asked for a second time in the form and must equal the one in the header,
        // so the session alone does not unbind an account.
        if (!SameText(req.get_param_value("token"), token))
            return Fail(res, 403, "token does not match the session");
        _store->Unbind(token);
        Reply(res, 200, json{{"code", 0}, {"message", ""}});
    });
    s.Post("/api/user/extInfo", [this](const httplib::Request& req, httplib::Response& res) {
        std::string token;
        if (!Authorize(req, res, token)) return;
        json body;
        if (!ParseObject(req, res, body)) return;
        for (const char* key :
             {"apple_push_token", "firebase_push_token", "firebase_id", "timezone", "language"}) {
            // Presence and type are tested but not content: an empty text passes here, unlike in
            // RequireFields.
            if (!body.contains(key) || !body[key].is_string())
                return Fail(res, 400, std::string("missing ") + key);
        }
        _store->AddReport("extInfo", token, body.dump());
        Reply(res, 200, json{{"code", 0}, {"message", ""}});
    });
    s.Post("/api/activity", [this](const httplib::Request& req, httplib::Response& res) {
        std::string token;
        if (!Authorize(req, res, token)) return;
        json body;
        if (!ParseObject(req, res, body)) return;
        // Each contains() stands before its [] access, because reading a missing key of a const
        // JSON object is undefined.
        bool shaped = body.contains("uuid") && body["uuid"].is_string() && body.contains("clientTimestamp") &&
                      body["clientTimestamp"].is_number_integer() && body.contains("events") &&
                      body["events"].is_array();
        if (shaped) {
            for (const auto& e : body["events"]) {
                // Leading with `shaped` makes a failure stick: after one bad event the rest are
                // not examined. An empty event list passes.
                shaped = shaped && e.is_object() && e.contains("createdAt") &&
                         e["createdAt"].is_number_integer() && e.contains("eventType") &&
                         e["eventType"].is_string() && e.contains("cliVer") && e.contains("params");
            }
        }
        if (!shaped) return Fail(res, 400, "not an activity report");
        _store->AddReport("activity", token, body.dump());
        Reply(res, 200, json{{"code", 0}, {"message", ""}});
    });

    // Puzzle lists and their pictures.
    for (int list = 0; list < 2; ++list) {
        const char* path = list == 0 ? "/api/puzzles/default" : "/api/puzzles/challenge";
        s.Get(path, [this, list](const httplib::Request& req, httplib::Response& res) {
            std::string token;
            if (!Authorize(req, res, token)) return;
            std::int64_t start = 0, length = 0;
            try {
                // std::stoll throws for a missing or non-numeric parameter and for one that does
                // not fit, and the three cases share one 400 answer.
                start = std::stoll(req.get_param_value("start"));
                length = std::stoll(req.get_param_value("length"));
            } catch (const std::exception&) {
                return Fail(res, 400, "start and length must be numbers");
            }
            // Start counts from 1 because seeded positions do. The upper limit on length bounds
            // the size of one reply.
            if (start < 1 || length < 0 || length > 1000)
                return Fail(res, 400, "start from 1, length 0 to 1000");
            json puzzles = json::array();
            for (const auto& row : _store->Page(list, start, length)) {
                puzzles.push_back({{"id", row.Id},
                                   {"name", {{"en", "Level " + std::to_string(row.Position)}}},
                                   {"data",
                                    {{"resource", Base() + "pictures/" + row.Name},
                                     {"formType", row.FormType},
                                     {"levelType", row.LevelType},
                                     {"md5", row.Md5},
                                     {"size", row.Size}}},
                                   {"attr", json::object()}});
            }
            Reply(res, 200, json{{"code", 0}, {"message", ""}, {"payload", {{"puzzles", puzzles}}}});
        });
    }
    // The request supplies a name to look up in the store, not a path; the file read is the one
    // recorded when the picture was seeded.
    s.Get(R"(/pictures/([A-Za-z0-9_.\-]+))", [this](const httplib::Request& req, httplib::Response& res) {
        auto row = _store->PictureByName(req.matches[1].str());
        if (!row) return Fail(res, 404, "no such picture");
        res.set_content(ReadFile(row->Path), ContentTypeOf(row->Name).c_str());
    });

    // Feedback: signed with the request-signing key over "time"; no session.
    s.Post("/api/v2/feedbackinsert", [this](const httplib::Request& req, httplib::Response& res) {
        json body;
        if (!ParseObject(req, res, body)) return;
        if (!body.contains("time") || !body["time"].is_number_integer() || !body.contains("signature") ||
            !body["signature"].is_string()) {
            return Fail(res, 400, "time and signature required");
        }
        // The digest covers the decimal digits of "time" followed directly by the key: time 12 and
        // key "k" give the MD5 of "12k".
        std::string expected = Md5Hex(std::to_string(body["time"].get<std::int64_t>()) + _options.Md5Key);
        // Without a configured key everything is refused, since the signature could then be
        // computed from the time alone.
        if (_options.Md5Key.empty() || !SameText(body["signature"].get<std::string>(), expected)) {
            return Fail(res, 403, "bad signature");
        }
        _store->AddReport("feedback", "", body.dump());
        Reply(res, 200, json{{"code", 0}, {"message", ""}});
    });

    // File service: an upload token signed over uid, the service key and the package; uploads signed over
    // the upload token and the request-signing key.
    s.Post("/api/v1/token", [this](const httplib::Request& req, httplib::Response& res) {
        if (!RequireFields(req, res, {"uid", "signature", "pkg"})) return;
        // The order is uid, service key, package with no separators; client and server must join
        // them alike or the digests differ.
        std::string expected =
            Md5Hex(req.get_param_value("uid") + _options.FileKey + req.get_param_value("pkg"));
        if (_options.FileKey.empty() || !SameText(req.get_param_value("signature"), expected)) {
            return Fail(res, 403, "bad signature");
        }
        std::string token = RandomHex(16);
        // Valid for one hour. The store gets the seconds, which the upload handler compares with
        // its clock, while the client gets the same moment as UTC text.
        std::int64_t expires = Now() + 3600;
        _store->IssueUploadToken(token, expires);
        Reply(res, 200, json{{"data", {{"token", token}, {"date_expired", UtcText(expires)}}}});
    });
    s.Post("/api/v1/uploadFeedBackFile", [this](const httplib::Request& req, httplib::Response& res) {
        // The token and md5 values arrive as multipart parts like the file itself, so they are
        // read with the file functions and not as form parameters.
        if (!req.has_file("file") || !req.has_file("token") || !req.has_file("md5")) {
            return Fail(res, 400, "parts file, token and md5 required");
        }
        auto file = req.get_file_value("file");
        std::string token = req.get_file_value("token").content;
        std::string md5 = req.get_file_value("md5").content;
        // The md5 part is a signature over the upload token and the key, not a digest of the
        // file's contents.
        if (_options.Md5Key.empty() || !SameText(md5, Md5Hex(token + _options.Md5Key))) {
            return Fail(res, 403, "bad signature");
        }
        if (!_store->UploadTokenValid(token, Now())) return Fail(res, 403, "upload token unknown or expired");
        if (file.content.empty()) return Fail(res, 400, "empty file");
        // The server's own payload limit lies 64 KiB higher, so a file slightly too large is still
        // answered here with a JSON message.
        if (static_cast<std::int64_t>(file.content.size()) > _options.MaxUploadBytes) {
            return Fail(res, 413, "file too large");
        }
        // The extension is the one thing taken from the client's file name, and it is reduced to
        // .png, .jpg or .bin, the three the download route accepts.
        std::string ext = Lower(std::filesystem::path(file.filename).extension().string());
        if (ext == ".jpeg") ext = ".jpg";
        if (ext != ".png" && ext != ".jpg") ext = ".bin";
        // The stored name is ours; the client's file name never reaches a path.
        std::string name = RandomHex(8) + ext;
        _store->SaveUpload(name, file.content);
        Reply(res, 200, json{{"data", {{"url", Base() + "uploads/" + name}}}});
    });
    // The pattern mirrors the names given at upload, 16 hexadecimal digits and one of the three
    // extensions; other names do not reach this handler.
    s.Get(R"(/uploads/([0-9a-f]{16}\.(png|jpg|bin)))",
          [this](const httplib::Request& req, httplib::Response& res) {
              auto data = _store->LoadUpload(req.matches[1].str());
              if (!data) return Fail(res, 404, "no such file");
              res.set_content(*data, ContentTypeOf(req.matches[1].str()).c_str());
          });

    // Remote configuration: the document as set.
    // The messages queued for a token, each handed out once.
    s.Get("/push/poll", [this](const httplib::Request& req, httplib::Response& res) {
        std::string token = req.get_param_value("token");
        if (token.empty()) return Fail(res, 400, "token missing");
        json list = json::array();
        std::lock_guard lock(_mutex);
        if (auto it = _pushes.find(token); it != _pushes.end()) {
            // Moving is fine because the queue is erased right after the loop.
            for (auto& message : it->second) list.push_back(std::move(message));
            _pushes.erase(it);
        }
        Reply(res, 200, list);
    });
    s.Get("/remote-config", [this](const httplib::Request&, httplib::Response& res) {
        std::string document;
        {
            std::lock_guard lock(_mutex);
            // Copied so that the reply is built without the lock while a test may be replacing the
            // document.
            document = _remoteConfig;
        }
        if (document.empty()) return Fail(res, 404, "no remote config");
        res.set_content(document, "application/json");
    });

    // The analytics receiver: batches of events, each kept as one report.
    s.Post("/sync", [this](const httplib::Request& req, httplib::Response& res) {
        json body;
        if (!ParseObject(req, res, body)) return;
        if (!body.contains("data") || !body["data"].is_array()) return Fail(res, 400, "no data");
        // The batch is checked completely before the second loop stores anything, so one malformed
        // event does not leave part of the batch behind.
        for (const auto& event : body["data"]) {
            if (!event.is_object() || !event.contains("#type")) return Fail(res, 400, "not an event");
        }
        for (const auto& event : body["data"]) _store->AddReport("thinkinganalytics", "", event.dump());
        Reply(res, 200, json{{"code", 0}});
    });

    // Install referrer, on the report address (which may or may not end in "/").
    s.Post(R"(/+packageLog/Instanceallreferrer\.php)",
           [this](const httplib::Request& req, httplib::Response& res) {
               if (!RequireFields(req, res, {"packagename", "referrer"})) return;
               // Just the two required fields are kept; other parameters of the request are
               // dropped.
               _store->AddReport("referrer", "",
                                 json{{"packagename", req.get_param_value("packagename")},
                                      {"referrer", req.get_param_value("referrer")}}
                                     .dump());
               Reply(res, 200, json{{"code", 0}, {"message", ""}});
           });
}

}  // namespace devserver
