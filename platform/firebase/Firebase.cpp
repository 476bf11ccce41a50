/*
 * Holds what the service implementations share: the typed reading of a value's text, the lookup
 * that puts active values before defaults, and the process-wide slot for the service in use. The
 * slot has its own mutex, while the value store relies on its owner's lock.
 */
#include "platform/firebase/Firebase.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <mutex>
#include <stdexcept>

namespace platform {

namespace {
std::mutex& InstallMutex() {
    static std::mutex m;
    return m;
}
// Never destroyed: a completion may still run while the process exits.
std::shared_ptr<Firebase>& Installed() {
    // The reference is to the slot itself, so callers hold InstallMutex for as long as they use
    // it.
    static auto* f = new std::shared_ptr<Firebase>();
    return *f;
}
std::string Lower(std::string text) {
    // The unsigned char parameter matters: tolower is undefined for negative values, which a plain
    // char outside ASCII can have.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}
}  // namespace

const char* DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailableOther:
            break;
    }
    // Reached by UnavailableOther and by any number outside the enum, so the result is never null.
    return "UnavailableOther";
}

bool RemoteValue::BooleanValue() const {
    std::string t = Lower(_text);
    if (t == "true" || t == "1" || t == "yes" || t == "on") return true;
    // An absent key has empty text and therefore reads as false here, whereas LongValue and
    // DoubleValue throw for it.
    if (t.empty() || t == "false" || t == "0" || t == "no" || t == "off") return false;
    throw std::invalid_argument("not a boolean: " + _text);
}

long long RemoteValue::LongValue() const {
    long long v = 0;
    const char* end = _text.data() + _text.size();
    auto [p, ec] = std::from_chars(_text.data(), end, v);
    // The whole text must be consumed: "12" gives 12, but "12.5" stops at the point and throws.
    // Leading spaces, a plus sign and numbers out of range throw too.
    if (ec != std::errc() || p != end) throw std::invalid_argument("not a whole number: " + _text);
    return v;
}

double RemoteValue::DoubleValue() const {
    double v = 0;
    const char* end = _text.data() + _text.size();
    auto [p, ec] = std::from_chars(_text.data(), end, v);
    // from_chars accepts "inf" and "nan", hence the isfinite test; "1e3" passes as 1000.
    if (ec != std::errc() || p != end || !std::isfinite(v))
        throw std::invalid_argument("not a number: " + _text);
    return v;
}

RemoteValue RemoteValueStore::Get(const std::string& key) const {
    // Presence decides, not content: an active empty text still hides the default.
    if (auto it = active.find(key); it != active.end()) return RemoteValue(it->second);
    if (auto it = defaults.find(key); it != defaults.end()) return RemoteValue(it->second);
    return RemoteValue();
}

std::map<std::string, std::string> RemoteValueStore::All() const {
    auto all = defaults;
    // Defaults a=1, b=2 with active b=3 give a=1, b=3, matching what Get answers for each key.
    for (const auto& [k, v] : active) all[k] = v;
    return all;
}

void Firebase::Install(std::shared_ptr<Firebase> firebase) {
    std::lock_guard lock(InstallMutex());
    Installed() = std::move(firebase);
}

std::shared_ptr<Firebase> Firebase::Current() {
    std::lock_guard lock(InstallMutex());
    // Returns a copy of the pointer, so a caller keeps its service alive even if another is
    // installed meanwhile.
    return Installed();
}

}  // namespace platform
