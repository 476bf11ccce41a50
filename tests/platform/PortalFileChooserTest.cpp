// The desktop portal's file chooser against a bus of our own and a portal played by the test: the call
// asks for pictures under its title, the portal's answers (a picture, a cancel, a failure, an address that
// is no local file) reach the caller as they should, an answer from any other peer is ignored, and a
// missing or vanishing portal lets the caller try another chooser.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <future>
#include <thread>

#include "CaseNames.h"
#include "platform/desktop/PortalFileChooser.h"

#ifdef QUILBEX_HAVE_DBUS
#include <dbus/dbus.h>
#endif

namespace {

using platform::PortalFileChooser;

// One address and the path it must give; a path of std::nullopt means the address has to be
// refused.
struct UriCase {
    const char* name;
    std::string uri;
    std::optional<std::string> path;
};

class FileUri : public ::testing::TestWithParam<UriCase> {};

// Comparing whole optionals tells a refused address from one that yields an empty path.
TEST_P(FileUri, OnlyALocalFileAddressGivesAPath) {
    EXPECT_EQ(PortalFileChooser::PathOfFileUri(GetParam().uri), GetParam().path);
}

// In the first row %20 becomes a space and %C3%A9 the two UTF-8 bytes of one letter. The C++
// escape \xA9 ends there only because a dot is no hex digit; a letter from a to f after it would
// be read as part of the escape.
INSTANTIATE_TEST_SUITE_P(
    Table, FileUri,
    ::testing::Values(UriCase{"escapes decoded", "file:///home/p/a%20b%C3%A9.png", "/home/p/a b\xC3\xA9.png"},
                      UriCase{"localhost", "file://localhost/tmp/x.png", "/tmp/x.png"},
                      UriCase{"another host", "file://far/tmp/x.png", std::nullopt},
                      UriCase{"a web address", "https://quilbex.invalid/x.png", std::nullopt},
                      UriCase{"a cut escape", "file:///tmp/x%2", std::nullopt},
                      UriCase{"a bad escape", "file:///tmp/x%zz.png", std::nullopt},
                      UriCase{"an escaped NUL", "file:///tmp/x%00.png", std::nullopt}),
    testsupport::ByName());

// The leading colon is dropped and the dot becomes an underscore, so ":1.42" gives "1_42", with
// the token as the last element. The played portal builds its handle with this same function, so
// only this test holds the result against a written-out path.
TEST(PortalRequest, TheObjectPathFollowsTheCallersUniqueName) {
    EXPECT_EQ(PortalFileChooser::RequestPath(":1.42", "quilbex0_7"),
              "/org/freedesktop/portal/desktop/request/1_42/quilbex0_7");
}

#ifdef QUILBEX_HAVE_DBUS

// A message bus of its own for one test, ended with it.
class Bus {
public:
    // Starts the daemon with its standard output on a pipe and reads the address it prints there.
    // A failure leaves the address empty, which Portal::SetUp turns into a failed test.
    Bus() {
        int out[2];
        if (pipe(out) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        // Its complaints about limits it may not raise are not the test's business.
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        // With --nofork the spawned process is the daemon itself, so _pid is the one that Stop has
        // to signal and wait for. The address goes to descriptor 1, which is the pipe in the
        // child.
        const char* argv[] = {"dbus-daemon", "--session", "--nofork", "--print-address=1", nullptr};
        // A failed spawn may leave _pid with no defined value, so it is set back to 0 to keep Stop
        // from signalling some other process.
        if (posix_spawnp(&_pid, argv[0], &actions, nullptr, const_cast<char**>(argv), environ) != 0) _pid = 0;
        posix_spawn_file_actions_destroy(&actions);
        // The parent's write end must be closed before reading: otherwise a daemon that died
        // without printing a line would never give end of file, and the read below would block.
        close(out[1]);
        char c = 0;
        while (_pid && read(out[0], &c, 1) == 1 && c != '\n') address += c;
        close(out[0]);
    }
    ~Bus() { Stop(); }
    // May be called again: Pick calls it on a timeout and the destructor calls it afterwards, when
    // _pid is 0 and nothing is left to do. The wait reaps the child.
    void Stop() {
        if (_pid <= 0) return;
        kill(_pid, SIGTERM);
        waitpid(_pid, nullptr, 0);
        _pid = 0;
    }
    std::string address;

private:
    pid_t _pid = 0;
};

// Returns a registered connection that the caller must hand to Release, or null on failure. It is
// private because a shared one would give the portal and the spoofer the same unique name, and the
// false answer would then not come from another peer.
DBusConnection* Connect(const std::string& address) {
    DBusConnection* bus = dbus_connection_open_private(address.c_str(), nullptr);
    if (bus && !dbus_bus_register(bus, nullptr)) {
        // libdbus wants a private connection closed by its owner before the last reference is
        // dropped.
        dbus_connection_close(bus);
        dbus_connection_unref(bus);
        return nullptr;
    }
    // Otherwise libdbus would end the whole test process when the bus goes away, as it does when
    // Pick stops it.
    if (bus) dbus_connection_set_exit_on_disconnect(bus, false);
    return bus;
}

void Release(DBusConnection* bus) {
    if (!bus) return;
    dbus_connection_close(bus);
    dbus_connection_unref(bus);
}

// The answer the played portal gives, and what it saw of the call.
struct Script {
    // In the answer table 0 goes with a finished choice, 1 with a cancel and 2 with another end.
    dbus_uint32_t response = 0;
    // When empty, the results carry no "uris" entry at all, rather than an empty list.
    std::vector<std::string> uris;
    bool goAway = false;     // leave the bus instead of answering
    std::string spoofedUri;  // another peer answers first with this address
};

// ReadCall fills this on the portal's thread before any reply is sent; the tests look at it after
// Pick has returned.
struct Seen {
    std::string title;
    std::vector<std::string> mediaTypes;
};

void Append(DBusMessageIter* iter, const std::string& text) {
    // libdbus takes the address of the value, which for a string is a pointer to the character
    // pointer. The text is copied into the message.
    const char* p = text.c_str();
    dbus_message_iter_append_basic(iter, DBUS_TYPE_STRING, &p);
}

// Sends `response` with `uris` on `path` to `caller` from `bus`.
void SendResponse(DBusConnection* bus, const std::string& path, const std::string& caller,
                  dbus_uint32_t response, const std::vector<std::string>& uris) {
    // The bus itself stamps the sender on a message, so the same signal sent over _spoofer arrives
    // with the spoofer's unique name.
    DBusMessage* signal =
        dbus_message_new_signal(path.c_str(), PortalFileChooser::RequestInterface, "Response");
    dbus_message_set_destination(signal, caller.c_str());
    DBusMessageIter args, results, entry, variant, list;
    dbus_message_iter_init_append(signal, &args);
    dbus_message_iter_append_basic(&args, DBUS_TYPE_UINT32, &response);
    // The body is a number and then a dictionary from strings to variants. The dictionary is
    // opened even when it stays empty, because it is part of the signature.
    dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "{sv}", &results);
    if (!uris.empty()) {
        dbus_message_iter_open_container(&results, DBUS_TYPE_DICT_ENTRY, nullptr, &entry);
        Append(&entry, "uris");
        dbus_message_iter_open_container(&entry, DBUS_TYPE_VARIANT, "as", &variant);
        dbus_message_iter_open_container(&variant, DBUS_TYPE_ARRAY, "s", &list);
        for (const auto& uri : uris) Append(&list, uri);
        // Containers close from the innermost outwards, each through the iterator it was opened
        // from.
        dbus_message_iter_close_container(&variant, &list);
        dbus_message_iter_close_container(&entry, &variant);
        dbus_message_iter_close_container(&results, &entry);
    }
    dbus_message_iter_close_container(&args, &results);
    dbus_connection_send(bus, signal, nullptr);
    // Sending only queues the signal. The flush writes it out now, which matters for _spoofer, as
    // no loop serves that connection.
    dbus_connection_flush(bus);
    dbus_message_unref(signal);
}

// The title, the handle token and the filters' media types of an OpenFile call.
std::string ReadCall(DBusMessage* call, Seen& seen) {
    DBusMessageIter args, options;
    dbus_message_iter_init(call, &args);
    // Steps over the parent window, the first argument of OpenFile, to reach the title.
    dbus_message_iter_next(&args);
    const char* title = nullptr;
    dbus_message_iter_get_basic(&args, &title);
    seen.title = title;
    dbus_message_iter_next(&args);
    std::string token;
    dbus_message_iter_recurse(&args, &options);
    // Past the last entry the type is no longer a dictionary entry, so the loop also ends at once
    // for an empty dictionary.
    for (; dbus_message_iter_get_arg_type(&options) == DBUS_TYPE_DICT_ENTRY;
         dbus_message_iter_next(&options)) {
        DBusMessageIter entry, value;
        dbus_message_iter_recurse(&options, &entry);
        const char* key = nullptr;
        dbus_message_iter_get_basic(&entry, &key);
        dbus_message_iter_next(&entry);
        dbus_message_iter_recurse(&entry, &value);
        if (std::string(key) == "handle_token") {
            const char* t = nullptr;
            dbus_message_iter_get_basic(&value, &t);
            token = t;
        }
        if (std::string(key) != "filters") continue;
        // Each filter is a name and a list of pairs, a kind and a text. Kind 1 marks a media type
        // and kind 0 a file name pattern, so patterns are left out of what was seen.
        DBusMessageIter filters, filter, patterns, pattern;
        dbus_message_iter_recurse(&value, &filters);
        for (; dbus_message_iter_get_arg_type(&filters) == DBUS_TYPE_STRUCT;
             dbus_message_iter_next(&filters)) {
            dbus_message_iter_recurse(&filters, &filter);
            dbus_message_iter_next(&filter);
            dbus_message_iter_recurse(&filter, &patterns);
            for (; dbus_message_iter_get_arg_type(&patterns) == DBUS_TYPE_STRUCT;
                 dbus_message_iter_next(&patterns)) {
                dbus_message_iter_recurse(&patterns, &pattern);
                dbus_uint32_t kind = 0;
                dbus_message_iter_get_basic(&pattern, &kind);
                dbus_message_iter_next(&pattern);
                const char* text = nullptr;
                dbus_message_iter_get_basic(&pattern, &text);
                if (kind == 1) seen.mediaTypes.push_back(text);
            }
        }
    }
    return token;
}

// Plays the portal for one call on its own thread.
class PlayedPortal {
public:
    // The name is requested before the constructor returns, so a chooser started afterwards finds
    // its owner. The thread starts last because Serve uses both the connection and the script.
    PlayedPortal(const std::string& address, Script script) : _script(std::move(script)) {
        _bus = Connect(address);
        _spoofer = Connect(address);
        if (_bus)
            dbus_bus_request_name(_bus, PortalFileChooser::BusName, DBUS_NAME_FLAG_DO_NOT_QUEUE, nullptr);
        _thread = std::thread([this] { Serve(); });
    }
    // The thread must be joined before the connections are released, since Serve and Answer use
    // them.
    ~PlayedPortal() {
        _stop = true;
        _thread.join();
        Release(_bus);
        Release(_spoofer);
    }
    Seen seen;

private:
    void Serve() {
        // The 50 ms limit lets the loop notice _stop when no message comes. The read returns false
        // once the connection is lost, which ends the loop too.
        while (!_stop && _bus && dbus_connection_read_write(_bus, 50)) {
            DBusMessage* call = dbus_connection_pop_message(_bus);
            if (!call) continue;
            if (dbus_message_is_method_call(call, PortalFileChooser::Interface, "OpenFile")) Answer(call);
            dbus_message_unref(call);
        }
    }
    // Keeps the portal's order: first the method reply with the request handle, then the Response
    // signal on that handle. The handle is made from the caller's unique name and its own token,
    // so the caller can work it out before the reply comes.
    void Answer(DBusMessage* call) {
        std::string caller = dbus_message_get_sender(call);
        std::string handle = PortalFileChooser::RequestPath(caller, ReadCall(call, seen));
        DBusMessage* reply = dbus_message_new_method_return(call);
        const char* path = handle.c_str();
        dbus_message_append_args(reply, DBUS_TYPE_OBJECT_PATH, &path, DBUS_TYPE_INVALID);
        dbus_connection_send(_bus, reply, nullptr);
        dbus_connection_flush(_bus);
        dbus_message_unref(reply);
        if (_script.goAway) {
            // Only the name is given up; the connection stays open until the destructor. The
            // caller thus has its handle, but the owner of the name is gone and no Response
            // follows.
            dbus_bus_release_name(_bus, PortalFileChooser::BusName, nullptr);
            return;
        }
        if (!_script.spoofedUri.empty()) {
            // The false answer has the right path, the right destination and response 0, so its
            // sender is what sets it apart.
            SendResponse(_spoofer, handle, caller, 0, {_script.spoofedUri});
            // A round trip on the same connection: the bus has passed the false answer on before the true
            // one.
            DBusMessage* ping = dbus_message_new_method_call("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                             "org.freedesktop.DBus", "GetId");
            if (DBusMessage* pong = dbus_connection_send_with_reply_and_block(_spoofer, ping, 5000, nullptr))
                dbus_message_unref(pong);
            dbus_message_unref(ping);
        }
        SendResponse(_bus, handle, caller, _script.response, _script.uris);
    }

    Script _script;
    DBusConnection* _bus = nullptr;
    DBusConnection* _spoofer = nullptr;
    // Written by the test's thread and read by the portal's.
    std::atomic<bool> _stop{false};
    std::thread _thread;
};

class Portal : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(bus.address.empty()) << "dbus-daemon did not start"; }
    // The chooser's answer; a chooser still waiting after 10 s fails the test and is freed by ending the bus.
    std::optional<std::string> Pick() {
        // The explicit async policy forces a thread of its own; a deferred call would not start
        // until get, and the wait below could not limit it.
        auto answer = std::async(std::launch::async, [this] {
            return PortalFileChooser::PickPicture("Pick a picture", bus.address);
        });
        if (answer.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            ADD_FAILURE() << "the chooser never answered";
            // Must come before get, which would otherwise wait for the same stuck call.
            bus.Stop();
        }
        return answer.get();
    }
    Bus bus;
};

