// platform/android/ScriptedJavaObject.h: the test double of a Java object: every call is recorded, answers
// are scripted per method, and a script may send a message back as the helper would.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/android/JavaObject.h"

namespace platform {

class ScriptedJavaObject : public JavaObject, public std::enable_shared_from_this<ScriptedJavaObject> {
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

    // Methods with no answer and no script answer the object itself, as a Java builder does.
    void AnswerSelf(bool on) { _answerSelf = on; }

    std::vector<CallRecord> Calls() const;
    std::vector<CallRecord> CallsOf(const std::string& method) const;
    void ClearCalls();

private:
    mutable std::mutex _mutex;
    std::vector<CallRecord> _calls;
    std::map<std::string, JavaValue> _answers;
    std::map<std::string, std::function<JavaValue(const JavaArgs&)>> _scripts;
    bool _answerSelf = false;
};

// The test double of a Java class: static calls are recorded and answered as a ScriptedJavaObject answers,
// every `new` makes a recorded ScriptedJavaObject, and a test can send the game a message as the class's
// Java side would, delivered on the main thread in the next frame.
class ScriptedJavaClass : public JavaClass {
public:
    JavaValue CallStatic(const std::string& method, const JavaArgs& args) override;
    std::shared_ptr<JavaObject> New(const JavaArgs& args) override;

    ScriptedJavaObject& Statics() { return *_statics; }
    // Objects made by `new` answer themselves (builders) when this is on; it is off at start.
    void ChainNewObjects(bool on) { _chain = on; }
    std::vector<std::shared_ptr<ScriptedJavaObject>> Made() const;

    static void Deliver(const std::string& receiver, const std::string& method, const std::string& text);

private:
    std::shared_ptr<ScriptedJavaObject> _statics = std::make_shared<ScriptedJavaObject>();
    mutable std::mutex _mutex;
    std::vector<std::shared_ptr<ScriptedJavaObject>> _made;
    bool _chain = false;
};

}  // namespace platform
