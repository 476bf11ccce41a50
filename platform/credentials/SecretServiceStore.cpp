/*
 * Stores, looks up and clears passwords with libsecret's blocking calls, identifying an item by
 * its key name and data folder. Available probes the service without needing a store object, and
 * Put, Get and Remove pass their GError to Report, which logs it. Built without libsecret, Put
 * fails, Get finds nothing and Remove succeeds.
 */
#include "platform/credentials/SecretServiceStore.h"

#include <cstdlib>

#include "engine/core/Log.h"

#ifdef QUILBEX_HAVE_LIBSECRET
#include <libsecret/secret.h>
#endif

namespace platform {

#ifdef QUILBEX_HAVE_LIBSECRET
namespace {
const SecretSchema* Schema() {
    // Stored items are matched by the schema and attribute names, so renaming one would leave
    // existing items unfound. The entry with a null name ends the attribute list.
    static const SecretSchema schema = {"org.quilbex.Credential",
                                        SECRET_SCHEMA_NONE,
                                        {{"key", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                         {"folder", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                         {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                                        0,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr};
    return &schema;
}

// Takes over the error and frees it, so callers must not use it afterwards. Null means the call
// succeeded.
bool Report(GError* error, const char* what) {
    if (!error) return true;
    engine::Logger::Error(std::string("credential store: Secret Service ") + what +
                          " failed: " + error->message);
    g_error_free(error);
    return false;
}
}  // namespace
#endif

SecretServiceStore::SecretServiceStore(std::string folder) : _folder(std::move(folder)) {}

bool SecretServiceStore::Available() {
#ifdef QUILBEX_HAVE_LIBSECRET
    // Without a session bus libsecret cannot reach a service; do not let it try to start one.
    if (!std::getenv("DBUS_SESSION_BUS_ADDRESS")) return false;
    GError* error = nullptr;
    // The item need not exist: a null result without an error still shows that a service answered.
    gchar* found =
        secret_password_lookup_sync(Schema(), nullptr, &error, "key", "probe", "folder", "", nullptr);
    if (found) secret_password_free(found);
    if (error) {
        g_error_free(error);
        return false;
    }
    return true;
#else
    return false;
#endif
}

bool SecretServiceStore::Put(const std::string& key, const std::string& value) {
#ifdef QUILBEX_HAVE_LIBSECRET
    GError* error = nullptr;
    std::string label = "Quilbex " + key;
    // An item with the same attributes is replaced, so a second Put overwrites the first. The
    // label is for display and plays no part in lookups.
    secret_password_store_sync(Schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), value.c_str(), nullptr,
                               &error, "key", key.c_str(), "folder", _folder.c_str(), nullptr);
    return Report(error, "store");
#else
    (void)key;
    (void)value;
    return false;
#endif
}

std::optional<std::string> SecretServiceStore::Get(const std::string& key) {
#ifdef QUILBEX_HAVE_LIBSECRET
    GError* error = nullptr;
    gchar* found = secret_password_lookup_sync(Schema(), nullptr, &error, "key", key.c_str(), "folder",
                                               _folder.c_str(), nullptr);
    // Report runs first so that an error gets logged and freed. An absent item sets no error and
    // gives nothing silently.
    if (!Report(error, "lookup") || !found) return std::nullopt;
    std::string value(found);
    secret_password_free(found);
    return value;
#else
    (void)key;
    return std::nullopt;
#endif
}

bool SecretServiceStore::Remove(const std::string& key) {
#ifdef QUILBEX_HAVE_LIBSECRET
    GError* error = nullptr;
    // The returned boolean is also false when nothing matched, so the error alone decides, and
    // removing an absent key gives true.
    secret_password_clear_sync(Schema(), nullptr, &error, "key", key.c_str(), "folder", _folder.c_str(),
                               nullptr);
    return Report(error, "clear");
#else
    (void)key;
    return true;
#endif
}

}  // namespace platform
