// platform/android/ScriptedJavaObject.h: the test double of a Java object: every call is recorded, answers
// are scripted per method, and a script may send a message back as the helper would.
#pragma once
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/android/JavaObject.h"

namespace platform {

class ScriptedJavaObject : public JavaObject {
public:
    struct CallRecord {
        std::string method;
        JavaArgs args;
    };

    JavaValue Call(const std::string& method, const JavaArgs& args) override;

    // The answer of every later call of `method`.
    void Answer(const std::string& method, JavaValue value);
    // Runs on every later call of `method` (after it is recorded); its result is the answer.
    void OnCall(const std::string& method, std::function<JavaValue(const JavaArgs&)> script);

    std::vector<CallRecord> Calls() const;
    std::vector<CallRecord> CallsOf(const std::string& method) const;
    void ClearCalls();

private:
    mutable std::mutex _mutex;
    std::vector<CallRecord> _calls;
    std::map<std::string, JavaValue> _answers;
    std::map<std::string, std::function<JavaValue(const JavaArgs&)>> _scripts;
};

}  // namespace platform
