/*
 * Asks the desktop portal for a picture over a private D-Bus connection and blocks until it
 * answers. PickPicture subscribes to the answer signal, sends OpenFile, settles the request path
 * from the reply and then reads signals until the matching one comes, which ReadResponse turns
 * into a result. That result is a path, an empty string for a cancel or an unusable choice, or
 * nothing when the exchange failed. Built without D-Bus, PickPicture gives nothing at once.
 */
#include "platform/desktop/PortalFileChooser.h"

#include <atomic>
#include <random>

#include "engine/core/Hex.h"
#include "engine/core/Log.h"

#ifdef QUILBEX_HAVE_DBUS
#include <dbus/dbus.h>
#endif

namespace platform {

std::optional<std::string> PortalFileChooser::PathOfFileUri(const std::string& uri) {
    const std::string scheme = "file://";
    if (uri.compare(0, scheme.size(), scheme) != 0) return std::nullopt;
    std::string rest = uri.substr(scheme.size());
    // Only this machine's files: no host, or "localhost".
    if (rest.compare(0, 10, "localhost/") == 0) rest.erase(0, 9);
    // The erase above takes nine of the ten matched characters, so the slash stays: "localhost/a"
    // becomes "/a".
    if (rest.empty() || rest[0] != '/') return std::nullopt;
    std::string path;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] != '%') {
            path += rest[i];
            continue;
        }
        // Both digits must be there: in "/a%4" the percent sign is at 2, and 2 + 2 reaches the
        // size of 4, so the address is refused.
        if (i + 2 >= rest.size()) return std::nullopt;
        int high = engine::HexDigit(rest[i + 1]), low = engine::HexDigit(rest[i + 2]);
        // "%00" is refused because a zero byte would end the path early wherever it is used as a C
        // string.
        if (high < 0 || low < 0 || (high == 0 && low == 0)) return std::nullopt;
        path += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return path;
}

// Portals derive the request path from the caller's bus name and token, so it can be worked out
// before the call: ":1.42" with token "t" ends in "/request/1_42/t".
std::string PortalFileChooser::RequestPath(const std::string& uniqueName, const std::string& token) {
    std::string sender = uniqueName;
    if (!sender.empty() && sender[0] == ':') sender.erase(0, 1);
    for (auto& c : sender)
        if (c == '.') c = '_';
    return std::string(ObjectPath) + "/request/" + sender + "/" + token;
}

#ifndef QUILBEX_HAVE_DBUS

std::optional<std::string> PortalFileChooser::PickPicture(const std::string&, const std::string&) {
    return std::nullopt;
}

#else

