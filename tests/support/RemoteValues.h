// Remote-config values for tests: a scripted remote-config service holding `values` as active values.
#pragma once
#include <map>
#include <memory>
#include <string>

#include "platform/firebase/ScriptedFirebase.h"

inline std::shared_ptr<platform::ScriptedFirebase> UseRemoteValues(
    std::map<std::string, std::string> values) {
    auto firebase = std::dynamic_pointer_cast<platform::ScriptedFirebase>(platform::Firebase::Current());
    if (!firebase) {
        firebase = std::make_shared<platform::ScriptedFirebase>();
        platform::Firebase::Install(firebase);
    }
    firebase->SetActiveValues(std::move(values));
    return firebase;
}
