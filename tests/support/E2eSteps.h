// The steps an end-to-end test takes through the automation agent: read the tree, let game time pass, wait
// for an object, tap it, take a screenshot. A step that fails says so at the line of the test that took it.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "AgentBoard.h"
#include "GameProcess.h"
#include "GameTree.h"

namespace e2e {

// The line that calls a step, taken as a default argument: a failure is reported there, not in the helper.
struct Here {
    Here(const char* file = __builtin_FILE(), int line = __builtin_LINE()) : file(file), line(line) {}
    const char* file;
    int line;
};

inline nlohmann::json Tree(GameProcess& game) {
    return game.Send({{"cmd", "tree"}});
}

// Sends `cmd`; its reply, with a failure when it is not ok.
inline nlohmann::json Ok(GameProcess& game, const nlohmann::json& cmd, Here where = {}) {
    nlohmann::json reply = game.Send(cmd);
    if (!reply.value("ok", false))
        ADD_FAILURE_AT(where.file, where.line) << cmd.dump() << ": " << reply.dump();
    return reply;
}

// `seconds` of game time; false, with a failure, when the agent refuses.
inline bool Wait(GameProcess& game, double seconds, Here where = {}) {
    return Ok(game, {{"cmd", "wait"}, {"seconds", seconds}}, where).value("ok", false);
}

// The agent's idle (the game's pending work done, 30 s at the most), then the tree.
inline nlohmann::json Idle(GameProcess& game, Here where = {}) {
    Ok(game, {{"cmd", "idle"}, {"seconds", 30}}, where);
    return Tree(game);
}

// Whether an active object of `tree` has a path ending in `end`.
inline bool Shown(const nlohmann::json& tree, const std::string& end) {
    return !::Find(tree, end).is_null();
}

// The centre of an object's box, as the agent's "tap" and "drag" take it.
inline std::array<double, 2> Middle(const nlohmann::json& o) {
    const auto& r = o["rect"];
    return {r[0].get<double>() + r[2].get<double>() / 2, r[1].get<double>() + r[3].get<double>() / 2};
}

struct Looked {
    nlohmann::json tree;  // the last one looked at
    bool held = false;
};

// Looks at the game (its tree, or what `look` returns) every quarter second of game time until `done` holds,
// `seconds` at the most, the last look at the end of that time.
inline Looked Until(GameProcess& game, const std::function<bool(const nlohmann::json&)>& done,
                    double seconds = 20, const std::function<nlohmann::json(GameProcess&)>& look = Tree) {
    Looked seen;
    for (double t = 0;; t += 0.25) {
        seen.tree = look(game);
        seen.held = done(seen.tree);
        if (seen.held || t >= seconds) return seen;
        game.Send({{"cmd", "wait"}, {"seconds", 0.25}});
    }
}

// Game time until an active object's path ends in `end`; the last tree, with a failure when it never shows.
inline nlohmann::json WaitFor(GameProcess& game, const std::string& end, double seconds = 20, Here where = {},
                              const std::function<nlohmann::json(GameProcess&)>& look = Tree) {
    Looked seen = Until(
        game, [&](const nlohmann::json& tree) { return Shown(tree, end); }, seconds, look);
    if (!seen.held) ADD_FAILURE_AT(where.file, where.line) << "never shown: " << end;
    return seen.tree;
}

// The same, giving the object itself: null when it never shows.
inline nlohmann::json WaitForObject(GameProcess& game, const std::string& end, double seconds = 10,
                                    Here where = {}) {
    return ::Find(WaitFor(game, end, seconds, where), end);
}

// How a step taps an object.
struct Tapping {
    // The agent taps the object named by its path; otherwise the step taps the centre of its box.
    bool byPath = false;
    double shows = 0;  // game time the object may take to show; at 0 it must be up already
    double then = 0;   // game time after the tap, for the screen to answer it
};

// Taps the active object of `tree` whose path ends in `end`; false, with a failure, when there is none or
// the agent refuses the tap.
inline bool TapIn(GameProcess& game, const nlohmann::json& tree, const std::string& end,
                  const Tapping& how = {}, Here where = {}) {
    nlohmann::json o = ::Find(tree, end);
    if (o.is_null()) {
        ADD_FAILURE_AT(where.file, where.line) << end << " is not shown";
        return false;
    }
    auto at = Middle(o);
    nlohmann::json cmd = how.byPath ? nlohmann::json{{"cmd", "tap"}, {"path", o["path"]}}
                                    : nlohmann::json{{"cmd", "tap"}, {"x", at[0]}, {"y", at[1]}};
    nlohmann::json reply = game.Send(cmd);
    bool ok = reply.value("ok", false);
    if (!ok) ADD_FAILURE_AT(where.file, where.line) << "tap on " << end << ": " << reply.dump();
    if (how.then > 0) Wait(game, how.then, where);
    return ok;
}

// The same on the game as it is now, or once the object shows.
inline bool Tap(GameProcess& game, const std::string& end, const Tapping& how = {}, Here where = {}) {
    return TapIn(game, how.shows > 0 ? WaitFor(game, end, how.shows, where) : Tree(game), end, how, where);
}

// The folder the end-to-end tests leave their screenshots in, made when missing.
inline std::string ShotsFolder() {
    std::string folder = std::string(QUILBEX_BINARY_DIR) + "/screenshots";
    std::filesystem::create_directories(folder);
    return folder;
}

// The agent's screenshot `name`, copied into ShotsFolder(); false, with a failure, when either fails.
inline bool Shot(GameProcess& game, const std::string& name, Here where = {}) {
    nlohmann::json reply = game.Send({{"cmd", "screenshot"}, {"file", name}});
    if (!reply.value("ok", false)) {
        ADD_FAILURE_AT(where.file, where.line) << "screenshot " << name << ": " << reply.dump();
        return false;
    }
    std::error_code ec;
    std::filesystem::copy_file(reply.value("file", ""), ShotsFolder() + "/" + name,
                               std::filesystem::copy_options::overwrite_existing, ec);
    if (ec)
        ADD_FAILURE_AT(where.file, where.line) << "screenshot " << name << " not copied: " << ec.message();
    return !ec;
}

// Drags the first misplaced tile, box centre to box centre, onto the tile in its home slot, then 0.6 s of
// game time; false when every tile is home.
inline bool PlaceOne(GameProcess& game, Here where = {}) {
    auto tiles = Tiles(Tree(game));
    for (const auto& a : tiles) {
        if (a.right == a.current) continue;
        for (const auto& b : tiles)
            if (b.current == a.right) {
                Ok(game, {{"cmd", "drag"}, {"from", {a.x, a.y}}, {"to", {b.x, b.y}}, {"seconds", 0.3}},
                   where);
                Wait(game, 0.6, where);
                return true;
            }
    }
    return false;
}

// A run in `dataDir` until the game is playable, then a clean quit: it leaves the save file a test seeds.
// False, with a failure, when the game does not start, answer or quit.
inline bool FirstRun(const std::string& dataDir, const std::vector<std::string>& args,
                     const std::vector<std::string>& env, Here where = {}) {
    GameProcess game(dataDir, args, env);
    std::string error;
    if (!game.Connect(error)) {
        ADD_FAILURE_AT(where.file, where.line) << error;
        return false;
    }
    nlohmann::json tree = PlayableTree(game);
    if (!tree.value("ok", false)) {
        ADD_FAILURE_AT(where.file, where.line) << "never playable: " << tree.dump();
        return false;
    }
    int status = game.Quit();
    if (status != 0) ADD_FAILURE_AT(where.file, where.line) << "the first run quit with " << status;
    return status == 0;
}

}  // namespace e2e
