/*
 * Keeps one process-wide table of static fields, classes and system facts; the setters fill it and
 * the getters copy from it. The table is a function-local static, and its accessors share one
 * mutex that they hold while touching it. Objects and classes are handed out as shared pointers,
 * so method calls on them run after the lock is released.
 */
#include "platform/android/JavaObject.h"

namespace platform {

namespace {
struct RuntimeState {
    std::map<std::pair<std::string, std::string>, std::shared_ptr<JavaObject>> fields;
    std::map<std::string, std::shared_ptr<JavaClass>> classes;
    PackageInfo package;
    std::string country;
    float dpi = 0;
};
// Built on first use, so code running during static initialization can already register fields. It
// returns a bare reference and takes no lock itself: the caller must hold Mutex().
RuntimeState& State() {
    static RuntimeState state;
    return state;
}
}  // namespace

std::mutex& JavaRuntime::Mutex() {
    static std::mutex mutex;
    return mutex;
}

void JavaRuntime::SetStaticField(const std::string& className, const std::string& field,
                                 std::shared_ptr<JavaObject> value) {
    std::lock_guard lock(Mutex());
    if (value)
        State().fields[{className, field}] = std::move(value);
    else
        State().fields.erase({className, field});
}

std::shared_ptr<JavaObject> JavaRuntime::GetStaticField(const std::string& className,
                                                        const std::string& field) {
    std::lock_guard lock(Mutex());
    auto it = State().fields.find({className, field});
    return it == State().fields.end() ? nullptr : it->second;
}

void JavaRuntime::SetClass(const std::string& className, std::shared_ptr<JavaClass> value) {
    std::lock_guard lock(Mutex());
    if (value)
        State().classes[className] = std::move(value);
    else
        State().classes.erase(className);
}

std::shared_ptr<JavaClass> JavaRuntime::FindClass(const std::string& className) {
    std::lock_guard lock(Mutex());
    auto it = State().classes.find(className);
    return it == State().classes.end() ? nullptr : it->second;
}

void JavaRuntime::SetPackageInfo(PackageInfo info) {
    std::lock_guard lock(Mutex());
    State().package = std::move(info);
}
PackageInfo JavaRuntime::GetPackageInfo() {
    std::lock_guard lock(Mutex());
    return State().package;
}
void JavaRuntime::SetDefaultLocaleCountry(std::string country) {
    std::lock_guard lock(Mutex());
    State().country = std::move(country);
}
std::string JavaRuntime::GetDefaultLocaleCountry() {
    std::lock_guard lock(Mutex());
    return State().country;
}
void JavaRuntime::SetScreenDpi(float dpi) {
    std::lock_guard lock(Mutex());
    State().dpi = dpi;
}
float JavaRuntime::GetScreenDpi() {
    std::lock_guard lock(Mutex());
    return State().dpi;
}

void JavaRuntime::Reset() {
    std::lock_guard lock(Mutex());
    // Package facts return to their defaults, "1.0.0" and 100, not to blanks. Objects whose last
    // reference was here are destroyed while the mutex is held, so their destructors must not call
    // JavaRuntime.
    State() = RuntimeState{};
}

}  // namespace platform
