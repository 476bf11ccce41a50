// platform/signin/ScriptedSignInKit.h: a sign-in kit for tests. Each provider answers from a queue of
// scripted results (an error when it runs dry), on the calling thread, on a worker thread, or only when the
// test says (held); every call is recorded.
#pragma once
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/signin/SignInKit.h"

namespace platform {

class ScriptedSignInKit : public SignInKit {
public:
    enum class Answer { Caller, Worker, Held };

    void SetAnswer(Answer answer);
    void SetInitialised(SignInProvider provider, bool ready);
    void Script(SignInProvider provider, SignInResult result);
    void SetCredentialState(const std::string& userId, CredentialState state);
    // Answers the held logins, oldest first; returns how many.
    int ReleaseHeld();
    // "Login Google interactive", "Login Google silent", "Logout Facebook", "ConfigureGoogle <client id>",
    // "CredentialState <user id>".
    std::vector<std::string> Calls() const;
    int CountCalls(const std::string& call) const;

    bool Initialised(SignInProvider provider) const override;
    void ConfigureGoogle(const GoogleSignInConfiguration& configuration) override;
    void Login(SignInProvider provider, bool silent, LoginCallback callback) override;
    void Logout(SignInProvider provider) override;
    void GetCredentialState(const std::string& userId, CredentialCallback callback) override;

private:
    void Deliver(std::function<void()> answer);

    mutable std::mutex _mutex;
    Answer _answer = Answer::Caller;
    std::map<SignInProvider, bool> _initialised;
    std::map<SignInProvider, std::deque<SignInResult>> _results;
    std::map<std::string, CredentialState> _states;
    std::vector<std::function<void()>> _held;
    std::vector<std::string> _calls;
};

}  // namespace platform
