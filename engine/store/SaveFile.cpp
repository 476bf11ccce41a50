/*
 * Turns a map of typed values into tagged JSON text and back, and moves that text to and from
 * disk. The constructor loads without taking the mutex, as no other thread has the object yet;
 * text that cannot be read or decoded is renamed aside and the map stays empty. Later calls lock
 * the mutex, and the functions ending in Locked rely on their caller holding it. A change holds
 * the lock through its disk write, so files land in the order of the changes.
 */
#include "engine/store/SaveFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/Log.h"

namespace engine {

namespace {

using nlohmann::json;

// Load compares name and version for equality, so changing either one makes it refuse and set
// aside the files written before, unless it is taught to accept the old value too.
constexpr const char* FormatName = "quilbex-save";
constexpr int FormatVersion = 1;

// JSON has no NaN or infinity; those are kept as texts.
json EncodeReal(double v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    return v;
}

// Undoes EncodeReal. Whole JSON numbers pass as well, so 3 reads as 3.0; a text other than the
// three special ones throws.
double DecodeReal(const json& j) {
    if (j.is_number()) return j.get<double>();
    if (j.is_string()) {
        const auto& s = j.get_ref<const std::string&>();
        if (s == "NaN") return std::numeric_limits<double>::quiet_NaN();
        if (s == "Infinity") return std::numeric_limits<double>::infinity();
        if (s == "-Infinity") return -std::numeric_limits<double>::infinity();
    }
    throw std::runtime_error("not a number");
}

// Pairs a type tag with the payload, such as ["i32", 5], because JSON alone cannot tell an int32
// from an int64 or a float from a double. The last branch takes whatever type is left, now
// SaveList, so a new SaveValue type needs its own branch above it and a matching tag in Decode.
json Encode(const SaveValue& value) {
    return std::visit(
        [](const auto& v) -> json {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::int32_t>)
                return json::array({"i32", v});
            else if constexpr (std::is_same_v<T, std::int64_t>)
                return json::array({"i64", v});
            else if constexpr (std::is_same_v<T, bool>)
                return json::array({"bool", v});
            else if constexpr (std::is_same_v<T, std::string>)
                return json::array({"text", v});
            else if constexpr (std::is_same_v<T, float>)
                return json::array({"f32", EncodeReal(v)});
            else if constexpr (std::is_same_v<T, double>)
                return json::array({"f64", EncodeReal(v)});
            else if constexpr (std::is_same_v<T, DateTime>)
                return json::array({"date", json::array({v.year, v.month, v.day, v.hour, v.minute, v.second,
                                                         v.ticks, v.offsetMinutes})});
            else
                return json::array({"list", v});
        },
        value);
}

// The JSON library keeps parsed non-negative integers as unsigned, and one above the int64 maximum
// would wrap if read as signed, so those are compared as uint64 first. For int32, 2147483647
// passes and 2147483648 throws. A number written as 1.0 is a float to the parser and is refused.
template <class T>
T Integer(const json& j) {
    if (!j.is_number_integer()) throw std::runtime_error("not an integer");
    if (j.is_number_unsigned()) {
        auto u = j.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<T>::max()))
            throw std::runtime_error("out of range");
        return static_cast<T>(u);
    }
    auto v = j.get<std::int64_t>();
    if (v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max())
        throw std::runtime_error("out of range");
    return static_cast<T>(v);
}

SaveValue Decode(const json& entry) {
    // The size is tested before entry[0] and entry[1] are touched, since indexing a const array
    // out of range is undefined.
    if (!entry.is_array() || entry.size() != 2 || !entry[0].is_string())
        throw std::runtime_error("malformed entry");
    const auto& tag = entry[0].get_ref<const std::string&>();
    const json& v = entry[1];
    if (tag == "i32") return Integer<std::int32_t>(v);
    if (tag == "i64") return Integer<std::int64_t>(v);
    if (tag == "bool") {
        if (!v.is_boolean()) throw std::runtime_error("not a bool");
        return v.get<bool>();
    }
    if (tag == "text") {
        if (!v.is_string()) throw std::runtime_error("not a text");
        return v.get<std::string>();
    }
    // Encode widened the float to double, which is exact, so narrowing gives the same float back.
    if (tag == "f32") return static_cast<float>(DecodeReal(v));
    if (tag == "f64") return DecodeReal(v);
    if (tag == "date") {
        if (!v.is_array() || v.size() != 8) throw std::runtime_error("malformed date");
        DateTime d;
        // The order must match the array built in Encode; swapping two fields on one side only
        // would misread the dates already saved.
        int* fields[] = {&d.year,   &d.month,  &d.day,   &d.hour,
                         &d.minute, &d.second, &d.ticks, &d.offsetMinutes};
        for (std::size_t i = 0; i < 8; ++i) *fields[i] = Integer<std::int32_t>(v[i]);
        // The month is tested before the day, so DaysInMonth is called only with a month from 1 to
        // 12.
        if (d.month < 1 || d.month > 12 || d.day < 1 || d.day > DateTime::DaysInMonth(d.year, d.month) ||
            d.hour < 0 || d.hour > 23 || d.minute < 0 || d.minute > 59 || d.second < 0 || d.second > 59 ||
            d.ticks < 0 || d.ticks > 9'999'999)
            throw std::runtime_error("date out of range");
        return d;
    }
    if (tag == "list") {
        if (!v.is_array()) throw std::runtime_error("not a list");
        SaveList list;
        list.reserve(v.size());
        for (const auto& item : v) list.push_back(Integer<std::int32_t>(item));
        return list;
    }
    throw std::runtime_error("unknown type '" + tag + "'");
}

