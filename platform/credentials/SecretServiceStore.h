// platform/credentials/SecretServiceStore.h: credentials in the desktop's Secret Service keyring, one item
// per key and data folder (so two data folders never share tokens).
#pragma once
#include <string>

#include "platform/credentials/CredentialStore.h"

namespace platform {

class SecretServiceStore : public CredentialStore {
public:
    explicit SecretServiceStore(std::string folder);

    // Whether a Secret Service answers a lookup; false when none runs or libsecret is not built in.
    static bool Available();

    bool Put(const std::string& key, const std::string& value) override;
    std::optional<std::string> Get(const std::string& key) override;
    bool Remove(const std::string& key) override;
    std::string Name() const override { return "Secret Service"; }

private:
    std::string _folder;
};

}  // namespace platform
