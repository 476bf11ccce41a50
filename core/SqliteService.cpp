#include "core/SqliteService.h"

#include <filesystem>

#include "core/GameConfig.h"
#include "engine/core/Log.h"

std::string SqliteService::DatabaseFile() {
    return GameConfig::DBPath + "/" + GameConfig::DBName;
}

void SqliteService::Init() {
    std::lock_guard lock(_mutex);
    std::filesystem::create_directories(GameConfig::DBPath);
    std::string path = DatabaseFile();
    Connection.reset();
    Connection = std::make_unique<engine::SqliteConnection>(
        path, engine::SqliteConnection::ReadWrite | engine::SqliteConnection::Create);
    engine::Logger::Info("Final PATH: " + path);
}

void SqliteService::SQLClose() {
    std::lock_guard lock(_mutex);
    Connection.reset();
}

void SqliteService::RunInTransaction(const std::function<void()>& work) {
    Locked([&](auto& c) { c.RunInTransaction(work); });
}
