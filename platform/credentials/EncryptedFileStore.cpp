/*
 * Seals values with a key kept in the data folder and stores them as text in a save file. Put and
 * Get go through EnsureKey, which loads the key, or makes one on first use, and holds it in memory
 * until destruction. An unusable key file is moved aside along with the values file, and a new key
 * takes over. Failures come back as false or as no value.
 */
#include "platform/credentials/EncryptedFileStore.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/store/SaveFile.h"

namespace platform {

namespace {

// 32 bytes are the 256 bits of an AES-256 key, and 16 is the full GCM tag. The nonce and tag sizes
// also fix the stored layout, so changing either makes existing values unreadable.
constexpr std::size_t KeySize = 32;
constexpr std::size_t NonceSize = 12;
constexpr std::size_t TagSize = 16;
constexpr const char* Prefix = "gcm1:";

std::string ToHex(const unsigned char* p, std::size_t n) {
    static const char* digits = "0123456789abcdef";
    std::string s;
    s.reserve(n * 2);
    for (std::size_t i = 0; i < n; ++i) {
        s += digits[p[i] >> 4];
        s += digits[p[i] & 15];
    }
    return s;
}

// Accepts just the lower-case form that ToHex writes: "0a" gives 10, "0A" is refused. An empty
// string succeeds with no bytes; after a failure the content of `out` is not usable.
bool FromHex(const std::string& s, std::vector<unsigned char>& out) {
    if (s.size() % 2) return false;
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    out.clear();
    for (std::size_t i = 0; i < s.size(); i += 2) {
        int hi = nibble(s[i]), lo = nibble(s[i + 1]);
        if (hi < 0 || lo < 0) return false;
        out.push_back(static_cast<unsigned char>(hi * 16 + lo));
    }
    return true;
}

void LogError(const std::string& message) {
    engine::Logger::Error("credential store: " + message);
}

}  // namespace

EncryptedFileStore::EncryptedFileStore(std::string folder) : _folder(std::move(folder)) {}

EncryptedFileStore::~EncryptedFileStore() {
    // Wiped through OpenSSL because a compiler may drop a plain memset on memory about to be
    // freed.
    if (!_key.empty()) OPENSSL_cleanse(_key.data(), _key.size());
}

engine::SaveFile& EncryptedFileStore::Values() {
    if (!_values) _values = std::make_unique<engine::SaveFile>(_folder + "/" + ValuesFileName);
    return *_values;
}

bool EncryptedFileStore::SetAsideDamagedKey(const std::string& path, const std::string& problem) {
    std::string why;
    std::string aside = engine::SaveFile::SetAside(path, &why);
    if (aside.empty()) {
        LogError("key file " + path + " " + problem + " and cannot be moved aside (" + why + "); not used");
        return false;
    }
    // Drops the open save file, so the next Values() call opens the path afresh instead of using
    // the object tied to the old key.
    _values.reset();
    const std::string values = _folder + "/" + ValuesFileName;
    std::string valuesAside;
    // symlink_status does not follow links, so a dangling link also counts as present and is
    // moved.
    if (std::error_code ec; std::filesystem::exists(std::filesystem::symlink_status(values, ec)))
        valuesAside = engine::SaveFile::SetAside(values);
    LogError("key file " + path + " " + problem + "; kept as " + aside +
             (valuesAside.empty() ? std::string() : " with the values it sealed as " + valuesAside) +
             ", a new key is made");
    return true;
}

bool EncryptedFileStore::EnsureKey() {
    if (!_key.empty()) return true;
    std::error_code ec;
    std::filesystem::create_directories(_folder, ec);
    const std::string path = _folder + "/" + KeyFileName;
    std::string problem;
    // O_NOFOLLOW refuses a symlink as the key file, and O_NONBLOCK keeps the open from hanging on
    // a FIFO. The checks then use fstat on the descriptor, so they concern the file really opened,
    // even if the path changes meanwhile.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd >= 0) {
        struct stat st {};
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
            problem = "is not a regular file of this user";
        } else {
            if (st.st_mode & 077) {
                // Someone else may have read it already; at least stop further reads.
                LogError("key file " + path + " was readable by others; access narrowed to the user");
                ::fchmod(fd, 0600);
            }
            // One byte more than a key, so that an overlong file is noticed: a 40-byte file reads
            // as 33 and a cut one of 20 as 20, and neither equals 32.
            unsigned char buf[KeySize + 1];
            ssize_t n = ::read(fd, buf, sizeof buf);
            if (n == static_cast<ssize_t>(KeySize)) {
                ::close(fd);
                _key.assign(buf, buf + KeySize);
                OPENSSL_cleanse(buf, sizeof buf);
                return true;
            }
            OPENSSL_cleanse(buf, sizeof buf);
            problem = "does not hold a key";
        }
        ::close(fd);
    } else if (errno != ENOENT) {
        // ENOENT leaves `problem` empty, so a first run goes straight on to making a key.
        problem = std::string("cannot be opened: ") + std::strerror(errno);
    }
    // A key file that is no key would make every start register anew: it goes aside with the values it
    // sealed (they cannot be opened without it) and a new key starts an empty store.
    if (!problem.empty() && !SetAsideDamagedKey(path, problem)) return false;
    std::vector<unsigned char> key(KeySize);
    if (RAND_bytes(key.data(), static_cast<int>(KeySize)) != 1) {
        LogError("no random bytes for a new key");
        return false;
    }
    // Created 0600 in one step (O_EXCL) so it is never readable by others, not even for a moment.
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        LogError("cannot create key file " + path + ": " + std::strerror(errno));
        return false;
    }
    // The key must reach the disk before anything is sealed with it, or a crash could leave values
    // that no key opens. A partial file is removed so that the next attempt can create it again
    // under O_EXCL.
    bool ok = ::write(fd, key.data(), KeySize) == static_cast<ssize_t>(KeySize) && ::fsync(fd) == 0;
    ::close(fd);
    if (!ok) {
        ::unlink(path.c_str());
        LogError("cannot write key file " + path);
        return false;
    }
    _key = std::move(key);
    return true;
}

