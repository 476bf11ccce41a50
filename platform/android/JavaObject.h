// platform/android/JavaObject.h: the Java side as the game reaches it: objects whose methods are called by
// name, static fields of named classes, and the facts the system answers directly (package, locale, screen).
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace platform {

class JavaObject;

// Java's null, as an argument or a result (a String or an object that is not there).
struct JavaNull {
    bool operator==(const JavaNull&) const = default;
};

// An argument or a result of a Java call; monostate is "none" (a void method or no answer).
using JavaValue = std::variant<std::monostate, bool, std::int32_t, std::string, std::vector<std::uint8_t>,
                               std::int64_t, float, double, JavaNull, std::shared_ptr<JavaObject>>;
using JavaArgs = std::vector<JavaValue>;

class JavaObject {
public:
    virtual ~JavaObject() = default;
    // An instance method by name. A method the object does not have answers none.
    virtual JavaValue Call(const std::string& method, const JavaArgs& args) = 0;
};

// A Java class: its static methods by name and its constructor.
class JavaClass {
public:
    virtual ~JavaClass() = default;
    // A static method by name. A method the class does not have answers none.
    virtual JavaValue CallStatic(const std::string& method, const JavaArgs& args) = 0;
    // `new` with these arguments; none when the class cannot be made so.
    virtual std::shared_ptr<JavaObject> New(const JavaArgs&) { return nullptr; }
};

// What the package manager reports for the app's own package.
struct PackageInfo {
    std::string versionName = "1.0.0";
    std::int32_t versionCode = 100;
};

// The Java runtime: static fields by class and field name, and the system facts. Safe from any thread.
class JavaRuntime {
public:
    static void SetStaticField(const std::string& className, const std::string& field,
                               std::shared_ptr<JavaObject> value);
    // None when the class or the field is not there.
    static std::shared_ptr<JavaObject> GetStaticField(const std::string& className, const std::string& field);

    // Classes by their full name; none removes the class.
    static void SetClass(const std::string& className, std::shared_ptr<JavaClass> value);
    // None when the class is not there (a build without the plugin).
    static std::shared_ptr<JavaClass> FindClass(const std::string& className);

    static void SetPackageInfo(PackageInfo info);
    static PackageInfo GetPackageInfo();
    // The country of the default locale ("US"); may be empty.
    static void SetDefaultLocaleCountry(std::string country);
    static std::string GetDefaultLocaleCountry();
    // Dots per inch of the display; 0 when the display does not say.
    static void SetScreenDpi(float dpi);
    static float GetScreenDpi();

    // Forgets every field and fact (tests).
    static void Reset();

private:
    static std::mutex& Mutex();
};

inline bool JavaBool(const JavaValue& v) {
    return std::holds_alternative<bool>(v) && std::get<bool>(v);
}
inline std::int32_t JavaInt(const JavaValue& v, std::int32_t fallback = 0) {
    return std::holds_alternative<std::int32_t>(v) ? std::get<std::int32_t>(v) : fallback;
}
inline double JavaDouble(const JavaValue& v, double fallback = 0) {
    return std::holds_alternative<double>(v) ? std::get<double>(v) : fallback;
}
inline std::string JavaString(const JavaValue& v) {
    return std::holds_alternative<std::string>(v) ? std::get<std::string>(v) : std::string();
}

}  // namespace platform
