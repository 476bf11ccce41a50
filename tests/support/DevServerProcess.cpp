/*
 * Starts the backend as a child process, learns its port from what it prints, and then steers it
 * over HTTP. The constructor writes the pictures, forks, and returns only once the listening line
 * has been read, so the other methods can connect at once. Scripting, logs, reports, pushes and
 * signing each open a short-lived client to that port and throw when the answer is not 200. The
 * destructor kills the child before removing its folder.
 */
#include "DevServerProcess.h"

#include <httplib.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

// The explicit lengths count the signature and the text together: 8 + 8 = 16 for the first, 4 + 13
// = 17 for the second, 8 + 10 = 18 for the third. A length must be changed along with its text, or
// bytes are cut off or read past the literal. Only the signatures are those of real pictures.
std::vector<DevServerProcess::Picture> DevServerProcess::DefaultPictures() {
    return {{"01.png", std::string("\x89PNG\r\n\x1a\n"
                                   "tiny-one",
                                   16)},
            {"02.jpg", std::string("\xff\xd8\xff\xe0"
                                   "tiny-two-jpeg",
                                   17)},
            {"03.png", std::string("\x89PNG\r\n\x1a\n"
                                   "tiny-three",
                                   18)}};
}

DevServerProcess::DevServerProcess(std::vector<Picture> pictures, std::vector<std::string> extraArgs) {
    // A writable array, since mkdtemp puts the chosen name over the X's in place.
    char pattern[] = "/tmp/quilbex-devserver-XXXXXX";
    if (!mkdtemp(pattern)) throw std::runtime_error("no temporary folder");
    _dir = pattern;
    // Each stream is a temporary, closed at the end of its statement, so the files are complete
    // before the server starts.
    for (const auto& p : pictures) std::ofstream(_dir + "/" + p.FileName, std::ios::binary) << p.Bytes;

    // Port 0 lets the system pick a free port, so several servers can run side by side; the real
    // number is read from the output below.
    std::vector<std::string> args = {std::string(QUILBEX_BINARY_DIR) + "/quilbex-devserver",
                                     "--pictures",
                                     _dir,
                                     "--port",
                                     "0",
                                     "--md5-key",
                                     Md5Key,
                                     "--file-key",
                                     FileKey,
                                     "--package",
                                     Package,
                                     "--settings",
                                     "/nonexistent",
                                     "--client-id",
                                     std::string("Google=") + GoogleClient,
                                     "--client-id",
                                     std::string("Facebook=") + FacebookClient,
                                     "--client-id",
                                     std::string("Apple=") + AppleClient};
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    // Built before the fork: the child of a threaded process may only exec.
    std::vector<char*> argv;
    // These pointers reach into the strings of `args`, which must not be changed or resized from
    // here until the exec.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int out[2];
    if (pipe(out) != 0) throw std::runtime_error("no pipe");
    _pid = fork();
    if (_pid == 0) {
        // A test that dies must not leave the child holding the test's output open (ctest would wait).
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The copy on standard output survives the exec, so both original pipe ends can be closed.
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        execv(argv[0], argv.data());
        // Reached only when execv fails. _exit skips the exit handlers and the stdio buffers
        // copied from the parent, which exit would run and flush a second time.
        _exit(127);
    }
    // With the parent's write end closed, a child that dies early ends the pipe, and the read
    // below returns 0 instead of waiting for the timeout.
    close(out[1]);
    // The server prints "... listening on 127.0.0.1:<port>" once bound.
    std::string line;
    pollfd fd{out[0], POLLIN, 0};
    // The line may come in pieces, so reading goes on until a newline. The 10 seconds apply to
    // each wait, not to the whole start.
    while (line.find('\n') == std::string::npos && poll(&fd, 1, 10000) > 0) {
        char buf[256];
        ssize_t n = read(out[0], buf, sizeof buf);
        if (n <= 0) break;
        line.append(buf, static_cast<std::size_t>(n));
    }
    close(out[0]);
    auto colon = line.rfind(':');
    if (line.find("listening on 127.0.0.1:") == std::string::npos || colon == std::string::npos) {
        // A constructor that throws gets no destructor call, so the child is killed and reaped
        // here.
        kill(_pid, SIGKILL);
        waitpid(_pid, nullptr, 0);
        throw std::runtime_error("devserver did not start: " + line);
    }
    _port = std::stoi(line.substr(colon + 1));
}

