/*
 * Keeps the installed service behind a mutex, and the numbered handlers a service delivers to.
 * Deliveries copy the handler map under its lock and call the handlers after releasing it, so a
 * handler may itself add or remove subscribers.
 */
#include "platform/messaging/Messaging.h"

namespace platform {

namespace {
std::mutex& InstallMutex() {
    static std::mutex m;
    return m;
}
// Never destroyed: the polling thread may still deliver while the process exits.
std::shared_ptr<Messaging>& Installed() {
    static auto* m = new std::shared_ptr<Messaging>();
    return *m;
}
}  // namespace

void Messaging::Install(std::shared_ptr<Messaging> messaging) {
    std::lock_guard lock(InstallMutex());
    Installed() = std::move(messaging);
}

std::shared_ptr<Messaging> Messaging::Current() {
    std::lock_guard lock(InstallMutex());
    // Returns a copy, so the caller's service stays alive even if another is installed meanwhile.
    return Installed();
}

std::uint64_t MessagingSubscribers::Add(Messaging::TokenHandler onToken,
                                        Messaging::MessageHandler onMessage) {
    std::lock_guard lock(_mutex);
    std::uint64_t id = ++_next;
    _entries[id] = Entry{id, std::move(onToken), std::move(onMessage)};
    return id;
}

void MessagingSubscribers::Remove(std::uint64_t id) {
    std::lock_guard lock(_mutex);
    // A delivery already running has its own copy and may still call the removed handlers; an
    // unknown id does nothing.
    _entries.erase(id);
}

std::size_t MessagingSubscribers::Count() const {
    std::lock_guard lock(_mutex);
    return _entries.size();
}

std::map<std::uint64_t, MessagingSubscribers::Entry> MessagingSubscribers::Snapshot() const {
    std::lock_guard lock(_mutex);
    return _entries;
}

void MessagingSubscribers::DeliverToken(const std::string& token) const {
    // Ids rise from 1, so handlers run in subscription order; an empty one is skipped, since
    // calling it would throw.
    for (const auto& [id, e] : Snapshot())
        if (e.onToken) e.onToken(token);
}

void MessagingSubscribers::DeliverMessage(const PushMessage& message) const {
    for (const auto& [id, e] : Snapshot())
        if (e.onMessage) e.onMessage(message);
}

}  // namespace platform
