// core/Util.h: general helpers of the game: time stamps, chance, digests and the text cipher, request
// parameters, text checks, versions, colours, files, the background blur, delays.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/GEnum.h"
#include "core/OrderedDictionary.h"
#include "core/RandomSource.h"
#include "engine/core/Types.h"

// Cancels a delayed call that has not run yet.
class CancellationTokenSource {
public:
    void Cancel() { _cancelled->store(true); }
    bool IsCancellationRequested() const { return _cancelled->load(); }
    std::shared_ptr<std::atomic<bool>> Token() const { return _cancelled; }

private:
    std::shared_ptr<std::atomic<bool>> _cancelled = std::make_shared<std::atomic<bool>>(false);
};

// A request parameter: missing, a number, a flag or a text.
using ParamValue = std::variant<std::monostate, std::int32_t, std::int64_t, float, double, bool, std::string>;
using ParamMap = OrderedDictionary<std::string, ParamValue>;

// RGBA pixels, 4 bytes each, rows from the top.
struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    bool Empty() const { return width <= 0 || height <= 0; }
};

class Util {
public:
    // Whole seconds from 2020-01-01 00:00 to the local time now (local calendar arithmetic).
    static std::int32_t Timestamp();
    // The same span in milliseconds, with fraction.
    static double TimestampExact();

    static bool RandomBool();
    // True when `probability` >= a whole number from 1 to 99.
    static bool RandomBool(int probability);

    // Index of the largest element; ties go to a later equal element on a coin toss each; 0 for fewer than
    // two.
    template <class T>
    static std::int32_t MaxIndex(const std::vector<T>& array) {
        if (array.size() < 2) return 0;
        std::size_t best = 0;
        for (std::size_t i = 1; i < array.size(); ++i) {
            if (array[best] < array[i])
                best = i;
            else if (!(array[i] < array[best]) && RandomBool())
                best = i;
        }
        return static_cast<std::int32_t>(best);
    }
    // The items in a random order: each, in order, inserted into the new list at a place drawn among all
    // count + 1 places (so every order is possible), with a new generator.
    template <class T>
    static std::vector<T> RandomSort(const std::vector<T>& list) {
        auto random = RandomSource::NewGenerator();
        std::vector<T> sorted;
        sorted.reserve(list.size());
        for (const auto& item : list) {
            int at = random->Range(0, static_cast<int>(sorted.size()) + 1);
            sorted.insert(sorted.begin() + at, item);
        }
        return sorted;
    }

    // MD5 as 32 lower-case hexadecimal digits.
    static std::string CalculateMD5Hash(std::string_view text);
    static std::string CalculateMD5Hash(std::span<const std::uint8_t> bytes);
    // The 16 raw bytes of the MD5 digest.
    static std::vector<std::uint8_t> MD5Digest(std::span<const std::uint8_t> bytes);
    static std::string ToBase64(std::span<const std::uint8_t> bytes);
    // Throws std::invalid_argument for a text that is not Base64.
    static std::vector<std::uint8_t> FromBase64(std::string_view text);

    // AES-256 in ECB mode with PKCS7 padding, Base64 out, the key GameConfig::EncryptKeyWord (32 characters).
    // Throws std::runtime_error when the key is not set or the text does not decrypt.
    static std::string Encrypt(std::string_view text);
    static std::string Decrypt(std::string_view text);
    static std::string Encrypt(std::string_view text, std::string_view key);
    static std::string Decrypt(std::string_view text, std::string_view key);

    // Adds the pair only when the value is present and not empty.
    static void SetValuableField(ParamMap& dictionary, const std::string& key,
                                 const std::optional<std::string>& value);
    static void SetDoubleValuableField(ParamMap& dictionary, const std::string& key,
                                       std::optional<double> value);
    // Adds "md5": the MD5 of the int32, text and float values in key order, followed by `signingKey`.
    // Throws std::invalid_argument when "md5" is already present.
    static void AddMD5Field(ParamMap& parameters, std::string_view signingKey);

    static bool IsEmail(std::string_view text);
    static std::int32_t GetDecimalPlace(std::int64_t number, int place);
    // The digits of the text joined into one number ("1.2.10" is 1210). Throws std::invalid_argument when
    // there is none, std::out_of_range when the number does not fit.
    static std::int32_t ExtractFigure(std::string_view text);
    // Compares dotted versions part by part as numbers ("1.2.10" < "1.3.0"); a part's leading non-digits
    // ("v1") are skipped, missing parts count as 0. Negative, 0 or positive. Throws std::invalid_argument
    // for a text without a digit.
    static int CompareVersion(std::string_view a, std::string_view b);

    // "#" + hex in HTML colour syntax (RGB, RGBA, RRGGBB, RRGGBBAA) with `alpha` as the alpha; a text that
    // does not parse gives black with that alpha.
    static engine::Color ColorHtmlString(std::string_view hex, float alpha);
    static std::optional<engine::Color> ParseHtmlColor(std::string_view text);

    // The last blank-separated word of the operating-system description as a number, 0 when it is not one.
    static float PlatformVersion();
    static float PlatformVersion(std::string_view description);
    static float ByteToMB(std::int64_t bytes) { return static_cast<float>(bytes) / 1024.0f / 1024.0f; }

    // The whole file; throws std::runtime_error on an error.
    static std::vector<std::uint8_t> ReadTexture(const std::string& path);
    // The whole file, or nothing (logged "TestCase,Load Byte From Path Failed:" and the error).
    static std::optional<std::vector<std::uint8_t>> LoadByteFromPath(const std::string& path);

    // A blurred copy of `target` shaped like `rect`, 1/downsize of its size: the whole picture stretched to
    // that shape, then `sampleLevel` box-blur passes of radius sampleSize / 100 pixels. An empty picture or
    // rectangle gives an empty image.
    static PixelImage BlurTexture(const PixelImage& target, engine::Rect rect, int downsize, int sampleLevel,
                                  float sampleSize);

    // The device class of a screen: LongPhone when width / height < 0.56, else Pad when the diagonal is at
    // least 7 inches, else Phone. An unknown size gives None; an unknown dpi (0 or less) gives Phone.
    static GEnum::DeviceType DeviceTypeFor(int width, int height, float dpi);

    // Drops the cached pictures nobody holds. Engine assets belong to the main thread, so the release is
    // queued there, whichever thread asks.
    static void CleanRAM();
    // Runs callback on the main thread after `second` seconds of unscaled time (whole milliseconds, the
    // fraction dropped), from any calling thread; never before Delay returns.
    static CancellationTokenSource Delay(float second, std::function<void()> callback);
};

class ScheduleThread {
public:
    static CancellationTokenSource Delay(float second, std::function<void()> callback) {
        return Util::Delay(second, std::move(callback));
    }
};
