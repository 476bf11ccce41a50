/*
 * A set of independent helpers: local timestamps, hashing and encryption over OpenSSL, request
 * signing, text parsing, file reading, picture blurring and delayed callbacks. Encryption goes
 * from text through AES to Base64, and decryption takes the same path backwards. Signing sorts the
 * parameters, joins their values and adds an MD5. Blurring first shrinks the picture, then runs
 * box passes over the small copy. Bad input is answered either by an exception or by an empty or
 * default value, depending on the helper, so callers must know which one applies.
 */
#include "core/Util.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <regex>

#include "core/BrynLog.h"
#include "core/GameConfig.h"
#include "core/Loom.h"
#include "core/TimeTool.h"
#include "engine/core/DateTime.h"
#include "engine/core/Format.h"
#include "engine/core/Hex.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"

namespace {

// Built from calendar fields, so the result follows the local wall clock, not UTC: 01:00 on 2
// January 2020 gives 90000 in any zone. It can step back when daylight saving ends or the zone
// changes.
double LocalCivilSecondsSince2020() {
    double now = TimeTool::UnixNow();
    auto local = TimeTool::ToLocal(now);
    // Seconds of the local wall clock since 2020-01-01 00:00 of the same calendar.
    double civil = static_cast<double>(engine::DaysFromCivil(local.year, local.month, local.day) -
                                       engine::DaysFromCivil(2020, 1, 1)) *
                       86400.0 +
                   local.hour * 3600.0 + local.minute * 60.0 + local.second + local.ticks / 1e7;
    return civil;
}

std::string Hex(const std::uint8_t* p, std::size_t n) {
    static const char* digits = "0123456789abcdef";
    std::string s;
    s.reserve(n * 2);
    for (std::size_t i = 0; i < n; ++i) {
        s += digits[p[i] >> 4];
        s += digits[p[i] & 15];
    }
    return s;
}

// A view without a copy: the characters must outlive the span.
std::span<const std::uint8_t> Bytes(std::string_view s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

std::string Aes256Ecb(std::string_view input, std::string_view key, bool encrypt) {
    // OpenSSL takes the key as a bare pointer and reads 32 bytes from it, so a shorter key would
    // be read past its end.
    if (key.size() != 32) throw std::runtime_error("the cipher key must have 32 characters");
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(),
                                                                        EVP_CIPHER_CTX_free);
    if (!ctx) throw std::runtime_error("no cipher context");
    auto k = reinterpret_cast<const unsigned char*>(key.data());
    if (EVP_CipherInit_ex(ctx.get(), EVP_aes_256_ecb(), nullptr, k, nullptr, encrypt ? 1 : 0) != 1)
        throw std::runtime_error("cipher set-up failed");
    // Padding adds 1 to 16 bytes, so 16 bytes of text become 32; the extra 32 bytes here leave
    // room for that in both directions.
    std::string out(input.size() + 32, '\0');
    int len = 0, total = 0;
    auto o = reinterpret_cast<unsigned char*>(out.data());
    if (EVP_CipherUpdate(ctx.get(), o, &len, reinterpret_cast<const unsigned char*>(input.data()),
                         static_cast<int>(input.size())) != 1)
        throw std::runtime_error("cipher failed");
    total = len;
    // Encrypting, this writes the padded last block. Decrypting, it checks the padding, so a wrong
    // key or an input that is not whole blocks normally shows up here rather than in the update
    // call.
    if (EVP_CipherFinal_ex(ctx.get(), o + total, &len) != 1)
        throw std::runtime_error(encrypt ? "cipher failed" : "the text does not decrypt under the key");
    total += len;
    out.resize(static_cast<std::size_t>(total));
    return out;
}

// Key order of the invariant culture for the identifiers used as parameter names: symbols before digits
// before letters, letters without regard to case, lower case first on a tie.
int CultureRank(char c) {
    auto u = static_cast<unsigned char>(c);
    if (std::isdigit(u)) return 1;
    if (std::isalpha(u)) return 2;
    return 0;
}

bool CultureLess(const std::string& a, const std::string& b) {
    std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        int ra = CultureRank(a[i]), rb = CultureRank(b[i]);
        // The rank settles symbol against digit against letter before any character code is
        // compared, so "a_b" sorts before "ab".
        if (ra != rb) return ra < rb;
        int ca = std::tolower(static_cast<unsigned char>(a[i])),
            cb = std::tolower(static_cast<unsigned char>(b[i]));
        if (ca != cb) return ca < cb;
    }
    if (a.size() != b.size()) return a.size() < b.size();
    // Reached when the names differ in case at most: "ab" comes before "Ab". Identical names fall
    // through to false, as a sort predicate requires.
    for (std::size_t i = 0; i < n; ++i)
        if (a[i] != b[i]) return std::islower(static_cast<unsigned char>(a[i])) != 0;
    return false;
}

