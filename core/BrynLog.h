// core/BrynLog.h: the tagged logger. Every line starts "[Bryn-Vantor] ", then "[tag] " when a tag is given,
// then for Log the caller's class as "[Class] ", then the message as a composite format over the arguments.
#pragma once
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"

class BrynLog {
public:
    template <class... A>
    static void StaticLog(std::string_view tag, std::string_view message, A&&... args) {
        Write(engine::LogType::Log, tag, {}, message, {engine::FormatArg(std::forward<A>(args))...});
    }
    template <class... A>
    static void StaticLogError(std::string_view tag, std::string_view message, A&&... args) {
        Write(engine::LogType::Error, tag, {}, message, {engine::FormatArg(std::forward<A>(args))...});
    }
    template <class T, class... A>
    static void Log(const T* obj, std::string_view tag, std::string_view message, A&&... args) {
        Write(engine::LogType::Log, tag, obj ? engine::SimpleTypeName(typeid(*obj)) : std::string("null"),
              message, {engine::FormatArg(std::forward<A>(args))...});
    }

    // The text a call writes (without writing it); exposed for tests.
    static std::string BuildLine(std::string_view tag, std::string_view className, std::string_view message,
                                 const std::vector<engine::FormatArg>& args);

private:
    static void Write(engine::LogType type, std::string_view tag, std::string_view className,
                      std::string_view message, std::vector<engine::FormatArg> args);
};
