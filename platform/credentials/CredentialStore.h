// platform/credentials/CredentialStore.h: the protected store for account tokens. On the desktop the
// Secret Service (through libsecret) when one answers; otherwise values encrypted with AES-256-GCM under a
// key kept in a file that only the user can read.
#pragma once
#include <memory>
#include <optional>
#include <string>

namespace platform {

class CredentialStore {
public:
    virtual ~CredentialStore() = default;
    // False when the value could not be stored; the reason is logged, the value never.
    virtual bool Put(const std::string& key, const std::string& value) = 0;
    virtual std::optional<std::string> Get(const std::string& key) = 0;
    // True also when the key was absent.
    virtual bool Remove(const std::string& key) = 0;
    virtual std::string Name() const = 0;

    // The Secret Service when `trySecretService` and one answers (and $QUILBEX_CREDENTIAL_STORE is not
    // "file"), else the encrypted files in `folder`.
    static std::unique_ptr<CredentialStore> CreateDefault(const std::string& folder,
                                                          bool trySecretService = true);
};

}  // namespace platform