// Bilinear sample of the whole picture stretched to w by h.
PixelImage Stretch(const PixelImage& src, int w, int h) {
    // Needs a source of at least one pixel each way, or the clamps below get an upper bound under
    // 0. BlurTexture checks this before calling.
    PixelImage out{w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h * 4)};
    for (int y = 0; y < h; ++y) {
        // Maps pixel centre to pixel centre. Shrinking 4 rows to 2, row 0 lands at 0.5, halfway
        // between source rows 0 and 1.
        float sy = (y + 0.5f) * src.height / h - 0.5f;
        int y0 = std::clamp(static_cast<int>(std::floor(sy)), 0, src.height - 1);
        int y1 = std::min(y0 + 1, src.height - 1);
        // When enlarging, the first rows land above the source: 2 rows to 4 puts row 0 at -0.25.
        // The clamp turns that into weight 0, the plain edge row.
        float fy = std::clamp(sy - y0, 0.0f, 1.0f);
        for (int x = 0; x < w; ++x) {
            float sx = (x + 0.5f) * src.width / w - 0.5f;
            int x0 = std::clamp(static_cast<int>(std::floor(sx)), 0, src.width - 1);
            int x1 = std::min(x0 + 1, src.width - 1);
            float fx = std::clamp(sx - x0, 0.0f, 1.0f);
            for (int c = 0; c < 4; ++c) {
                auto at = [&](int px, int py) {
                    return static_cast<float>(
                        src.rgba[(static_cast<std::size_t>(py) * src.width + px) * 4 + c]);
                };
                float top = at(x0, y0) + (at(x1, y0) - at(x0, y0)) * fx;
                float bottom = at(x0, y1) + (at(x1, y1) - at(x0, y1)) * fx;
                out.rgba[(static_cast<std::size_t>(y) * w + x) * 4 + c] =
                    static_cast<std::uint8_t>(std::lround(top + (bottom - top) * fy));
            }
        }
    }
    return out;
}

// One box-blur pass along rows (horizontal) or columns, edges clamped.
void BoxPass(PixelImage& img, int radius, bool horizontal) {
    const int len = horizontal ? img.width : img.height;
    const int lines = horizontal ? img.height : img.width;
    // The pass writes back into the picture, so it reads from this copy; otherwise the sums would
    // take in pixels that are already blurred.
    std::vector<std::uint8_t> line(static_cast<std::size_t>(len) * 4);
    auto index = [&](int line_, int i) -> std::size_t {
        return horizontal ? (static_cast<std::size_t>(line_) * img.width + i) * 4
                          : (static_cast<std::size_t>(i) * img.width + line_) * 4;
    };
    const int window = 2 * radius + 1;
    for (int l = 0; l < lines; ++l) {
        for (int i = 0; i < len; ++i)
            std::memcpy(&line[static_cast<std::size_t>(i) * 4], &img.rgba[index(l, i)], 4);
        for (int c = 0; c < 4; ++c) {
            auto px = [&](int i) {
                return static_cast<int>(line[static_cast<std::size_t>(std::clamp(i, 0, len - 1)) * 4 + c]);
            };
            int sum = 0;
            // The first window is centred on pixel 0; positions before the start repeat the edge
            // pixel through px.
            for (int i = -radius; i <= radius; ++i) sum += px(i);
            for (int i = 0; i < len; ++i) {
                // Adding half the window rounds to nearest: with a window of 3, a sum of 11 gives
                // 4 and a sum of 10 gives 3.
                img.rgba[index(l, i) + c] = static_cast<std::uint8_t>((sum + window / 2) / window);
                // Sliding the window adds the pixel that enters and drops the one that leaves, so
                // the cost per pixel does not grow with the radius.
                sum += px(i + radius + 1) - px(i - radius);
            }
        }
    }
}

}  // namespace

