// ads/ServiceGate.h: holds what is sent to a service until the service is ready. Until then sends wait in a
// bounded queue; once it is ready they go at once; a service that will not become ready in this run drops
// them. Main thread.
#pragma once
#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <vector>

class ServiceGate {
public:
    enum class State { Pending, Ready, Never };
    static constexpr std::size_t DefaultCapacity = 256;

    explicit ServiceGate(std::size_t capacity = DefaultCapacity) : _capacity(capacity) {}

    // Sends now, or queues; false when dropped (the service will not be ready, or the queue is full).
    bool Pass(const std::string& name, std::function<void()> send);
    // Ready: the queued sends run in their order.
    void Open();
    // Not ready for the run: returns the names of the queued sends, which are dropped.
    std::vector<std::string> Close();
    State GetState() const { return _state; }
    std::size_t Waiting() const { return _waiting.size(); }

private:
    struct Entry {
        std::string name;
        std::function<void()> send;
    };
    std::size_t _capacity;
    State _state = State::Pending;
    std::deque<Entry> _waiting;
};
