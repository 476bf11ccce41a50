/*
 * Records calls by name and answers them from per-method tables that a test fills beforehand. A
 * script takes precedence over a fixed answer; without either, the answer is the object itself or
 * none. The class double routes static calls to one such object and keeps the objects that New
 * makes, so a test can inspect them later.
 */
#include "platform/android/ScriptedJavaObject.h"

#include "engine/core/World.h"

namespace platform {

JavaValue ScriptedJavaObject::Call(const std::string& method, const JavaArgs& args) {
    std::function<JavaValue(const JavaArgs&)> script;
    JavaValue answer;
    bool found = false;
    {
        std::lock_guard lock(_mutex);
        // Recorded before the script runs, so a script that reads Calls() already finds its own
        // call.
        _calls.push_back({method, args});
        // The script is copied, so it may replace itself through OnCall while it runs.
        if (auto it = _scripts.find(method); it != _scripts.end()) script = it->second;
        if (auto it = _answers.find(method); it != _answers.end()) {
            answer = it->second;
            found = true;
        }
    }
    // Outside the lock: a script may call back into this object.
    if (script) return script(args);
    // An answer explicitly set to none still counts as found and is not replaced by the object.
    // shared_from_this needs an owning shared_ptr, as _statics and the objects from New have.
    if (!found && _answerSelf) return std::static_pointer_cast<JavaObject>(shared_from_this());
    return answer;
}

void ScriptedJavaObject::Answer(const std::string& method, JavaValue value) {
    std::lock_guard lock(_mutex);
    _answers[method] = std::move(value);
}

void ScriptedJavaObject::OnCall(const std::string& method, std::function<JavaValue(const JavaArgs&)> script) {
    std::lock_guard lock(_mutex);
    _scripts[method] = std::move(script);
}

std::vector<ScriptedJavaObject::CallRecord> ScriptedJavaObject::Calls() const {
    std::lock_guard lock(_mutex);
    return _calls;
}

std::vector<ScriptedJavaObject::CallRecord> ScriptedJavaObject::CallsOf(const std::string& method) const {
    std::lock_guard lock(_mutex);
    std::vector<CallRecord> out;
    for (const auto& c : _calls)
        if (c.method == method) out.push_back(c);
    return out;
}

void ScriptedJavaObject::ClearCalls() {
    std::lock_guard lock(_mutex);
    _calls.clear();
}

JavaValue ScriptedJavaClass::CallStatic(const std::string& method, const JavaArgs& args) {
    return _statics->Call(method, args);
}

std::shared_ptr<JavaObject> ScriptedJavaClass::New(const JavaArgs&) {
    auto made = std::make_shared<ScriptedJavaObject>();
    std::lock_guard lock(_mutex);
    made->AnswerSelf(_chain);
    _made.push_back(made);
    return made;
}

std::vector<std::shared_ptr<ScriptedJavaObject>> ScriptedJavaClass::Made() const {
    std::lock_guard lock(_mutex);
    return _made;
}

void ScriptedJavaClass::Deliver(const std::string& receiver, const std::string& method,
                                const std::string& text) {
    engine::World::Current().SendMessage(receiver, method, text);
}

}  // namespace platform