// Whole seconds of the local wall clock since 2020; a signed 32-bit value holds about 68 years of
// them.
std::int32_t Util::Timestamp() {
    return static_cast<std::int32_t>(LocalCivilSecondsSince2020());
}

// The same moment in milliseconds, fraction kept, so it must not be mixed with Timestamp's
// seconds.
double Util::TimestampExact() {
    return LocalCivilSecondsSince2020() * 1000.0;
}

bool Util::RandomBool() {
    return RandomSource::Shared().Range(0, 2) == 0;
}

bool Util::RandomBool(int probability) {
    return probability >= RandomSource::Shared().Range(1, 100);
}

std::string Util::CalculateMD5Hash(std::string_view text) {
    return CalculateMD5Hash(Bytes(text));
}

std::string Util::CalculateMD5Hash(std::span<const std::uint8_t> bytes) {
    auto digest = MD5Digest(bytes);
    return Hex(digest.data(), digest.size());
}

std::vector<std::uint8_t> Util::MD5Digest(std::span<const std::uint8_t> bytes) {
    // Starts at the largest size OpenSSL may write and shrinks to the length it reports, 16 bytes
    // for MD5. The hash strings built from it are therefore 32 lower-case hex digits.
    std::vector<std::uint8_t> digest(EVP_MAX_MD_SIZE);
    unsigned int len = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &len, EVP_md5(), nullptr) != 1)
        throw std::runtime_error("MD5 failed");
    digest.resize(len);
    return digest;
}

std::string Util::ToBase64(std::span<const std::uint8_t> bytes) {
    // Four characters per started group of three bytes, plus one for the terminating zero
    // EVP_EncodeBlock writes: 5 bytes need 8 + 1. The resize below drops that zero.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(),
                            static_cast<int>(bytes.size()));
    out.resize(static_cast<std::size_t>(n));
    return out;
}

std::vector<std::uint8_t> Util::FromBase64(std::string_view text) {
    auto invalid = [] { return std::invalid_argument("the text is not Base64"); };
    if (text.size() % 4) throw invalid();
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // '=' is accepted as the last character, or as the one before it when another '=' follows:
        // "QQ==" passes, "Q=Q=" does not. The check comes first because EVP_DecodeBlock itself
        // tolerates some surrounding white space.
        bool pad = c == '=' && i + 2 >= text.size() && (i + 1 == text.size() || text[i + 1] == '=');
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '/' || pad)) throw invalid();
    }
    std::vector<std::uint8_t> out(text.size() / 4 * 3 + 1);
    int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                            static_cast<int>(text.size()));
    if (n < 0) throw invalid();
    // EVP_DecodeBlock counts the padding as zero bytes.
    std::size_t pads = 0;
    for (std::size_t i = text.size(); i > 0 && text[i - 1] == '='; --i) ++pads;
    // "QQ==" decodes to 3 bytes, of which 2 stand for padding, leaving the single real byte.
    out.resize(static_cast<std::size_t>(n) - pads);
    return out;
}

std::string Util::Encrypt(std::string_view text) {
    return Encrypt(text, GameConfig::EncryptKeyWord);
}
std::string Util::Decrypt(std::string_view text) {
    return Decrypt(text, GameConfig::EncryptKeyWord);
}

std::string Util::Encrypt(std::string_view text, std::string_view key) {
    // The encrypted string is a temporary, but it lives until the end of this expression, so the
    // span into it stays valid while ToBase64 runs.
    return ToBase64(Bytes(Aes256Ecb(text, key, true)));
}

// Throws std::invalid_argument when the text is not Base64 and std::runtime_error when the key or
// the decryption fails.
std::string Util::Decrypt(std::string_view text, std::string_view key) {
    auto raw = FromBase64(text);
    return Aes256Ecb(std::string_view(reinterpret_cast<const char*>(raw.data()), raw.size()), key, false);
}

void Util::SetValuableField(ParamMap& dictionary, const std::string& key,
                            const std::optional<std::string>& value) {
    // A missing or empty value leaves the map untouched, including an entry already stored under
    // the key.
    if (value && !value->empty()) dictionary[key] = *value;
}

