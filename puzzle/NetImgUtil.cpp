/*
 * Loads level pictures from disk or over HTTP, checks them and turns them into textures. File
 * reads for local pictures and cache writes run on a worker, while decoding and callbacks of those
 * requests go back to the main thread; the cached read does everything inside the call. Downloaded
 * bytes reach the cache only after passing the size and MD5 checks and decoding. Every failure
 * ends the same way, with a null picture given to the callback.
 */
#include "puzzle/NetImgUtil.h"

#include <openssl/evp.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/BrynLog.h"
#include "core/GameConfig.h"
#include "core/Loom.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/store/SaveFile.h"

namespace fs = std::filesystem;

namespace {

// Regular files only: a folder or a pipe in a picture's place is no picture (and must not throw or block a
// worker).
bool ReadAll(const std::string& path, std::vector<std::uint8_t>& out) {
    std::string text, error;
    if (!engine::SaveFile::ReadRegularFile(path, text, error)) {
        // A failed read without an error text stays silent.
        if (!error.empty()) engine::Logger::Error("picture " + error);
        return false;
    }
    out.assign(text.begin(), text.end());
    return true;
}

// Through a temporary file and a rename, so a reader never sees half a picture.
void WriteCacheFile(const std::string& path, std::shared_ptr<const std::vector<std::uint8_t>> bytes) {
    // The worker shares ownership of the bytes, so they live until the write is done, whatever the
    // caller does with its pointer.
    Loom::RunAsync([path, bytes] {
        std::string temp = path + ".part";
        {
            std::ofstream out(temp, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(bytes->data()),
                      static_cast<std::streamsize>(bytes->size()));
            // A stream that could not be opened or written fails here too, and without the rename
            // an older picture stays in place. The inner block closes the file before it is
            // renamed.
            if (!out.flush()) return;
        }
        std::error_code ec;
        fs::rename(temp, path, ec);
        if (ec) fs::remove(temp, ec);
    });
}

}  // namespace

// Returns a reference, so the limit can be changed by assigning to it. It starts at 8 * 1,048,576
// = 8,388,608 bytes.
std::size_t& NetImgUtil::MaxImageBytes() {
    static std::size_t bytes = 8u << 20;
    return bytes;
}

// Accepts a name only if undoing its "#" for "/" swap and building the name again gives the same
// text: "ab#c" becomes "ab/c" and must come back as "ab#c". Any other name gives an empty path,
// which callers treat as having no file.
std::string NetImgUtil::CachePath(const std::string& name) {
    std::string md5 = name;
    for (auto& c : md5)
        if (c == '#') c = '/';
    if (name.empty() || LevelDataExtension::Name(md5) != name) return {};
    return GameConfig::ImageCachePath + "/" + name;
}

bool NetImgUtil::HaveLocalTexture(const std::string& name) {
    std::string path = CachePath(name);
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(path, ec);
}

bool NetImgUtil::HaveLocalTexture(const LevelData::ImageInfo& imageInfo) {
    std::string path = CachePath(imageInfo.Name);
    std::error_code ec;
    if (path.empty() || !fs::is_regular_file(path, ec)) return false;
    // Size 0 means no length is known, so any regular file counts. Otherwise the length must match
    // exactly, and a cut-off file is treated as absent and downloaded again.
    if (imageInfo.Size == 0) return true;
    auto size = fs::file_size(path, ec);
    return !ec && size == static_cast<std::uintmax_t>(imageInfo.Size);
}

void NetImgUtil::GetTextureInLocalSyn(const std::string& name, const TextureCallback& callback) {
    std::string path = CachePath(name);
    engine::Logger::Info("CutImage GetTextInLocal Url:" + path);
    Picture picture;
    std::error_code ec;
    if (!path.empty() && fs::is_regular_file(path, ec)) {
        engine::Logger::Info("CutImage LoadTexture Url:" + path);
        std::vector<std::uint8_t> bytes;
        // Neither an MD5 nor a size is passed on, so the bytes are only decoded here and not
        // compared again.
        if (ReadAll(path, bytes)) picture = ImgBytesToTextureWithCheck(std::string(), 0, bytes);
    }
    if (callback) callback(std::move(picture));
}

