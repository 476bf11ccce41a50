/*
 * Readies the data folders, then claims them for one process. Prepare comes before Lock, because
 * opening the lock file can create the file but not its folder. Both report failure through the
 * error text.
 */
#include "core/DataFolder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "core/GameConfig.h"
#include "engine/core/Paths.h"

namespace {

bool Usable(const std::string& folder, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(folder, ec);
    // symlink_status doesn't follow links, so a symbolic link is refused even when it points to a
    // folder.
    if (ec || !fs::is_directory(fs::symlink_status(folder, ec))) {
        error = "the data folder " + folder +
                " cannot be used: " + (ec ? ec.message() : std::string("it is not a folder"));
        return false;
    }
    // mkostemp replaces the six X characters with a unique suffix, so the probe can't overwrite an
    // existing file.
    std::string probe = folder + "/.write-test-XXXXXX";
    int fd = ::mkostemp(probe.data(), O_CLOEXEC);
    if (fd < 0) {
        error = "the data folder " + folder + " cannot be written: " + std::strerror(errno);
        return false;
    }
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

}  // namespace

bool DataFolder::Prepare(std::string& error) {
    // Runs before the list below copies the GameConfig paths.
    GameConfig::InitBaseDataPath();
    for (const std::string& folder : {engine::Paths::PersistentDataPath(), GameConfig::BaseDataPath,
                                      GameConfig::DBPath, GameConfig::ImageCachePath})
        if (!Usable(folder, error)) return false;
    return true;
}

bool DataFolder::Lock(std::string& error) {
    static int held = -1;
    // A repeated call must stop here: flock belongs to the open file, so a second open would
    // conflict with this process's own lock.
    if (held >= 0) return true;
    const std::string path = engine::Paths::PersistentDataPath() + "/" + LockFileName;
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        error = "cannot open the lock file " + path + ": " + std::strerror(errno);
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        error = errno == EWOULDBLOCK
                    ? "another Quilbex is running on the data folder " + engine::Paths::PersistentDataPath()
                    : "cannot lock " + path + ": " + std::strerror(errno);
        ::close(fd);
        return false;
    }
    held = fd;  // kept open: the lock lasts as long as the process
    return true;
}
