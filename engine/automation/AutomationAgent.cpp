/*
 * Lets an outside client inspect and drive the running game over a loopback socket, one JSON
 * object per line each way. A socket thread reads a line, posts it to the main thread and sleeps
 * until the reply is there; Execute answers at once or queues a condition that Update polls and
 * answers when it holds. The queue and the held pointer are touched on the main thread, while the
 * mutex in the shared block guards the reply, the stop flag and the client descriptor. Stop joins
 * the thread before the agent goes away, since the thread calls one of its methods.
 */
#include "engine/automation/AutomationAgent.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/World.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PolygonHitArea.h"
#include "engine/ui/Text.h"

namespace engine {

using nlohmann::json;

namespace {

// Checked while a newline is still missing, before the next read of up to 4096 bytes, so a line of
// up to 65536 + 4095 bytes can still pass.
constexpr std::size_t MaxLine = 64 * 1024;

json Fail(const std::string& error) {
    return {{"ok", false}, {"error", error}};
}

// Appends the object and then its children, depth first, so a parent precedes its descendants in
// one flat list. A destroyed object is left out with everything below it; an inactive one stays,
// marked by its flags.
void Visit(const Object& o, json& out) {
    if (o.IsDestroyed()) return;
    json e;
    e["name"] = o.Name();
    e["path"] = o.Path();
    e["active"] = o.ActiveInHierarchy();
    e["activeSelf"] = o.ActiveSelf();
    Rect r = o.Transform().WorldBounds();
    e["rect"] = {r.x, r.y, r.width, r.height};
    if (auto* area = o.GetComponent<PolygonHitArea>(); area && area->IsActiveAndEnabled()) {
        Vector2 p = area->HitPoint();
        e["hitPoint"] = {p.x, p.y};
    }
    json components = json::object();
    for (Component* c : o.Components()) {
        json props = json::object();
        c->Inspect(props);
        props["enabled"] = c->Enabled();
        components[c->TypeName()] = std::move(props);
        if (auto* t = dynamic_cast<const Text*>(c)) e["text"] = t->DisplayText();
        if (auto* f = dynamic_cast<const InputField*>(c)) e["text"] = f->GetText();
        if (auto* g = dynamic_cast<const Graphic*>(c); g && !g->SpriteName().empty())
            e["sprite"] = g->SpriteName();
    }
    e["components"] = std::move(components);
    out.push_back(std::move(e));
    for (std::size_t i = 0; i < o.ChildCount(); ++i) Visit(*o.Child(i), out);
}

// A path is resolved to a point right here, so an object that moves later is not followed.
std::optional<Vector2> ReadPoint(const json& j, std::string& error) {
    if (j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number())
        return Vector2{j[0].get<float>(), j[1].get<float>()};
    if (j.is_string()) {
        Vector2 p;
        if (EventSystem::ScreenHitPointOf(j.get<std::string>(), p, &error)) return p;
        return std::nullopt;
    }
    error = "a point is [x, y] or an object path";
    return std::nullopt;
}

// Feeds one pointer sample once the gestures before it have played; done in the frame after, when the
// input phase has handled it.
std::function<bool()> FeedThenDone(std::function<PointerSample()> sample) {
    // Held by shared_ptr because std::function may copy the lambda, and the copies must share one
    // flag.
    auto fed = std::make_shared<bool>(false);
    return [fed, sample = std::move(sample)] {
        if (*fed) return true;
        if (EventSystem::Current()->Busy()) return false;
        PointerSample s = sample();
        Input::FeedPointer(s.position, s.down);
        *fed = true;
        return false;
    };
}

// send may take just part of the text, so the loop goes on from the first unsent byte.
// MSG_NOSIGNAL turns a closed peer into an error return; without it SIGPIPE would by default end
// the process.
bool SendAll(int fd, const std::string& text) {
    std::size_t sent = 0;
    while (sent < text.size()) {
        ssize_t n = ::send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

struct Probe {
    std::string name;
    AutomationAgent::IdleProbe count;
};
std::vector<Probe>& Probes() {
    static std::vector<Probe> probes;
    return probes;
}
// The peer closed its end: nothing more to read, and no one to read a reply.
bool HungUp(int fd) {
    pollfd p{fd, POLLRDHUP, 0};
    if (::poll(&p, 1, 0) <= 0) return false;
    if (p.revents & (POLLHUP | POLLERR)) return true;
    char c;
    // A peer that shut down its sending side may have left bytes to read. Peeking returns 0 once
    // they are used up, and otherwise leaves them in place for the next read.
    return (p.revents & POLLRDHUP) && ::recv(fd, &c, 1, MSG_PEEK | MSG_DONTWAIT) == 0;
}

}  // namespace

// A name that is already registered has its probe replaced, so registering again does not add a
// second entry.
void AutomationAgent::AddIdleProbe(std::string name, IdleProbe probe) {
    for (auto& p : Probes())
        if (p.name == name) {
            p.count = std::move(probe);
            return;
        }
    Probes().push_back({std::move(name), std::move(probe)});
}

void AutomationAgent::ClearIdleProbes() {
    Probes().clear();
}

json AutomationAgent::PendingWork() {
    json out = json::object();
    auto add = [&](const std::string& name, std::size_t n) {
        // Zero counts are left out, so an empty object means idle, which is what the idle command
        // tests.
        if (n) out[name] = n;
    };
    add("posted", World::Current().PendingPosts());
    add("delayed calls", World::Current().GetScheduler().PendingDelays());
    std::size_t tweens = 0;
    TweenManager::Get().ForEach([&](const std::shared_ptr<TweenCore>& t) {
        // Endless loops (spinners, idle sways) never end and paused or finished ones kept for replay do not
        // move, so none of them is waited for.
        if (t->alive && t->playing && !t->completed && t->loops >= 0) ++tweens;
        return true;
    });
    add("tweens", tweens);
    if (auto* events = EventSystem::Current(); events && events->Busy()) add("gestures", 1);
    for (const auto& p : Probes()) add(p.name, p.count());
    return out;
}

AutomationAgent::~AutomationAgent() {
    Stop();
}

json AutomationAgent::Tree(const World& world) {
    json objects = json::array();
    for (Object* root : world.Roots()) Visit(*root, objects);
    return objects;
}

void AutomationAgent::DropPending() {
    _pending.clear();
    ReleaseHeld();
}

void AutomationAgent::ReleaseHeld() {
    // Feeds the missing pointer-up at the last target, so a press left open by one client does not
    // carry over to the next. With the pointer already up it feeds nothing.
    if (!_held) return;
    _held = false;
    Input::FeedPointer(_heldAt, false);
}

void AutomationAgent::OnEnable() {
    // A negative port keeps the agent from listening; 0 lets the system pick a free port.
    if (_wantedPort >= 0) Listen();
}

void AutomationAgent::OnDisable() {
    Stop();
}

// Finishes commands strictly from the front, as many as are ready in this call, and stops at the
// first that still waits.
void AutomationAgent::Update() {
    while (!_pending.empty()) {
        Pending& front = _pending.front();
        // The failure check runs first: once the deadline of an idle has passed it fails, even if
        // the world turned quiet in this very frame. A null json means no failure.
        json failed = front.failure ? front.failure() : json();
        if (!failed.is_object() && !front.done()) break;
        Pending p = std::move(front);
        _pending.pop_front();
        p.reply(failed.is_object() ? failed : json{{"ok", true}});
    }
}

void AutomationAgent::Execute(const std::string& line, Reply reply) {
    json cmd = json::parse(line, nullptr, false);
    if (cmd.is_discarded() || !cmd.is_object()) return reply(Fail("not a JSON object"));
    if (!cmd.contains("cmd") || !cmd["cmd"].is_string()) return reply(Fail("no \"cmd\""));
    const std::string name = cmd["cmd"].get<std::string>();
    World& world = World::Current();
    auto number = [&](const char* key, double& out) {
        if (!cmd.contains(key) || !cmd[key].is_number()) return false;
        out = cmd[key].get<double>();
        return std::isfinite(out);
    };
    // Later commands wait for earlier gestures, so replies stay in order.
    auto queue = [&](std::function<bool()> done) {
        // Moves the command's reply into the queue, so a branch must return right after calling
        // this. The empty third function means the wait has no time limit.
        _pending.push_back({std::move(done), std::move(reply), {}});
    };
    auto gestureDone = [] { return !EventSystem::Current()->Busy(); };

    if (name == "tree") return reply({{"ok", true}, {"objects", Tree(world)}});
    const char* const heldError = "the pointer is held: release it first";
    if ((name == "tap" || name == "drag") && _held) return reply(Fail(heldError));
    if (name == "tap") {
        std::string error;
        if (cmd.contains("path")) {
            if (!cmd["path"].is_string()) return reply(Fail("\"path\" must be a text"));
            if (!EventSystem::Current()->Tap(cmd["path"].get<std::string>(), &error))
                return reply(Fail(error));
        } else {
            double x, y;
            if (!number("x", x) || !number("y", y))
                return reply(Fail("tap needs \"path\" or \"x\" and \"y\""));
            EventSystem::Current()->Tap({static_cast<float>(x), static_cast<float>(y)});
        }
        return queue(gestureDone);
    }
    if (name == "drag") {
        std::string error;
        double seconds = 0.3;
        if (cmd.contains("seconds") && (!number("seconds", seconds) || seconds < 0 || seconds > MaxSeconds))
            return reply(Fail("\"seconds\" must be a number from 0 to " + std::to_string(int(MaxSeconds))));
        if (!cmd.contains("from") || !cmd.contains("to"))
            return reply(Fail("drag needs \"from\" and \"to\""));
        auto from = ReadPoint(cmd["from"], error);
        if (!from) return reply(Fail(error));
        auto to = ReadPoint(cmd["to"], error);
        if (!to) return reply(Fail(error));
        EventSystem::Current()->Drag(*from, *to, seconds);
        return queue(gestureDone);
    }
    if (name == "press") {
        if (_held) return reply(Fail(heldError));
        Vector2 at;
        if (cmd.contains("path")) {
            std::string error;
            if (!cmd["path"].is_string()) return reply(Fail("\"path\" must be a text"));
            if (!EventSystem::ScreenHitPointOf(cmd["path"].get<std::string>(), at, &error))
                return reply(Fail(error));
        } else {
            double x, y;
            if (!number("x", x) || !number("y", y))
                return reply(Fail("press needs \"path\" or \"x\" and \"y\""));
            at = {static_cast<float>(x), static_cast<float>(y)};
        }
        // Set when the command arrives, not when the sample is fed, so the checks of the next
        // command and ReleaseHeld already see a held pointer.
        _held = true;
        _heldAt = at;
        return queue(FeedThenDone([at] { return PointerSample{at, true}; }));
    }
    if (name == "move") {
        if (!_held) return reply(Fail("move needs a held pointer: press first"));
        double seconds = 0.3;
        if (cmd.contains("seconds") && (!number("seconds", seconds) || seconds < 0 || seconds > MaxSeconds))
            return reply(Fail("\"seconds\" must be a number from 0 to " + std::to_string(int(MaxSeconds))));
        if (!cmd.contains("to")) return reply(Fail("move needs \"to\""));
        std::string error;
        auto to = ReadPoint(cmd["to"], error);
        if (!to) return reply(Fail(error));
        Vector2 from = _heldAt;
        // Moved to the target straight away, so a hang-up in mid-move lifts the pointer there and
        // the next move starts from there.
        _heldAt = *to;
        // One position a frame along the line, by real time as a drag moves, the last one exactly `to`.
        auto elapsed = std::make_shared<double>(-1);
        auto arrived = std::make_shared<bool>(false);
        // elapsed starts below zero so that the first frame feeds the starting point. Moving from
        // x 100 to 300 over 0.5 s at 0.25 s a frame feeds 100, 200 and 300; the frame after that
        // reports done, once the last position has been handled. With 0 seconds the first frame
        // feeds the target.
        return queue([=] {
            if (*arrived) return true;
            *elapsed = *elapsed < 0 ? 0 : *elapsed + World::Current().Time().unscaledDeltaTime;
            float t = seconds <= 0 ? 1.0f : static_cast<float>(std::min(1.0, *elapsed / seconds));
            Input::FeedPointer(t >= 1 ? *to : from + (*to - from) * t, true);
            *arrived = t >= 1;
            return false;
        });
    }
    if (name == "release") {
        if (!_held) return reply(Fail("release needs a held pointer: press first"));
        // Cleared now although the up sample goes out later, so ReleaseHeld does not feed a second
        // pointer-up.
        _held = false;
        Vector2 at = _heldAt;
        return queue(FeedThenDone([at] { return PointerSample{at, false}; }));
    }
    if (name == "key") {
        if (!cmd.contains("key") || !cmd["key"].is_string()) return reply(Fail("key needs \"key\""));
        KeyCode key = KeyCodeFromName(cmd["key"].get<std::string>());
        if (key == KeyCode::None) return reply(Fail("unknown key \"" + cmd["key"].get<std::string>() + "\""));
        Input::FeedKey(key, true);
        // Down is seen in the next frame's input phase; up is fed after that frame and seen in the one after.
        auto frames = std::make_shared<int>(0);
        return queue([key, frames] {
            if (++*frames == 1) Input::FeedKey(key, false);
            return *frames >= 2;
        });
    }
    if (name == "text") {
        if (!cmd.contains("text") || !cmd["text"].is_string()) return reply(Fail("text needs \"text\""));
        Input::FeedText(cmd["text"].get<std::string>());
        // Typed in the next frame's input phase; the reply comes once that frame has run.
        auto frames = std::make_shared<int>(0);
        return queue([frames] { return ++*frames >= 2; });
    }
    if (name == "focus") {
        if (!cmd.contains("focus") || !cmd["focus"].is_boolean())
            return reply(Fail("focus needs \"focus\": true or false"));
        world.NotifyFocus(cmd["focus"].get<bool>());
        return reply({{"ok", true}});
    }
    if (name == "wait") {
        double seconds = 0;
        if (!number("seconds", seconds) || seconds < 0 || seconds > MaxSeconds)
            return reply(Fail("wait needs \"seconds\" from 0 to " + std::to_string(int(MaxSeconds))));
        // Fixed when the command arrives, and on the world's clock, unlike the limit of idle. The
        // 1e-9 absorbs rounding: with a target of 2.5, a clock that summed to 2.4999999999 passes.
        double until = world.Time().time + seconds;
        return queue([until] { return World::Current().Time().time + 1e-9 >= until; });
    }
    if (name == "idle") {
        double seconds = 20;
        if (cmd.contains("seconds") && (!number("seconds", seconds) || seconds <= 0))
            return reply(Fail("\"seconds\" must be a number above 0"));
        // Background work runs in real time, so the bound is real time too.
        auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                            std::chrono::duration<double>(seconds));
        // Counts quiet frames in a row, since work that ends in one frame may start more in the
        // next. A quiet frame gives 1, a busy one puts it back to 0, and two quiet ones after that
        // give 1, 2 and the reply.
        auto quiet = std::make_shared<int>(0);
        _pending.push_back({[quiet] {
                                *quiet = PendingWork().empty() ? *quiet + 1 : 0;
                                return *quiet >= 2;
                            },
                            std::move(reply),
                            [deadline, seconds] {
                                if (std::chrono::steady_clock::now() < deadline) return json();
                                json pending = PendingWork();
                                json f = Fail("not idle after " + Format("{0}", seconds) +
                                              " s; still pending: " + pending.dump());
                                f["pending"] = std::move(pending);
                                return f;
                            }});
        return;
    }
    if (name == "screenshot") {
        if (!cmd.contains("file") || !cmd["file"].is_string())
            return reply(Fail("screenshot needs \"file\""));
        std::string file = cmd["file"].get<std::string>();
        // The peer names the file; the folder is ours.
        if (file.empty() || file == "." || file == ".." || file.find_first_of("/\\") != std::string::npos ||
            file.find('\0') != std::string::npos)
            return reply(Fail("\"file\" must be a plain file name"));
        if (!_screenshot) return reply(Fail("this run cannot take screenshots"));
        std::string folder = _folder.empty() ? Paths::PersistentDataPath() + "/screenshots" : _folder;
        std::error_code ec;
        // A failure here is not tested: mkostemp then fails in the missing folder, and that error
        // is reported.
        std::filesystem::create_directories(folder, ec);
        std::string path = (std::filesystem::absolute(folder, ec) / file).string();
        // Drawn into a file made here exclusively, then renamed over the name: whatever was planted under
        // the name (a link above all) is replaced, never written through.
        std::string temp = path + ".tmp-XXXXXX";
        // Writes the name it chose over the X's in temp and creates the file for its owner alone.
        // The descriptor is closed at once because the screenshot function takes a path.
        int fd = ::mkostemp(temp.data(), O_CLOEXEC);
        if (fd < 0) return reply(Fail("cannot create " + temp + ": " + std::strerror(errno)));
        ::close(fd);
        std::string error;
        if (!_screenshot(temp, error)) {
            ::unlink(temp.c_str());
            return reply(Fail(error));
        }
        // The temporary file sits in the same folder, so the rename stays on one file system and
        // swaps the picture in as one step: a reader finds the old file or the finished new one.
        if (::rename(temp.c_str(), path.c_str()) != 0) {
            error = "cannot rename onto " + path + ": " + std::strerror(errno);
            ::unlink(temp.c_str());
            return reply(Fail(error));
        }
        return reply({{"ok", true}, {"file", path}});
    }
    if (name == "quit") {
        reply({{"ok", true}});
        world.RequestQuit();
        return;
    }
    reply(Fail("unknown command \"" + name + "\""));
}

void AutomationAgent::Listen() {
    if (_thread.joinable()) return;
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        Logger::Error("automation agent: no socket");
        return;
    }
    int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    // Loopback only: the agent drives the game and must not be reachable from the network.
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<std::uint16_t>(_wantedPort));
    socklen_t len = sizeof addr;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 4) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        Logger::Error("automation agent: cannot listen on 127.0.0.1:" + std::to_string(_wantedPort));
        ::close(fd);
        return;
    }
    _port = ntohs(addr.sin_port);
    _shared = std::make_shared<Shared>();
    _shared->listenFd = fd;
    std::cout << "automation agent listening on 127.0.0.1:" << _port.load() << std::endl;
    Logger::Info("automation agent listening on 127.0.0.1:" + std::to_string(_port.load()));
    auto shared = _shared;
    World* world = &World::Current();
    // Posted work may run after the agent has been destroyed; the handle then gives null, which a
    // raw pointer could not show.
    engine::Handle<AutomationAgent> self(this);
    _thread = std::thread([this, shared, world, self] {
        for (;;) {
            int client = ::accept4(shared->listenFd, nullptr, nullptr, SOCK_CLOEXEC);
            {
                // Stop takes the same lock, so there are two outcomes: it finds this client
                // recorded and shuts it down, or this thread sees the stop flag and closes the
                // client itself.
                std::lock_guard lock(shared->mutex);
                if (shared->stopping) {
                    if (client >= 0) ::close(client);
                    return;
                }
                shared->clientFd = client;
            }
            if (client < 0) continue;
            Serve(client, world, self);
            std::lock_guard lock(shared->mutex);
            // Cleared and closed under one lock, so Stop cannot shut down a descriptor number that
            // was closed and given to something else.
            shared->clientFd = -1;
            ::close(client);
            if (shared->stopping) return;
            // The next client starts with the pointer up.
            world->Post([self] {
                if (AutomationAgent* agent = self.Get()) agent->ReleaseHeld();
            });
        }
    });
}

