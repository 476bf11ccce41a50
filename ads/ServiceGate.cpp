/*
 * Runs, queues or drops a send by the gate's state; Open flushes the queue in order and Close
 * empties it.
 */
#include "ads/ServiceGate.h"

bool ServiceGate::Pass(const std::string& name, std::function<void()> send) {
    switch (_state) {
        case State::Ready:
            send();
            return true;
        case State::Never:
            return false;
        case State::Pending:
            break;
    }
    // The newcomer is refused, not the oldest: with capacity 2, a third send returns false and the
    // first two stay.
    if (_waiting.size() >= _capacity) return false;
    _waiting.push_back({name, std::move(send)});
    return true;
}

void ServiceGate::Open() {
    if (_state == State::Ready) return;
    _state = State::Ready;
    // A send may queue another event, which now goes at once.
    auto waiting = std::move(_waiting);
    // A moved-from deque has no promised contents, so it is emptied explicitly.
    _waiting.clear();
    for (auto& e : waiting) e.send();
}

std::vector<std::string> ServiceGate::Close() {
    _state = State::Never;
    std::vector<std::string> names;
    for (auto& e : _waiting) names.push_back(e.name);
    _waiting.clear();
    return names;
}
