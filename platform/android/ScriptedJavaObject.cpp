#include "platform/android/ScriptedJavaObject.h"

namespace platform {

JavaValue ScriptedJavaObject::Call(const std::string& method, const JavaArgs& args) {
    std::function<JavaValue(const JavaArgs&)> script;
    JavaValue answer;
    {
        std::lock_guard lock(_mutex);
        _calls.push_back({method, args});
        if (auto it = _scripts.find(method); it != _scripts.end()) script = it->second;
        if (auto it = _answers.find(method); it != _answers.end()) answer = it->second;
    }
    // Outside the lock: a script may call back into this object.
    return script ? script(args) : answer;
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

}  // namespace platform