// Answers one client until it hangs up, sends an overlong line or the agent stops. Runs on the
// socket thread, and the caller closes the descriptor.
void AutomationAgent::Serve(int client, World* world, engine::Handle<AutomationAgent> self) {
    auto shared = _shared;
    std::string buffer;
    char chunk[4096];
    for (;;) {
        std::size_t nl;
        while ((nl = buffer.find('\n')) == std::string::npos) {
            if (buffer.size() > MaxLine) {
                SendAll(client, Fail("line too long").dump() + "\n");
                return;
            }
            ssize_t n = ::recv(client, chunk, sizeof chunk, 0);
            if (n <= 0) return;
            buffer.append(chunk, static_cast<std::size_t>(n));
        }
        std::string line = buffer.substr(0, nl);
        // What follows the newline stays in the buffer, so two commands that arrive in one chunk
        // run one after the other.
        buffer.erase(0, nl + 1);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        // The command runs on the main thread; this thread waits for its reply.
        auto result = std::make_shared<std::optional<std::string>>();
        // The lambda holds shared and result by shared_ptr, so a reply that comes after this
        // method has returned still writes to live memory.
        world->Post([self, line, result, shared] {
            auto deliver = [result, shared](const json& reply) {
                std::lock_guard lock(shared->mutex);
                *result = reply.dump();
                shared->cv.notify_all();
            };
            if (AutomationAgent* agent = self.Get())
                agent->Execute(line, deliver);
            else
                deliver(Fail("the agent is gone"));
        });
        std::string reply;
        {
            std::unique_lock lock(shared->mutex);
            // A client that hangs up while its command waits is gone: its work is dropped, and the next
            // client is served instead of waiting behind it.
            while (!shared->cv.wait_for(lock, std::chrono::milliseconds(100),
                                        [&] { return result->has_value() || shared->stopping; })) {
                if (!HungUp(client)) continue;
                // Posted because the queue and the held pointer belong to the main thread.
                world->Post([self] {
                    if (AutomationAgent* agent = self.Get()) agent->DropPending();
                });
                return;
            }
            if (!result->has_value()) return;
            reply = **result;
        }
        if (!SendAll(client, reply + "\n")) return;
    }
}

void AutomationAgent::Stop() {
    // Replies still owed go out as failures so that no client waits forever.
    while (!_pending.empty()) {
        // This loop runs before the lock below is taken, since a reply to a socket client locks
        // the same mutex and would wait on itself.
        Pending p = std::move(_pending.front());
        _pending.pop_front();
        p.reply(Fail("the agent stopped"));
    }
    // Nothing was opened, or it is closed already; this lets the destructor call Stop again after
    // OnDisable.
    if (!_shared) return;
    {
        std::lock_guard lock(_shared->mutex);
        // Raised before the sockets are shut down, so the thread finds it set when accept or recv
        // wakes up.
        _shared->stopping = true;
        ::shutdown(_shared->listenFd, SHUT_RDWR);
        if (_shared->clientFd >= 0) ::shutdown(_shared->clientFd, SHUT_RDWR);
        _shared->cv.notify_all();
    }
    // The join comes after the lock is released, since the thread needs that mutex to finish, and
    // before the listening socket is closed, so accept is not called on a descriptor that is gone.
    if (_thread.joinable()) _thread.join();
    ::close(_shared->listenFd);
    _shared.reset();
    _port = 0;
}

}  // namespace engine
