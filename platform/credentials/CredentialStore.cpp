/*
 * Picks the credential backend: the keyring when the caller allows it, the environment does not
 * force files and a probe succeeds, otherwise encrypted files.
 */
#include "platform/credentials/CredentialStore.h"

#include <cstdlib>
#include <cstring>

#include "platform/credentials/EncryptedFileStore.h"
#include "platform/credentials/SecretServiceStore.h"

namespace platform {

std::unique_ptr<CredentialStore> CredentialStore::CreateDefault(const std::string& folder,
                                                                bool trySecretService) {
    const char* choice = std::getenv("QUILBEX_CREDENTIAL_STORE");
    bool forceFile = choice && std::strcmp(choice, "file") == 0;
    // Available comes last so that forcing files also skips its lookup.
    if (trySecretService && !forceFile && SecretServiceStore::Available())
        return std::make_unique<SecretServiceStore>(folder);
    return std::make_unique<EncryptedFileStore>(folder);
}

}  // namespace platform