// The expected result has three forms: a path, an empty string when the portal answered but gave
// no usable picture, and std::nullopt when another chooser should be tried.
struct AnswerCase {
    const char* name;
    Script script;
    std::optional<std::string> picked;
};

class PortalAnswer : public Portal, public ::testing::WithParamInterface<AnswerCase> {};

// The portal is a local, so its thread and connections end before the fixture's bus. The title and
// media types are checked for every row, as the call is read before the script decides the answer.
TEST_P(PortalAnswer, ReachesTheCallerAsTheResponseSays) {
    PlayedPortal portal(bus.address, GetParam().script);
    EXPECT_EQ(Pick(), GetParam().picked);
    EXPECT_EQ(portal.seen.title, "Pick a picture");
    EXPECT_EQ(portal.seen.mediaTypes, (std::vector<std::string>{"image/png", "image/jpeg"}));
}

INSTANTIATE_TEST_SUITE_P(
    Table, PortalAnswer,
    ::testing::Values(AnswerCase{"a picture", {0, {"file:///tmp/a%20b.png"}, false, ""}, "/tmp/a b.png"},
                      AnswerCase{"a cancel", {1, {}, false, ""}, ""},
                      AnswerCase{"another end is a failure", {2, {}, false, ""}, std::nullopt},
                      AnswerCase{"no address", {0, {}, false, ""}, ""},
                      AnswerCase{"a web address", {0, {"https://quilbex.invalid/a.png"}, false, ""}, ""},
                      AnswerCase{"a false answer from another peer first",
                                 {0, {"file:///tmp/mine.png"}, false, "file:///etc/theirs.png"},
                                 "/tmp/mine.png"},
                      AnswerCase{"the portal leaves before answering", {0, {}, true, ""}, std::nullopt}),
    testsupport::ByName());

// The bus runs here, but nobody owns the portal's name.
TEST_F(Portal, NoPortalOnTheBusLetsAnotherChooserBeTried) {
    EXPECT_EQ(Pick(), std::nullopt);
}

TEST(PortalBus, NoBusAtTheAddressLetsAnotherChooserBeTried) {
    EXPECT_EQ(PortalFileChooser::PickPicture("t", "unix:path=/nonexistent/quilbex-bus"), std::nullopt);
}

#endif

}  // namespace
