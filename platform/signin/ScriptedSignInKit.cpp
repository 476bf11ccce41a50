/*
 * Plays the part of the providers for tests: a request is written to the call log, its answer is
 * picked under the mutex, and Deliver then decides when and on which thread the callback sees it.
 * Login uses up a queue per provider, while GetCredentialState reads a state that stays until it
 * is replaced. One mutex guards the scripts, the log and the held answers, and callbacks run after
 * it is released. Script and answer mode have to be set before the request, which reads both.
 */
#include "platform/signin/ScriptedSignInKit.h"

#include <algorithm>
#include <thread>

namespace platform {

void ScriptedSignInKit::SetAnswer(Answer answer) {
    std::lock_guard lock(_mutex);
    _answer = answer;
}

void ScriptedSignInKit::SetInitialised(SignInProvider provider, bool ready) {
    std::lock_guard lock(_mutex);
    _initialised[provider] = ready;
}

void ScriptedSignInKit::Script(SignInProvider provider, SignInResult result) {
    std::lock_guard lock(_mutex);
    _results[provider].push_back(std::move(result));
}

void ScriptedSignInKit::SetCredentialState(const std::string& userId, CredentialState state) {
    std::lock_guard lock(_mutex);
    _states[userId] = state;
}

int ScriptedSignInKit::ReleaseHeld() {
    std::vector<std::function<void()>> held;
    {
        // Swapped out so that the answers run unlocked: std::mutex is not recursive, and a
        // callback that logs in again would deadlock. An answer held during the loop waits for the
        // next release and is not counted here.
        std::lock_guard lock(_mutex);
        held.swap(_held);
    }
    for (auto& answer : held) answer();
    return static_cast<int>(held.size());
}

std::vector<std::string> ScriptedSignInKit::Calls() const {
    std::lock_guard lock(_mutex);
    return _calls;
}

int ScriptedSignInKit::CountCalls(const std::string& call) const {
    std::lock_guard lock(_mutex);
    return static_cast<int>(std::count(_calls.begin(), _calls.end(), call));
}

bool ScriptedSignInKit::Initialised(SignInProvider provider) const {
    std::lock_guard lock(_mutex);
    auto it = _initialised.find(provider);
    // A provider without an entry counts as ready, so a test only has to name the ones that are
    // not.
    return it == _initialised.end() || it->second;
}

void ScriptedSignInKit::ConfigureGoogle(const GoogleSignInConfiguration& configuration) {
    std::lock_guard lock(_mutex);
    _calls.push_back("ConfigureGoogle " + configuration.WebClientId);
}

void ScriptedSignInKit::Deliver(std::function<void()> answer) {
    Answer how;
    {
        std::lock_guard lock(_mutex);
        how = _answer;
        if (how == Answer::Held) {
            _held.push_back(std::move(answer));
            return;
        }
    }
    if (how == Answer::Worker) {
        // The thread owns the answer and nothing joins it, so a test has to wait for the callback
        // itself.
        std::thread(std::move(answer)).detach();
    } else {
        answer();
    }
}

void ScriptedSignInKit::Login(SignInProvider provider, bool silent, LoginCallback callback) {
    SignInResult result;
    {
        std::lock_guard lock(_mutex);
        _calls.push_back(std::string("Login ") + SignInProviderName(provider) +
                         (silent ? " silent" : " interactive"));
        // An unscripted provider gets an empty queue here and fails just like one that ran dry;
        // Status keeps its default, Error.
        auto& queue = _results[provider];
        if (queue.empty()) {
            result.ErrorName = "NotScripted";
            result.ErrorMessage = "no scripted result";
        } else {
            result = std::move(queue.front());
            queue.pop_front();
        }
    }
    // The result is fixed at request time: scripting another one while this answer is held does
    // not change it.
    Deliver([callback = std::move(callback), result = std::move(result)] {
        if (callback) callback(result);
    });
}

void ScriptedSignInKit::Logout(SignInProvider provider) {
    std::lock_guard lock(_mutex);
    _calls.push_back(std::string("Logout ") + SignInProviderName(provider));
}

void ScriptedSignInKit::GetCredentialState(const std::string& userId, CredentialCallback callback) {
    CredentialState state = CredentialState::NotFound;
    {
        std::lock_guard lock(_mutex);
        _calls.push_back("CredentialState " + userId);
        if (auto it = _states.find(userId); it != _states.end()) state = it->second;
    }
    Deliver([callback = std::move(callback), state] {
        if (callback) callback(state);
    });
}

}  // namespace platform
