/*
 * Answers HTTP requests on a loopback port from replies queued per path. One handler serves GET,
 * POST and DELETE: it records the request, takes the next reply, sits out its delay and sends it.
 * The handler runs on the server's threads while the test scripts and inspects from its own, so
 * `_mutex` guards the queues, the record and the stop flag.
 */
#include "ScriptedServer.h"

#include <httplib.h>

#include <chrono>
#include <stdexcept>

ScriptedServer::ScriptedServer() : _server(std::make_unique<httplib::Server>()) {
    auto handle = [this](const httplib::Request& req, httplib::Response& res) {
        Seen seen;
        seen.Method = req.method;
        seen.Path = req.path;
        seen.Target = req.target;
        for (const auto& [k, v] : req.headers) seen.Headers[k] = v;
        seen.ContentType = req.get_header_value("Content-Type");
        seen.Body = req.body;
        for (const auto& [name, file] : req.files) seen.Parts[name] = {file.content, file.filename};
        Answer answer;
        {
            // Recorded before the reply is chosen or delayed, so a test can see a request that is
            // still waiting for its answer.
            std::lock_guard lock(_mutex);
            _seen.push_back(std::move(seen));
        }
        // Called with the lock released: Next takes the same non-recursive mutex.
        answer = Next(req.path);
        if (answer.DelayMs > 0) {
            std::unique_lock lock(_mutex);
            // The wait gives up the mutex, so other requests go on during the delay, and the
            // destructor can cut it short.
            _stopped.wait_for(lock, std::chrono::milliseconds(answer.DelayMs), [this] { return _stopping; });
        }
        res.status = answer.Status;
        if (!answer.Body.empty()) res.set_content(answer.Body, answer.ContentType.c_str());
    };
    _server->Get(".*", handle);
    _server->Post(".*", handle);
    _server->Delete(".*", handle);
    // One request per connection, so stopping never waits out a keep-alive.
    _server->set_keep_alive_max_count(1);
    _port = _server->bind_to_any_port("127.0.0.1");
    if (_port <= 0) throw std::runtime_error("scripted server could not bind to 127.0.0.1");
    _thread = std::thread([this] { _server->listen_after_bind(); });
    // stop() is ignored until the loop runs, so a server made and dropped at once must wait for it.
    while (!_server->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// The flag is set under the lock so that a handler about to wait cannot miss the wake-up. The join
// comes last, before the members the handlers use are destroyed.
ScriptedServer::~ScriptedServer() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _stopped.notify_all();
    _server->stop();
    _thread.join();
}

std::string ScriptedServer::Base() const {
    return "http://127.0.0.1:" + std::to_string(_port) + "/";
}

void ScriptedServer::Script(const std::string& path, Answer answer) {
    std::lock_guard lock(_mutex);
    _script[path].push_back(std::move(answer));
}

// Replies leave in the order they were scripted: after two for a path, its third request gets the
// default Answer.
ScriptedServer::Answer ScriptedServer::Next(const std::string& path) {
    std::lock_guard lock(_mutex);
    auto it = _script.find(path);
    if (it == _script.end() || it->second.empty()) return Answer{};
    Answer answer = it->second.front();
    it->second.erase(it->second.begin());
    return answer;
}

std::vector<ScriptedServer::Seen> ScriptedServer::Requests() const {
    std::lock_guard lock(_mutex);
    return _seen;
}

int ScriptedServer::Count(const std::string& path) const {
    std::lock_guard lock(_mutex);
    int n = 0;
    for (const auto& s : _seen) n += s.Path == path ? 1 : 0;
    return n;
}
