// One StatusUtil write with the full key set in the file, beside the bare write-fsync-rename of a file of the
// same size: the difference is what the cache, the encoding and the store add to the disk's own cost.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/BrynSingleton.h"
#include "core/StatusUtil.h"
#include "engine/core/Paths.h"
#include "platform/credentials/EncryptedFileStore.h"

namespace {

std::string MakeFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quilbex-bench-XXXXXX").string();
    // mkdtemp writes the unique name over the X's in the string's own buffer, so the string
    // returned is the folder that now exists.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    return pattern;
}

// A fresh store whose file holds every key of the table.
std::size_t FillEveryKey(const std::string& folder) {
    engine::Paths::SetPersistentDataPath(folder);
    StatusUtil::SetCredentialStoreFactory(
        [](const std::string& f) { return std::make_unique<platform::EncryptedFileStore>(f); });
    // Comes after the path and the factory are set, so singletons built from here on start with
    // the new folder and store.
    SingletonRegistry::ResetAll();
    for (const auto& info : StatusConfig::Keys()) {
        if (info.Kind == StatusKeyKind::Protected) continue;
        // The default is a variant; visit passes Set the value in the type it holds.
        std::visit([&](const auto& v) { StatusUtil::File().Set(info.Key, v); }, info.Default);
    }
    // Written after the loop, so that no default set there can replace these longer values.
    StatusUtil::GotBoardIdList({1, 2, 3, 4, 5, 6, 7, 8});
    StatusUtil::UserInfoData(R"({"lt_lv_count":120,"lt_play_time":86400,"first_login":1700000000})");
    return StatusUtil::File().Serialize().size();
}

void BM_StatusUtilWrite(benchmark::State& state) {
    const std::string folder = MakeFolder();
    const std::size_t size = FillEveryKey(folder);
    std::int32_t coin = 0;
    // The value changes each time (1, 2, 3), so no write repeats the coin count before it.
    for (auto _ : state) StatusUtil::Coin(++coin);
    state.counters["file_bytes"] = static_cast<double>(size);
    SingletonRegistry::ResetAll();
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_StatusUtilWrite)->Unit(benchmark::kMicrosecond);

void BM_BareWriteRename(benchmark::State& state) {
    const std::string folder = MakeFolder();
    const std::size_t size = FillEveryKey(folder);
    // The store was filled only to learn its size; its singletons go before the bare writes begin.
    SingletonRegistry::ResetAll();
    const std::string bytes(size, 'x');
    // The temporary file lies in the same folder, so the rename stays within one file system and
    // replaces the old file in one step.
    const std::string path = folder + "/bare.save", tmp = path + ".tmp";
    for (auto _ : state) {
        int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        // A short write counts as a failure too, since the time would then be for fewer bytes.
        if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
            ::fsync(fd) != 0) {
            state.SkipWithError("write failed");
            break;
        }
        ::close(fd);
        ::rename(tmp.c_str(), path.c_str());
        // The file's fsync covers its contents; the folder needs its own to make the new name
        // durable.
        int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::fsync(dfd);
        ::close(dfd);
    }
    state.counters["file_bytes"] = static_cast<double>(size);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_BareWriteRename)->Unit(benchmark::kMicrosecond);

}  // namespace