DevServerProcess::~DevServerProcess() {
    if (_pid > 0) {
        kill(_pid, SIGKILL);  // its state is thrown away with the folder; no need to wait out keep-alives
        waitpid(_pid, nullptr, 0);
    }
    // The error code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(_dir, ec);
}

// Ends in a slash, so callers append paths without a leading one, as SignInEnv does with "oauth/".
std::string DevServerProcess::Base() const {
    return "http://127.0.0.1:" + std::to_string(_port) + "/";
}

void DevServerProcess::Script(const nlohmann::json& answer) const {
    httplib::Client client("127.0.0.1", _port);
    auto res = client.Post("/__devserver/script", answer.dump(), "application/json");
    // `res` is empty when no reply came at all, so it is tested before its status is read.
    if (!res || res->status != 200) throw std::runtime_error("devserver refused the script");
}

nlohmann::json DevServerProcess::Log() const {
    httplib::Client client("127.0.0.1", _port);
    auto res = client.Get("/__devserver/log");
    if (!res || res->status != 200) throw std::runtime_error("devserver log unavailable");
    return nlohmann::json::parse(res->body);
}

// `kind` goes into the query unescaped, so it must be a plain word.
nlohmann::json DevServerProcess::Reports(const std::string& kind) const {
    httplib::Client client("127.0.0.1", _port);
    auto res = client.Get("/__devserver/reports?kind=" + kind);
    if (!res || res->status != 200) throw std::runtime_error("devserver reports unavailable");
    return nlohmann::json::parse(res->body);
}

void DevServerProcess::QueuePush(const nlohmann::json& message) const {
    httplib::Client client("127.0.0.1", _port);
    auto res = client.Post("/__devserver/push", message.dump(), "application/json");
    if (!res || res->status != 200) throw std::runtime_error("devserver refused the push message");
}

void DevServerProcess::SetRemoteConfig(const nlohmann::json& document) const {
    httplib::Client client("127.0.0.1", _port);
    auto res = client.Post("/__devserver/remote-config", document.dump(), "application/json");
    if (!res || res->status != 200) throw std::runtime_error("devserver refused the remote config");
}

std::string DevServerProcess::Sign(const nlohmann::json& claims) const {
    httplib::Client client("127.0.0.1", _port);
    auto res = client.Post("/__devserver/sign", claims.dump(), "application/json");
    if (!res || res->status != 200) throw std::runtime_error("devserver refused to sign");
    return nlohmann::json::parse(res->body)["token"].get<std::string>();
}

// The endpoints contain this server's port, so the list is of use only while this object lives.
std::vector<std::string> DevServerProcess::SignInEnv(const std::string& identity) const {
    std::vector<std::string> env = {"QUILBEX__GameConfig__GoogleClientID=" + std::string(GoogleClient),
                                    "QUILBEX__SignInFacebook__ClientId=" + std::string(FacebookClient),
                                    "QUILBEX__SignInApple__ClientId=" + std::string(AppleClient),
                                    "QUILBEX__Platform__LinkOpener=follow",
                                    "QUILBEX__SignIn__TimeoutSeconds=20"};
    for (const char* provider : {"Google", "Facebook", "Apple"}) {
        std::string lower = provider;
        // The cast to unsigned char matters because tolower is undefined for negative values.
        for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // For Google the entries begin with "QUILBEX__SignInGoogle__", while the endpoint paths
        // use the lower-case "oauth/google/".
        std::string section = std::string("QUILBEX__SignIn") + provider + "__";
        env.push_back(section + "AuthorizationEndpoint=" + Base() + "oauth/" + lower + "/authorize");
        env.push_back(section + "TokenEndpoint=" + Base() + "oauth/" + lower + "/token");
        env.push_back(section + "LoginHint=" + identity);
    }
    env.push_back("QUILBEX__SignInFacebook__TokenCheckEndpoint=" + Base() + "oauth/facebook/tokeninfo");
    return env;
}
