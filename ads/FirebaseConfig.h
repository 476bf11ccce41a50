// ads/FirebaseConfig.h: the default of every remote-config key, typed, in the order the service gets them.
#pragma once
#include <map>
#include <string>

#include "core/Util.h"

class FirebaseConfig {
public:
    static const OrderedDictionary<std::string, ParamValue>& RemoteConfigDefaultDic();
    // The defaults as the remote-config service keeps them: texts as they are, flags "true"/"false",
    // numbers in the invariant culture.
    static std::map<std::string, std::string> DefaultTexts();
    static std::string TextOf(const ParamValue& value);

    FirebaseConfig() = delete;
};
