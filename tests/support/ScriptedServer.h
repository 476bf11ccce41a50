// A loopback HTTP server that a test scripts: each path answers from a queue of replies (status, body,
// delay), falling back to 200 "{}", and every request it saw is kept for the test to inspect.
#pragma once
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

class ScriptedServer {
public:
    struct Answer {
        int Status = 200;
        std::string Body = "{}";
        int DelayMs = 0;
        std::string ContentType = "application/json";
    };
    struct Seen {
        std::string Method;
        std::string Path;
        std::string Target;  // path and query as sent
        std::map<std::string, std::string> Headers;
        std::string ContentType;
        std::string Body;
        // Multipart parts by name: content and file name.
        std::map<std::string, std::pair<std::string, std::string>> Parts;
    };

    ScriptedServer();
    ~ScriptedServer();

    // "http://127.0.0.1:<port>/"
    std::string Base() const;
    int Port() const { return _port; }
    // Queues a reply for the next request to `path` (with its leading "/").
    void Script(const std::string& path, Answer answer);
    std::vector<Seen> Requests() const;
    int Count(const std::string& path) const;

private:
    Answer Next(const std::string& path);

    std::unique_ptr<httplib::Server> _server;
    std::thread _thread;
    int _port = 0;
    mutable std::mutex _mutex;
    std::condition_variable _stopped;
    bool _stopping = false;
    std::map<std::string, std::vector<Answer>> _script;
    std::vector<Seen> _seen;
};