void NetImgUtil::GetTextureInLocalAsyn(std::int64_t levelIndex, TextureCallback callback) {
    // File names count from 1, level indexes from 0: level 0 reads 1.jpg.
    std::string path = engine::Format("{0}/{1}.jpg", GameConfig::ImageLocalPath, levelIndex + 1);
    BrynLog::StaticLog("NetImgUtil", "GetTextInLocal Url:{0}", path);
    Loom::RunAsync([path, callback = std::move(callback)] {
        auto bytes = std::make_shared<std::vector<std::uint8_t>>();
        bool read = ReadAll(path, *bytes) && !bytes->empty();
        // The worker only reads; the texture is made and the callback run on the main thread.
        Loom::QueueOnMainThread([path, bytes, read, callback] {
            Picture picture;
            if (read) {
                picture = ImgBytesToTexture(*bytes);
            } else {
                engine::Logger::Error("cannot read " + path);
            }
            if (callback) callback(std::move(picture));
        });
    });
}

void NetImgUtil::GetImageRequest(const LevelData::ImageInfo& imageInfo, TextureCallback callback) {
    GetImageRequest(imageInfo.Url, imageInfo.Name, imageInfo.MD5, imageInfo.Size, std::move(callback));
}

void NetImgUtil::GetImageRequest(const std::string& url, const std::string& name, const std::string& md5,
                                 std::int32_t size, TextureCallback callback) {
    engine::HttpRequest request;
    request.Url = url;
    request.TimeoutMs = 10000;
    request.MaxBodyBytes = MaxImageBytes();
    // A known size tightens the limit: 50,000 expected bytes cap the body at 50,000, while a size
    // above MaxImageBytes() leaves that limit in force. Testing for a positive size first keeps a
    // negative one from becoming a huge unsigned number.
    if (size > 0) request.MaxBodyBytes = std::min(request.MaxBodyBytes, static_cast<std::size_t>(size));
    engine::HttpClient::Shared().Send(
        std::move(request),
        [url, name, md5, size, callback = std::move(callback)](engine::HttpResponse response) {
            // On failure the buffer stays empty, the check below then gives a null picture, and
            // the callback runs in either case.
            auto bytes = std::make_shared<std::vector<std::uint8_t>>();
            if (!response.Ok()) {
                BrynLog::StaticLog("NetImgUtil", "Request Failed:{0}", response.ErrorText);
            } else if (response.Status < 200 || response.Status >= 300) {
                BrynLog::StaticLog("NetImgUtil", "Request Failed:{0} {1}", url, response.Status);
            } else {
                bytes->assign(response.Body.begin(), response.Body.end());
            }
            Loom::QueueOnMainThread([bytes, name, md5, size, callback] {
                Picture picture = ImgBytesToTextureWithCheck(md5, size, *bytes);
                std::string path = CachePath(name);
                // The picture is handed over without waiting for the cache write, so the file may
                // not exist yet when the callback runs.
                if (picture && !path.empty()) WriteCacheFile(path, bytes);
                if (callback) callback(std::move(picture));
            });
        });
}

// The cheap tests come before the hash, and the decoding is last. A size of 0 skips the length
// test.
NetImgUtil::Picture NetImgUtil::ImgBytesToTextureWithCheck(const std::optional<std::string>& md5,
                                                           std::int32_t size,
                                                           const std::vector<std::uint8_t>& bytes) {
    if (bytes.empty()) return nullptr;
    if (size != 0 && static_cast<std::size_t>(size) != bytes.size()) return nullptr;
    if (!md5) return nullptr;
    // An MD5 text shorter than 10 characters is not compared, whereas a missing one has already
    // been refused above.
    if (md5->size() >= 10 && ImageMD5(bytes) != *md5) return nullptr;
    return ImgBytesToTexture(bytes);
}

NetImgUtil::Picture NetImgUtil::ImgBytesToTexture(const std::vector<std::uint8_t>& bytes) {
    auto texture = std::make_shared<engine::Texture>();
    std::string error;
    // Bytes that pass the checks but do not decode are no picture.
    if (!texture->LoadImage(bytes, error)) {
        engine::Logger::Warn("picture not decoded: " + error);
        return nullptr;
    }
    return texture;
}

// Gives the MD5 as Base64, not as hex digits: 16 bytes become 24 characters, which fit the buffer
// with the closing zero. If hashing fails the result is empty and cannot match an MD5 long enough
// to be compared.
std::string NetImgUtil::ImageMD5(const std::vector<std::uint8_t>& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &n, EVP_md5(), nullptr) != 1) return {};
    unsigned char out[64];
    int len = EVP_EncodeBlock(out, digest, static_cast<int>(n));
    return std::string(reinterpret_cast<char*>(out), static_cast<std::size_t>(len));
}

bool NetImgUtil::TextureIntact(const Picture& texture) {
    // One side of 8 is enough to fail: an 8 x 600 picture is refused just like a null one.
    return texture && texture->Width() != 8 && texture->Height() != 8;
}