bool EncryptedFileStore::Put(const std::string& key, const std::string& value) {
    if (!EnsureKey()) return false;
    unsigned char nonce[NonceSize];
    // GCM loses its protection when a nonce repeats under the same key, so a new one is drawn even
    // when an existing name is overwritten.
    if (RAND_bytes(nonce, NonceSize) != 1) return false;
    std::vector<unsigned char> out(value.size() + TagSize);
    int len = 0, total = 0;
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    // The update with a null output feeds in the key name as associated data. It is authenticated
    // but not stored, so a sealed value copied under another name fails to open.
    bool ok = ctx && EVP_EncryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, _key.data(), nonce) == 1 &&
              EVP_EncryptUpdate(ctx, nullptr, &len, reinterpret_cast<const unsigned char*>(key.data()),
                                static_cast<int>(key.size())) == 1 &&
              EVP_EncryptUpdate(ctx, out.data(), &len, reinterpret_cast<const unsigned char*>(value.data()),
                                static_cast<int>(value.size())) == 1;
    total = len;
    ok = ok && EVP_EncryptFinal_ex(ctx, out.data() + total, &len) == 1;
    total += len;
    ok = ok && EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_GET_TAG, TagSize, out.data() + total) == 1;
    EVP_CIPHER_CTX_free(ctx);
    if (!ok) {
        LogError("encryption failed");
        return false;
    }
    // The text is prefix, nonce, ciphertext, tag. A 5-byte value gives 12 + 5 + 16 = 33 bytes, so
    // 66 hex digits after the prefix.
    std::string text = std::string(Prefix) + ToHex(nonce, NonceSize) + ToHex(out.data(), total + TagSize);
    return Values().Set(key, text);
}

std::optional<std::string> EncryptedFileStore::Get(const std::string& key) {
    auto text = Values().Get<std::string>(key, "");
    // An empty text means absent. A stored empty value is still told apart, since its text carries
    // a prefix, nonce and tag.
    if (text.empty()) return std::nullopt;
    std::vector<unsigned char> raw;
    if (text.rfind(Prefix, 0) != 0 || !FromHex(text.substr(std::strlen(Prefix)), raw) ||
        raw.size() < NonceSize + TagSize) {
        LogError("value of " + key + " is malformed; ignored");
        return std::nullopt;
    }
    // Asked for after parsing, so looking up an absent name does not create a key file.
    if (!EnsureKey()) return std::nullopt;
    const unsigned char* nonce = raw.data();
    const unsigned char* body = raw.data() + NonceSize;
    // Cannot go negative after the size check above: 33 raw bytes leave 33 - 12 - 16 = 5, and the
    // minimum of 28 leaves an empty value.
    const int bodySize = static_cast<int>(raw.size() - NonceSize - TagSize);
    std::vector<unsigned char> tag(raw.end() - TagSize, raw.end());
    std::string plain(static_cast<std::size_t>(bodySize), '\0');
    int len = 0;
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    bool ok =
        ctx && EVP_DecryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, _key.data(), nonce) == 1 &&
        EVP_DecryptUpdate(ctx, nullptr, &len, reinterpret_cast<const unsigned char*>(key.data()),
                          static_cast<int>(key.size())) == 1 &&
        EVP_DecryptUpdate(ctx, reinterpret_cast<unsigned char*>(plain.data()), &len, body, bodySize) == 1 &&
        EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_TAG, TagSize, tag.data()) == 1;
    int finalLen = 0;
    // The tag is checked in this step. Until it returns 1, the bytes in `plain` are
    // unauthenticated and must not be handed out.
    ok = ok && EVP_DecryptFinal_ex(ctx, reinterpret_cast<unsigned char*>(plain.data()) + len, &finalLen) == 1;
    EVP_CIPHER_CTX_free(ctx);
    if (!ok) {
        LogError("value of " + key + " does not decrypt under the stored key; ignored");
        return std::nullopt;
    }
    return plain;
}

bool EncryptedFileStore::Remove(const std::string& key) {
    // Needs no key, so a value can be removed even when the key file is unusable.
    if (!Values().Has(key)) return true;
    return Values().Delete(key);
}

}  // namespace platform