void Util::SetDoubleValuableField(ParamMap& dictionary, const std::string& key, std::optional<double> value) {
    // Unlike SetValuableField, the key is written in either case; without a value it holds a
    // default ParamValue.
    dictionary[key] = value ? ParamValue(*value) : ParamValue();
}

// The signature is the MD5 of the values in key order followed by the signing key; the names
// affect the order but are not hashed. With A = "x", b = 2 and the key "K" the hashed text is
// "x2K". Call this last, since entries added later are not covered.
void Util::AddMD5Field(ParamMap& parameters, std::string_view signingKey) {
    if (parameters.ContainsKey("md5")) throw std::invalid_argument("the parameters already hold \"md5\"");
    std::vector<const ParamMap::value_type*> entries;
    // Pointers to the entries avoid copying them and stay valid because the map is not changed
    // until the final Add.
    for (const auto& entry : parameters) entries.push_back(&entry);
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto* a, const auto* b) { return CultureLess(a->first, b->first); });
    std::string joined;
    for (const auto* entry : entries) {
        const auto& v = entry->second;
        if (const auto* i = std::get_if<std::int32_t>(&v))
            joined += std::to_string(*i);
        else if (const auto* s = std::get_if<std::string>(&v))
            joined += *s;
        else if (const auto* f = std::get_if<float>(&v))
            joined += engine::FormatArg(*f).ToString();
    }
    joined += signingKey;
    parameters.Add("md5", CalculateMD5Hash(joined));
}

bool Util::IsEmail(std::string_view text) {
    if (text.empty()) return false;
    // Compiled once, on first use. White space around the address is allowed, the host needs at
    // least one dot, and its last label must have 2 to 5 word characters.
    static const std::regex pattern(R"(^\s*[A-Za-z0-9_\-]+(\.\w+)*@(\w+\.)+\w{2,5}\s*$)");
    return std::regex_match(text.begin(), text.end(), pattern);
}

// Place 1 is the units digit. For 4725 and place 2, p is 10, 4725 % 100 is 25, and 25 / 10 gives
// 2. A negative number gives a negative digit or 0.
std::int32_t Util::GetDecimalPlace(std::int64_t number, int place) {
    // At place 18 the product p * 10 is 10^18, which still fits 64 bits; place 19 would overflow.
    if (place <= 0 || place > 18) return 0;
    std::int64_t p = 1;
    for (int i = 1; i < place; ++i) p *= 10;
    return static_cast<std::int32_t>((number % (p * 10)) / p);
}

// Digits from anywhere in the text are run together and other characters, a minus sign included,
// are dropped: "Lv 1-2" gives 12. No digit at all, or a value above 2147483647, throws.
std::int32_t Util::ExtractFigure(std::string_view text) {
    std::string digits;
    for (char c : text)
        if (c >= '0' && c <= '9') digits += c;
    if (digits.empty()) throw std::invalid_argument("no digit in '" + std::string(text) + "'");
    std::int32_t value = 0;
    auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec != std::errc() || ptr != digits.data() + digits.size())
        throw std::out_of_range("the digits of '" + std::string(text) + "' do not fit a 32-bit number");
    return value;
}

namespace {
std::vector<std::uint64_t> VersionParts(std::string_view v) {
    std::vector<std::uint64_t> parts;
    bool anyDigit = false;
    std::size_t i = 0;
    while (i < v.size()) {
        std::size_t end = v.find('.', i);
        if (end == std::string_view::npos) end = v.size();
        std::string_view part = v.substr(i, end - i);
        // Skips to the first digit of the part and reads that run alone: "v1" counts as 1 and
        // "3b7" as 3. A part without a digit counts as 0.
        std::size_t d = 0;
        while (d < part.size() && !std::isdigit(static_cast<unsigned char>(part[d]))) ++d;
        std::uint64_t n = 0;
        for (; d < part.size() && std::isdigit(static_cast<unsigned char>(part[d])); ++d) {
            anyDigit = true;
            // The cap keeps the next multiplication by ten far from overflow; two parts beyond it
            // compare as equal.
            n = std::min<std::uint64_t>(n * 10 + static_cast<std::uint64_t>(part[d] - '0'),
                                        1'000'000'000'000ULL);
        }
        parts.push_back(n);
        i = end + 1;
    }
    // "0" is a valid version although its list ends up empty below, so the error depends on having
    // seen a digit, not on the list.
    if (!anyDigit) throw std::invalid_argument("no digit in version '" + std::string(v) + "'");
    while (!parts.empty() && parts.back() == 0) parts.pop_back();
    return parts;
}
}  // namespace