std::string Errno(const char* what, const std::string& path) {
    return std::string(what) + " " + path + ": " + std::strerror(errno);
}

// A rename silently replaces an existing file, so a free name is looked for first: a second
// damaged file within one second gets "-1" at the end, the next "-2". symlink_status looks at the
// name itself, so a dangling link counts as taken too.
std::string AsideName(const std::string& path) {
    DateTime now = LocalNow();
    std::string base = path + ".damaged-" + now.ToString("yyyyMMdd-HHmmss");
    std::string name = base;
    for (int n = 1; std::filesystem::exists(std::filesystem::symlink_status(name)); ++n)
        name = base + "-" + std::to_string(n);
    return name;
}

}  // namespace

SaveFile::SaveFile(std::string path) : _path(std::move(path)) {
    Load();
}

// A false read with an empty problem means there is no file. Unreadable files and undecodable text
// both leave a reason in problem and meet at the set-aside step below.
void SaveFile::Load() {
    std::string text;
    std::string problem;
    if (!ReadRegularFile(_path, text, problem) && problem.empty()) return;  // no file yet: an empty store
    if (problem.empty()) {
        try {
            json doc = json::parse(text);
            if (!doc.is_object() || doc.value("format", "") != FormatName)
                throw std::runtime_error("not a save file");
            // doc is not const, so a missing version is inserted as null and then fails the
            // integer test.
            if (!doc["version"].is_number_integer() || doc["version"].get<int>() != FormatVersion)
                throw std::runtime_error("unknown version");
            const json& values = doc.at("values");
            if (!values.is_object()) throw std::runtime_error("values are not an object");
            // Entries gather in a local map that is moved in only when all have decoded, so a
            // failure halfway leaves the store empty and not partly filled.
            std::map<std::string, SaveValue> loaded;
            for (auto it = values.begin(); it != values.end(); ++it) {
                try {
                    loaded.emplace(it.key(), Decode(it.value()));
                } catch (const std::exception& e) {
                    // One bad entry refuses the whole file. The key is added so the log can name
                    // it, as in "damaged: key 'hp': out of range".
                    throw std::runtime_error("key '" + it.key() + "': " + e.what());
                }
            }
            _values = std::move(loaded);
            return;
        } catch (const std::exception& e) {
            problem = std::string("damaged: ") + e.what();
        }
    }
    // The file is moved before any write can happen, because the next WriteLocked would rename a
    // new file over it.
    std::string why;
    std::string aside = SetAside(_path, &why);
    if (aside.empty()) {
        Logger::Error("save file " + _path + " could not be loaded (" + problem + ") nor moved aside (" +
                      why + "); starting from defaults");
        return;
    }
    _damagedCopy = aside;
    Logger::Error("save file " + _path + " could not be loaded (" + problem + "); kept as " + aside +
                  ", starting from defaults");
}

bool SaveFile::Has(const std::string& key) const {
    std::lock_guard lock(_mutex);
    return _values.count(key) != 0;
}

// Returns a copy, since a reference into the map would be used after the lock is released.
std::optional<SaveValue> SaveFile::Find(const std::string& key) const {
    std::lock_guard lock(_mutex);
    auto it = _values.find(key);
    if (it == _values.end()) return std::nullopt;
    return it->second;
}

// The result tells of the disk write, not of whether the key existed. After a failed write the key
// is gone from the cache but still in the file.
bool SaveFile::Delete(const std::string& key) {
    std::lock_guard lock(_mutex);
    _values.erase(key);
    return WriteLocked();
}