namespace {
// Limits the wait for the reply to OpenFile, not the time the player takes to choose.
constexpr int CallTimeoutMs = 10000;

// A private connection, closed and released on every way out.
struct Connection {
    DBusConnection* bus = nullptr;
    ~Connection() {
        if (!bus) return;
        // libdbus wants a private connection closed before its last reference goes, while a shared
        // one must not be closed by its user. Open must therefore keep to the private variants.
        dbus_connection_close(bus);
        dbus_connection_unref(bus);
    }
};

// Owns one reference. Null is allowed, so the result of a failed call can be stored first and
// tested afterwards.
struct Message {
    DBusMessage* m = nullptr;
    ~Message() {
        if (m) dbus_message_unref(m);
    }
};

// libdbus needs the error initialised before use. Its name and message are freed with this object,
// so they must be read while it lives.
struct Error {
    DBusError e;
    Error() { dbus_error_init(&e); }
    ~Error() { dbus_error_free(&e); }
    bool Set() const { return dbus_error_is_set(&e); }
};

// With no address given, dbus_bus_get_private connects to the session bus and registers. A
// connection opened by address has to be registered here, or it would have no unique name for
// RequestPath.
DBusConnection* Open(const std::string& address, Error& error) {
    if (address.empty()) return dbus_bus_get_private(DBUS_BUS_SESSION, &error.e);
    DBusConnection* bus = dbus_connection_open_private(address.c_str(), &error.e);
    if (bus && !dbus_bus_register(bus, &error.e)) {
        dbus_connection_close(bus);
        dbus_connection_unref(bus);
        return nullptr;
    }
    return bus;
}

// The counter separates requests within the process, and the random part makes a clash with
// another process unlikely. Letters, digits and underscores are what an object path element may
// hold, and the token becomes one.
std::string NewToken() {
    static std::atomic<unsigned> counter{0};
    std::random_device rd;
    return "quilbex" + std::to_string(counter++) + "_" + std::to_string(rd() % 1000000);
}

void AppendString(DBusMessageIter* iter, const std::string& text) {
    // libdbus takes the address of the pointer and copies the text, so `p` may be local.
    const char* p = text.c_str();
    dbus_message_iter_append_basic(iter, DBUS_TYPE_STRING, &p);
}

// One a{sv} entry whose value is a plain string.
void AppendStringOption(DBusMessageIter* dict, const char* key, const std::string& value) {
    // Containers close in the reverse order of opening, and a parent iterator must not be appended
    // to while its child is open.
    DBusMessageIter entry, variant;
    dbus_message_iter_open_container(dict, DBUS_TYPE_DICT_ENTRY, nullptr, &entry);
    AppendString(&entry, key);
    dbus_message_iter_open_container(&entry, DBUS_TYPE_VARIANT, "s", &variant);
    AppendString(&variant, value);
    dbus_message_iter_close_container(&entry, &variant);
    dbus_message_iter_close_container(dict, &entry);
}

// "filters": one filter, pictures by their media types.
void AppendPictureFilter(DBusMessageIter* dict) {
    DBusMessageIter entry, variant, filters, filter, patterns, pattern;
    dbus_message_iter_open_container(dict, DBUS_TYPE_DICT_ENTRY, nullptr, &entry);
    AppendString(&entry, "filters");
    dbus_message_iter_open_container(&entry, DBUS_TYPE_VARIANT, "a(sa(us))", &variant);
    dbus_message_iter_open_container(&variant, DBUS_TYPE_ARRAY, "(sa(us))", &filters);
    dbus_message_iter_open_container(&filters, DBUS_TYPE_STRUCT, nullptr, &filter);
    AppendString(&filter, "Images");
    dbus_message_iter_open_container(&filter, DBUS_TYPE_ARRAY, "(us)", &patterns);
    for (const char* type : {"image/png", "image/jpeg"}) {
        // In the portal's filter pairs, 1 marks the text as a media type, while 0 would make it a
        // file name pattern.
        dbus_uint32_t byMediaType = 1;
        dbus_message_iter_open_container(&patterns, DBUS_TYPE_STRUCT, nullptr, &pattern);
        dbus_message_iter_append_basic(&pattern, DBUS_TYPE_UINT32, &byMediaType);
        AppendString(&pattern, type);
        dbus_message_iter_close_container(&patterns, &pattern);
    }
    dbus_message_iter_close_container(&filter, &patterns);
    dbus_message_iter_close_container(&filters, &filter);
    dbus_message_iter_close_container(&variant, &filters);
    dbus_message_iter_close_container(&entry, &variant);
    dbus_message_iter_close_container(dict, &entry);
}

// The first address of the "uris" result, if the results carry one.
std::optional<std::string> FirstUri(DBusMessageIter* results) {
    if (dbus_message_iter_get_arg_type(results) != DBUS_TYPE_ARRAY) return std::nullopt;
    DBusMessageIter dict;
    dbus_message_iter_recurse(results, &dict);
    for (; dbus_message_iter_get_arg_type(&dict) == DBUS_TYPE_DICT_ENTRY; dbus_message_iter_next(&dict)) {
        DBusMessageIter entry, variant, list;
        dbus_message_iter_recurse(&dict, &entry);
        if (dbus_message_iter_get_arg_type(&entry) != DBUS_TYPE_STRING) continue;
        const char* key = nullptr;
        dbus_message_iter_get_basic(&entry, &key);
        // Moving the iterator steps from the key to its value; entries with other keys are
        // skipped.
        if (std::string(key) != "uris" || !dbus_message_iter_next(&entry)) continue;
        dbus_message_iter_recurse(&entry, &variant);
        if (dbus_message_iter_get_arg_type(&variant) != DBUS_TYPE_ARRAY) return std::nullopt;
        dbus_message_iter_recurse(&variant, &list);
        // An empty list has no string at its start, so it ends here as no address.
        if (dbus_message_iter_get_arg_type(&list) != DBUS_TYPE_STRING) return std::nullopt;
        const char* uri = nullptr;
        dbus_message_iter_get_basic(&list, &uri);
        // Copied because `uri` points into the message, which the caller releases.
        return std::string(uri);
    }
    return std::nullopt;
}

// What the answer on the request object says: a path, empty for nothing usable, nothing for a failure.
std::optional<std::string> ReadResponse(DBusMessage* signal) {
    DBusMessageIter args;
    if (!dbus_message_iter_init(signal, &args) || dbus_message_iter_get_arg_type(&args) != DBUS_TYPE_UINT32)
        return std::nullopt;
    // In the portal's response codes 0 is success, 1 a cancel and 2 another kind of end.
    dbus_uint32_t response = 2;
    dbus_message_iter_get_basic(&args, &response);
    if (response == 1) return std::string();  // cancelled by the player
    if (response != 0) {
        engine::Logger::Warn("PortalFileChooser: the chooser ended without an answer");
        return std::nullopt;
    }
    dbus_message_iter_next(&args);
    auto uri = FirstUri(&args);
    // Empty rather than nothing: the portal did answer, but gave no address to use.
    if (!uri) return std::string();
    auto path = PortalFileChooser::PathOfFileUri(*uri);
    if (!path) {
        engine::Logger::Warn("PortalFileChooser: the chosen address is not a local file");
        return std::string();
    }
    return path;
}

void AddMatch(DBusConnection* bus, const std::string& rule) {
    // Without an error argument libdbus does not wait for the bus to confirm the rule. Messages on
    // one connection keep their order, so the rule still reaches the bus ahead of a later call.
    dbus_bus_add_match(bus, rule.c_str(), nullptr);
}
}  // namespace

