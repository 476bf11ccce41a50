// platform/credentials/EncryptedFileStore.h: credentials encrypted with AES-256-GCM (a fresh nonce per value,
// the key name bound in as associated data) in "credentials.save", under a random key in "credentials.key"
// (mode 0600, created on first use).
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/credentials/CredentialStore.h"

namespace engine {
class SaveFile;
}

namespace platform {

class EncryptedFileStore : public CredentialStore {
public:
    static constexpr const char* KeyFileName = "credentials.key";
    static constexpr const char* ValuesFileName = "credentials.save";

    explicit EncryptedFileStore(std::string folder);
    ~EncryptedFileStore() override;

    bool Put(const std::string& key, const std::string& value) override;
    std::optional<std::string> Get(const std::string& key) override;
    bool Remove(const std::string& key) override;
    std::string Name() const override { return "encrypted file"; }

private:
    bool EnsureKey();
    bool SetAsideDamagedKey(const std::string& path, const std::string& problem);
    engine::SaveFile& Values();

    std::string _folder;
    std::vector<unsigned char> _key;
    std::unique_ptr<engine::SaveFile> _values;
};

}  // namespace platform