// Parts compare as numbers, so "1.10" is newer than "1.9", and missing parts count as 0, so "1.2"
// equals "1.2.0". Either text without a digit throws.
int Util::CompareVersion(std::string_view a, std::string_view b) {
    auto pa = VersionParts(a), pb = VersionParts(b);
    for (std::size_t i = 0; i < std::max(pa.size(), pb.size()); ++i) {
        std::uint64_t x = i < pa.size() ? pa[i] : 0, y = i < pb.size() ? pb[i] : 0;
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}

std::optional<engine::Color> Util::ParseHtmlColor(std::string_view text) {
    if (text.empty() || text[0] != '#') return std::nullopt;
    text.remove_prefix(1);
    const std::size_t n = text.size();
    if (n != 3 && n != 4 && n != 6 && n != 8) return std::nullopt;
    const bool shortForm = n <= 4;
    const std::size_t channels = shortForm ? n : n / 2;
    // Alpha stays at 1 when the text has just three channels.
    float value[4] = {1, 1, 1, 1};
    for (std::size_t c = 0; c < channels; ++c) {
        int v;
        if (shortForm) {
            int d = engine::HexDigit(text[c]);
            if (d < 0) return std::nullopt;
            // Multiplying by 17 doubles the digit: 8 becomes 136, which is 0x88. So "#F80" means
            // the same as "#FF8800".
            v = d * 17;
        } else {
            int hi = engine::HexDigit(text[2 * c]), lo = engine::HexDigit(text[2 * c + 1]);
            if (hi < 0 || lo < 0) return std::nullopt;
            v = hi * 16 + lo;
        }
        value[c] = static_cast<float>(v) / 255.0f;
    }
    return engine::Color{value[0], value[1], value[2], value[3]};
}

// Expects the digits without '#'. The alpha argument replaces any alpha in the text, and text that
// does not parse gives black with that alpha.
engine::Color Util::ColorHtmlString(std::string_view hex, float alpha) {
    auto parsed = ParseHtmlColor("#" + std::string(hex));
    engine::Color color = parsed ? *parsed : engine::Color{0, 0, 0, 0};
    color.a = alpha;
    return color;
}

float Util::PlatformVersion() {
    utsname u{};
    std::string description = uname(&u) == 0 ? std::string(u.sysname) + " " + u.release : std::string();
    BrynLog::StaticLog("Util", "{0}", description);
    return PlatformVersion(description);
}

float Util::PlatformVersion(std::string_view description) {
    // Trailing spaces are skipped so that the last real word is examined.
    auto end = description.find_last_not_of(' ');
    if (end == std::string_view::npos) return 0;
    auto start = description.find_last_of(' ', end);
    std::string_view word = description.substr(start == std::string_view::npos ? 0 : start + 1,
                                               end - (start == std::string_view::npos ? 0 : start + 1) + 1);
    float value = 0;
    auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    // The whole word must be a number: "Linux 4.5" gives 4.5, while "Linux 6.1.0" gives 0 because
    // parsing stops at the second dot. The finite test is needed since from_chars also accepts
    // "inf" and "nan".
    if (ec != std::errc() || ptr != word.data() + word.size() || !std::isfinite(value)) return 0;
    return value;
}

// Returns the raw bytes of the file, with no picture decoding, and throws when it cannot be opened
// or read.
std::vector<std::uint8_t> Util::ReadTexture(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + path + ": " + std::strerror(errno));
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw std::runtime_error("cannot read " + path);
    return bytes;
}

// The non-throwing form of ReadTexture: a failure is logged and gives nullopt, while an empty file
// gives an empty vector.
std::optional<std::vector<std::uint8_t>> Util::LoadByteFromPath(const std::string& path) {
    try {
        return ReadTexture(path);
    } catch (const std::exception& e) {
        BrynLog::StaticLogError("", "TestCase,Load Byte From Path Failed:{0}", std::string(e.what()));
        return std::nullopt;
    }
}