bool SaveFile::Clear() {
    std::lock_guard lock(_mutex);
    _values.clear();
    return WriteLocked();
}

// A snapshot in sorted order, as the map iterates by key.
std::vector<std::string> SaveFile::Keys() const {
    std::lock_guard lock(_mutex);
    std::vector<std::string> keys;
    keys.reserve(_values.size());
    for (const auto& [k, v] : _values) keys.push_back(k);
    return keys;
}

// WriteLocked calls SerializeLocked and not this one, because std::mutex is not recursive and a
// second lock would deadlock.
std::string SaveFile::Serialize() const {
    std::lock_guard lock(_mutex);
    return SerializeLocked();
}

std::string SaveFile::SerializeLocked() const {
    // Made an object explicitly: with no entries, a plain json would be written as null, which
    // Load refuses.
    json values = json::object();
    for (const auto& [k, v] : _values) values[k] = Encode(v);
    json doc = {{"format", FormatName}, {"version", FormatVersion}, {"values", std::move(values)}};
    return doc.dump(1) + "\n";
}

bool SaveFile::WriteLocked() {
    std::string error;
    if (WriteAtomically(_path, SerializeLocked(), &error)) return true;
    Logger::Error("save file " + _path + " was not written: " + error);
    return false;
}

bool SaveFile::WriteAtomically(const std::string& path, std::string_view bytes, std::string* error) {
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    std::filesystem::path target(path);
    std::error_code ec;
    // The error code is not looked at here, because a folder that is still missing makes mkostemp
    // fail next, with a reason to report.
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
    // mkostemp creates the file exclusively (0600, never through a link) under a name of its own, so two
    // writers of one target never share a temporary file.
    std::string tmp = path + ".tmp-XXXXXX";
    // The X's are replaced in place, so tmp holds the real name from here on. It lies in the
    // target's folder because rename works only within one file system.
    int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
    if (fd < 0) return fail(Errno("cannot create", tmp));
    std::size_t done = 0;
    while (done < bytes.size()) {
        // A write may take fewer bytes than asked. If the first of 10000 bytes takes 4096, the
        // next starts at offset 4096 with 5904 left.
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            // The message is built before close and unlink, which may overwrite errno.
            std::string why = Errno("cannot write", tmp);
            ::close(fd);
            ::unlink(tmp.c_str());
            return fail(why);
        }
        done += static_cast<std::size_t>(n);
    }
    // Flushed before the rename; otherwise a crash could leave the new name pointing at data that
    // never reached the disk.
    if (::fsync(fd) != 0) {
        std::string why = Errno("cannot flush", tmp);
        ::close(fd);
        ::unlink(tmp.c_str());
        return fail(why);
    }
    // Some file systems report a write error only at close, so this still counts as a failure
    // while the old file is untouched.
    if (::close(fd) != 0) {
        std::string why = Errno("cannot close", tmp);
        ::unlink(tmp.c_str());
        return fail(why);
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        std::string why = Errno("cannot rename onto", path);
        ::unlink(tmp.c_str());
        return fail(why);
    }
    // The rename itself reaches the disk only with the folder.
    std::string dir = target.has_parent_path() ? target.parent_path().string() : std::string(".");
    // The new file is already in place by now, so this step does not change the result.
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

bool SaveFile::ReadRegularFile(const std::string& path, std::string& text, std::string& error) {
    text.clear();
    error.clear();
    // Non-blocking, so that opening a pipe returns at once and is refused below.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        // A link also fails to open, because of O_NOFOLLOW, but with another errno, so it is
        // reported and not taken for a missing file.
        if (errno != ENOENT) error = Errno("cannot open", path);
        return false;
    }
    struct stat st {};
    // Inspects the open descriptor and not the path, so the check applies to the very file that is
    // read.
    if (::fstat(fd, &st) != 0) {
        error = Errno("cannot inspect", path);
        ::close(fd);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        error = path + " is not a regular file";
        ::close(fd);
        return false;
    }
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            error = Errno("cannot read", path);
            break;
        }
        if (n == 0) break;
        text.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    // After a read error, text still holds the part read so far, so it is meaningful only when
    // this returns true.
    return error.empty();
}

std::string SaveFile::SetAside(const std::string& path, std::string* error) {
    std::string aside = AsideName(path);
    if (::rename(path.c_str(), aside.c_str()) != 0) {
        if (error) *error = std::strerror(errno);
        return {};
    }
    return aside;
}

}  // namespace engine
