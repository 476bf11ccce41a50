// quilbex-devserver: the local backend. Binds 127.0.0.1, prints the port it took, serves until
// SIGINT/SIGTERM.
#include <CLI/CLI.hpp>
#include <csignal>
#include <fstream>
#include <iostream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "devserver/DevServer.h"

namespace {
// A text setting from the game's settings file, empty when absent.
std::string Setting(const nlohmann::json& settings, const char* section, const char* key) {
    // The presence check comes first because operator[] on a const json object requires the key to
    // exist. Settings that parsed to something other than an object contain no sections, so they
    // also give an empty string.
    if (!settings.contains(section) || !settings[section].is_object()) return "";
    const auto& s = settings[section];
    // A value of another type, such as a number, counts as absent and does not throw.
    return s.contains(key) && s[key].is_string() ? s[key].get<std::string>() : "";
}
}  // namespace

// Gathers options from the command line, fills the gaps from the settings file, then runs the
// server until a stop signal arrives. Returns 1 for settings that are not JSON, a malformed
// --client-id or an exception from the server.
int main(int argc, char** argv) {
    CLI::App app{"Local backend for quilbex: sessions, accounts, puzzle lists, pictures, feedback, files"};
    devserver::DevServerOptions options;
    std::string settingsPath = std::string(QUILBEX_SOURCE_DIR) + "/data/settings.json";
    std::string md5Key, fileKey, package;
    app.add_option("--port", options.Port, "port on 127.0.0.1 (0: any free port)");
    app.add_option("--pictures", options.PicturesDir, "folder of .jpg/.png level pictures to serve")
        ->check(CLI::ExistingDirectory);
    app.add_option("--db", options.DatabasePath, "SQLite file of the server's state (default: in memory)");
    app.add_option("--settings", settingsPath, "the game's settings file, for the keys and the package name");
    app.add_option("--md5-key", md5Key, "request-signing key (default: GameConfig.MD5_Key of the settings)");
    app.add_option("--file-key", fileKey,
                   "file-service key (default: FeedbackNetWorkTool.API_KEY of the settings)");
    app.add_option("--package", package, "accepted package name (default: NetInfoService.PackageName)");
    std::string remoteConfigPath;
    app.add_option("--remote-config", remoteConfigPath, "JSON object served as the remote configuration")
        ->check(CLI::ExistingFile);
    app.add_option("--max-upload", options.MaxUploadBytes, "largest feedback attachment in bytes");
    std::vector<std::string> clientIds;
    app.add_option("--client-id", clientIds,
                   "a sign-in provider's client id, Provider=ID (default: GameConfig.GoogleClientID and "
                   "SignIn<Provider>.ClientId of the settings)");
    // Leaves main here with CLI11's own exit code on --help or a bad argument.
    CLI11_PARSE(app, argc, argv);

    // Starts as an empty object, so a settings file that cannot be opened is no error: the lookups
    // below then yield empty strings.
    nlohmann::json settings = nlohmann::json::object();
    if (std::ifstream in(settingsPath); in) {
        settings = nlohmann::json::parse(in, nullptr, false);
        if (settings.is_discarded()) {
            std::cerr << "settings file " << settingsPath << " is not valid JSON\n";
            return 1;
        }
    }
    if (!remoteConfigPath.empty()) {
        std::ifstream in(remoteConfigPath);
        options.RemoteConfig.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // An option given as an empty text counts as not given, here and for the file key and package
    // name below.
    options.Md5Key = md5Key.empty() ? Setting(settings, "GameConfig", "MD5_Key") : md5Key;
    options.FileKey = fileKey.empty() ? Setting(settings, "FeedbackNetWorkTool", "API_KEY") : fileKey;
    options.SignInClients["Google"] = Setting(settings, "GameConfig", "GoogleClientID");
    for (const char* provider : {"Facebook", "Apple"})
        options.SignInClients[provider] =
            Setting(settings, (std::string("SignIn") + provider).c_str(), "ClientId");
    for (const auto& pair : clientIds) {
        // Splits at the first '=', so Google=ab=c sets provider Google to ab=c. Running after the
        // settings lookups, it replaces what they stored.
        auto eq = pair.find('=');
        if (eq == std::string::npos) {
            std::cerr << "--client-id wants Provider=ID\n";
            return 1;
        }
        options.SignInClients[pair.substr(0, eq)] = pair.substr(eq + 1);
    }
    options.PackageName = package.empty() ? Setting(settings, "NetInfoService", "PackageName") : package;

    // Signals are taken by sigwait below, so every server thread must start with them blocked.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    try {
        devserver::DevServer server(options);
        int port = server.Start();
        // endl flushes, so a program reading this through a pipe learns the port at once, which
        // matters when --port 0 let the system choose.
        std::cout << "quilbex-devserver listening on 127.0.0.1:" << port << std::endl;
        if (options.Md5Key.empty()) std::cerr << "no request-signing key: signed requests are refused\n";
        if (options.FileKey.empty()) std::cerr << "no file-service key: upload tokens are refused\n";
        int signal = 0;
        // A signal that arrived during start-up stays pending while blocked, so it is taken here
        // and not lost.
        sigwait(&stopSignals, &signal);
        server.Stop();
    } catch (const std::exception& e) {
        std::cerr << "quilbex-devserver: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