PixelImage Util::BlurTexture(const PixelImage& target, engine::Rect rect, int downsize, int sampleLevel,
                             float sampleSize) {
    // An empty rectangle (a layout not done yet) or picture has no shape to fill: nothing to divide by.
    if (target.Empty() || target.rgba.size() < static_cast<std::size_t>(target.width) * target.height * 4 ||
        !(rect.width > 0) || !(rect.height > 0))
        return {};
    if (downsize < 1) downsize = 1;
    int d, c;
    // The shorter side of the picture is kept and the other follows the rectangle's shape. A 1000
    // x 2000 picture for a 500 x 750 rectangle becomes 1000 x 1500, and with downsize 4 the result
    // is 250 x 375. The picture is stretched to that shape, not cropped.
    if (target.width < target.height) {
        d = target.width;
        c = static_cast<int>(rect.height / rect.width * static_cast<float>(target.width));
    } else {
        c = target.height;
        d = static_cast<int>(rect.width / rect.height * static_cast<float>(target.height));
    }
    const int w = d / downsize, h = c / downsize;
    if (w <= 0 || h <= 0) return {};
    PixelImage out = Stretch(target, w, h);
    // 350 gives a radius of 3. Below 100 the radius is 0 and the shrunken picture is returned
    // without blur, whatever sampleLevel says.
    const int radius = std::max(0, static_cast<int>(sampleSize / 100.0f));
    if (radius > 0)
        for (int pass = 0; pass < sampleLevel; ++pass) {
            BoxPass(out, radius, true);
            // A row pass followed by a column pass equals a square blur at far less cost;
            // repeating the pair makes the result smoother.
            BoxPass(out, radius, false);
        }
    return out;
}

GEnum::DeviceType Util::DeviceTypeFor(int width, int height, float dpi) {
    if (width <= 0 || height <= 0) return GEnum::DeviceType::None;
    // Width over height: 1080 x 2400 gives 0.45 and is a LongPhone, while 1080 x 1920 gives 0.5625
    // and goes on to the size test. This comes first because it needs no dpi.
    if (static_cast<float>(width) / static_cast<float>(height) < 0.56f) return GEnum::DeviceType::LongPhone;
    // Without a dpi the size in inches is unknown; a phone is the class that lays out for any screen.
    if (!(dpi > 0)) return GEnum::DeviceType::Phone;
    double inches =
        std::sqrt(static_cast<double>(width) * width + static_cast<double>(height) * height) / dpi;
    // The diagonal decides: 1536 x 2048 pixels make 2560 along the diagonal, about 9.7 inches at
    // 264 dpi, so Pad.
    return inches >= 7 ? GEnum::DeviceType::Pad : GEnum::DeviceType::Phone;
}

CancellationTokenSource Util::Delay(float second, std::function<void()> callback) {
    CancellationTokenSource source;
    const float product = second * 1000.0f;
    // Zero, negative and NaN delays become 0, yet the callback still goes through the scheduler.
    // Fractions of a millisecond are dropped.
    const int ms = product > 0 ? static_cast<int>(product) : 0;
    auto token = source.Token();
    // Moves the callback onward when it runs, so it can be run just once; mutable is what permits
    // the move.
    auto schedule = [ms, token, callback = std::move(callback)]() mutable {
        engine::World::Current().GetScheduler().Delay(
            ms / 1000.0, engine::TimeKind::Unscaled,
            [token, callback = std::move(callback)] {
                // Cancelling does not remove the timer: the flag shared with the returned source
                // is read when the timer fires, and a set flag skips the callback.
                if (token->load()) return;
                // A standard exception from the callback is logged here instead of spreading into
                // the scheduler that called it.
                try {
                    callback();
                } catch (const std::exception& e) {
                    BrynLog::StaticLogError("Util", "delayed callback failed: {0}", std::string(e.what()));
                }
            },
            {});
    };
    // Off the main thread the timer is set up through the main-thread queue, so the callback still runs
    // there.
    if (engine::World::Current().IsMainThread())
        schedule();
    else
        engine::World::Current().Post(std::move(schedule));
    return source;
}

void Util::CleanRAM() {
    // The unloading is handed to the main-thread queue, so callers must not count on the memory
    // being free when this returns.
    Loom::QueueOnMainThread([] { engine::Resources::UnloadUnusedAssets(); });
}