std::optional<std::string> PortalFileChooser::PickPicture(const std::string& title,
                                                          const std::string& busAddress) {
    // A static initialiser runs once even with concurrent callers, so thread support is set up
    // before this function opens its first connection.
    static const bool threadsReady = dbus_threads_init_default() != 0;
    if (!threadsReady) return std::nullopt;
    Error error;
    Connection connection{Open(busAddress, error)};
    if (!connection.bus) {
        engine::Logger::Info("PortalFileChooser: no session bus");
        return std::nullopt;
    }
    DBusConnection* bus = connection.bus;
    // Connections from dbus_bus_get_private end the process on disconnect by default. With that
    // off, a lost bus ends the loop below instead.
    dbus_connection_set_exit_on_disconnect(bus, false);

    // The answer comes as a signal; listening before the call means it cannot pass unseen.
    std::string token = NewToken();
    std::string handle = RequestPath(dbus_bus_get_unique_name(bus), token);
    auto responseRule = [](const std::string& path) {
        return "type='signal',interface='" + std::string(RequestInterface) + "',member='Response',path='" +
               path + "'";
    };
    AddMatch(bus, responseRule(handle));
    // The wait for the player has no time limit, so the portal's name is watched too; otherwise a
    // portal that exits would leave the loop waiting.
    AddMatch(bus,
             "type='signal',sender='org.freedesktop.DBus',interface='org.freedesktop.DBus',"
             "member='NameOwnerChanged',arg0='" +
                 std::string(BusName) + "'");

    Message call{dbus_message_new_method_call(BusName, ObjectPath, Interface, "OpenFile")};
    if (!call.m) return std::nullopt;
    DBusMessageIter args, options;
    dbus_message_iter_init_append(call.m, &args);
    AppendString(&args, "");
    AppendString(&args, title);
    dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "{sv}", &options);
    // Asks the portal to use the request path computed above, the one already listened to.
    AppendStringOption(&options, "handle_token", token);
    AppendPictureFilter(&options);
    dbus_message_iter_close_container(&args, &options);

    // Signals that arrive during this blocking call stay queued on the connection, and the loop
    // below pops them, so an early answer is not lost.
    Message reply{dbus_connection_send_with_reply_and_block(bus, call.m, CallTimeoutMs, &error.e)};
    if (!reply.m) {
        engine::Logger::Info(std::string("PortalFileChooser: no desktop portal (") +
                             (error.Set() ? error.e.name : "no reply") + ")");
        return std::nullopt;
    }
    const char* returned = nullptr;
    if (!dbus_message_get_args(reply.m, &error.e, DBUS_TYPE_OBJECT_PATH, &returned, DBUS_TYPE_INVALID)) {
        engine::Logger::Warn("PortalFileChooser: the portal's reply has no request object");
        return std::nullopt;
    }
    // Only the portal that took the call may answer it.
    const std::string portal = dbus_message_get_sender(reply.m) ? dbus_message_get_sender(reply.m) : "";
    // A portal may choose a path of its own, for example when it ignores the token; the returned
    // path then replaces the computed one.
    if (returned != handle) {
        handle = returned;
        AddMatch(bus, responseRule(handle));
    }

    // Waits up to 500 ms for traffic in a pass and gives false once the connection is closed. One
    // read can bring several messages, so the inner loop empties the queue.
    while (dbus_connection_read_write(bus, 500)) {
        while (DBusMessage* raw = dbus_connection_pop_message(bus)) {
            // Takes ownership before the branches below, so `continue` and `return` both release
            // the message. `sender` and `path` point into it and last no longer.
            Message message{raw};
            const char* sender = dbus_message_get_sender(raw);
            const char* path = dbus_message_get_path(raw);
            if (dbus_message_is_signal(raw, RequestInterface, "Response")) {
                if (!sender || sender != portal || !path || path != handle) continue;
                return ReadResponse(raw);
            }
            if (dbus_message_is_signal(raw, "org.freedesktop.DBus", "NameOwnerChanged") && sender &&
                std::string(sender) == "org.freedesktop.DBus") {
                // `after` is the new owner of the name, empty when there is none. If ":1.5" took
                // the call, a change to "" or ":1.9" means that the answer will not come from it,
                // while ":1.5" itself lets the wait go on.
                const char *name = nullptr, *before = nullptr, *after = nullptr;
                if (dbus_message_get_args(raw, nullptr, DBUS_TYPE_STRING, &name, DBUS_TYPE_STRING, &before,
                                          DBUS_TYPE_STRING, &after, DBUS_TYPE_INVALID) &&
                    std::string(name) == BusName && std::string(after) != portal) {
                    engine::Logger::Warn("PortalFileChooser: the portal went away before answering");
                    return std::nullopt;
                }
            }
        }
    }
    engine::Logger::Warn("PortalFileChooser: the session bus closed before the portal answered");
    return std::nullopt;
}

#endif

}  // namespace platform
