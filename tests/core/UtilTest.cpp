// The general helpers: digests, Base64, the text cipher, request signing, text checks, versions, colours,
// device classes, the blur, random helpers and the ordered map.
#include "CoreDataFixture.h"
#include "ScriptedRandom.h"
#include "core/DictionaryExtension.h"
#include "core/GameConfig.h"
#include "core/PluginExtension.h"
#include "core/Util.h"

namespace {
// A view, not a copy: the string must outlive the span.
std::span<const std::uint8_t> Bytes(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}
}  // namespace

TEST(Util, MD5MatchesReferenceVectors) {
    // The last text has 80 bytes, more than one 64-byte MD5 block, so the digest has to carry its
    // state from one block to the next.
    const std::pair<const char*, const char*> cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& [text, digest] : cases) {
        EXPECT_EQ(Util::CalculateMD5Hash(std::string_view(text)), digest) << text;
        // text is a const char*, so Bytes receives a temporary string. It lives until the end of
        // the full expression, long enough for the digest call; storing the span in a variable
        // first would leave it dangling.
        EXPECT_EQ(Util::CalculateMD5Hash(Bytes(text)), digest) << text;
    }
}

TEST(Util, Base64MatchesReferenceVectorsBothWays) {
    // Lengths of one to six bytes cover each remainder of three: one byte left over ends in two
    // padding signs, two bytes in one, and a full group in none.
    const std::pair<std::string, std::string> cases[] = {{"", ""},
                                                         {"f", "Zg=="},
                                                         {"fo", "Zm8="},
                                                         {"foo", "Zm9v"},
                                                         {"foob", "Zm9vYg=="},
                                                         {"fooba", "Zm9vYmE="},
                                                         {"foobar", "Zm9vYmFy"}};
    for (const auto& [plain, encoded] : cases) {
        EXPECT_EQ(Util::ToBase64(Bytes(plain)), encoded);
        auto back = Util::FromBase64(encoded);
        EXPECT_EQ(std::string(back.begin(), back.end()), plain);
    }
    // In turn: a length that is no multiple of four, a single character that holds fewer than
    // eight bits, a character outside the alphabet, and padding ahead of the data.
    for (const char* bad : {"Zg=", "Z===", "Zm9v!A==", "=Zm9"})
        EXPECT_THROW(Util::FromBase64(bad), std::invalid_argument) << bad;
}

TEST(Util, CipherMatchesAes256EcbPkcs7) {
    // 32 characters, used as the 32 key bytes that AES-256 needs.
    const std::string key = "48150916234273108866514290377125";
    // PKCS#7 adds padding even when the text fills its block: the 16 bytes of the last text become
    // 32, which is 44 characters of Base64, while the 13 bytes of the first fit one block and give
    // 24.
    const std::pair<std::string, std::string> cases[] = {
        {"hello quilbex", "ZRnaomESHG+xHG2bqQh4ig=="},
        {"", "YqWUqcwxBZT7rxH86OeQ6g=="},
        {"0123456789abcdef", "0A6bSKD4LcrsI/evHnl6S2KllKnMMQWU+68R/OjnkOo="},
    };
    for (const auto& [plain, cipher] : cases) {
        EXPECT_EQ(Util::Encrypt(plain, key), cipher);
        EXPECT_EQ(Util::Decrypt(cipher, key), plain);
    }
    EXPECT_THROW(Util::Decrypt("ZRnaomESHG+xHG2bqQh4ig==", "00000000000000000000000000000000"),
                 std::runtime_error);
    // The exception type tells the failures apart: text that is not Base64 is an invalid_argument,
    // a key of the wrong length a runtime_error.
    EXPECT_THROW(Util::Decrypt("not base64", key), std::invalid_argument);
    EXPECT_THROW(Util::Encrypt("x", "short"), std::runtime_error);
}

TEST(Util, AddMD5FieldSignsSupportedValuesInKeyOrder) {
    // Entries go in as b, A, c, d, a_, e, which is not their key order, so the expected text shows
    // which of the two orders the digest uses.
    ParamMap params;
    params["b"] = std::string("x");
    params["A"] = std::int32_t{5};
    params["c"] = 0.5f;
    params["d"] = std::int64_t{9};  // not a signed type
    params["a_"] = std::int32_t{1};
    params["e"] = ParamValue{};
    // The values 5, 1, x and 0.5 are joined without names or separators and KEY is appended. The
    // 64-bit integer and the empty value add nothing to the text.
    Util::AddMD5Field(params, "KEY");
    // Order: "A", "a_", "b", "c", "d", "e".
    EXPECT_EQ(std::get<std::string>(params.at("md5")), Util::CalculateMD5Hash(std::string_view("51x0.5KEY")));
    // The first call left its digest in the map under "md5", and a second call on the same map
    // throws instead of replacing it.
    EXPECT_THROW(Util::AddMD5Field(params, "KEY"), std::invalid_argument);
}

TEST(Util, ValuableFieldsSkipEmptyValues) {
    ParamMap params;
    Util::SetValuableField(params, "empty", std::string());
    Util::SetValuableField(params, "missing", std::nullopt);
    Util::SetValuableField(params, "set", std::string("v"));
    Util::SetDoubleValuableField(params, "none", std::nullopt);
    Util::SetDoubleValuableField(params, "half", 0.5);
    EXPECT_FALSE(params.ContainsKey("empty"));
    EXPECT_FALSE(params.ContainsKey("missing"));
    EXPECT_EQ(std::get<std::string>(params.at("set")), "v");
    // The helper for doubles differs from the one for texts: a missing number still adds its key,
    // holding an empty value.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(params.at("none")));
    EXPECT_EQ(std::get<double>(params.at("half")), 0.5);
}

// Versions compare part by part as numbers, not as their joined digits.
TEST(Util, CompareVersionIsNumericPerPart) {
    struct Case {
        const char *a, *b;
        int sign;
    };
    // Joined digits would rank 1.2.10 (1210) above 1.3.0 (130); part by part, 2 < 3 settles it. A
    // missing part counts as zero, so 1.0 equals 1.0.0 and 1.2 is below 1.2.1. A leading v is
    // ignored.
    const Case cases[] = {{"1.2.10", "1.3.0", -1}, {"1.3.0", "1.2.10", 1}, {"1.0.12", "1.0.9", 1},
                          {"1.0", "1.0.0", 0},     {"v1.2.3", "1.2.3", 0}, {"2", "10", -1},
                          {"1.2", "1.2.1", -1},    {"1.10", "1.9", 1}};
    for (const auto& c : cases) {
        int r = Util::CompareVersion(c.a, c.b);
        // Reduced to -1, 0 or 1, because the test relies on the sign of the result and not on its
        // size.
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " vs " << c.b;
    }
    EXPECT_THROW(Util::CompareVersion("beta", "1.0"), std::invalid_argument);
}

TEST(Util, ExtractFigureJoinsDigits) {
    // Whatever is not a digit is dropped and the rest is read as one number, so parts of different
    // lengths run together and the result cannot be used to order versions.
    EXPECT_EQ(Util::ExtractFigure("v1.2.3"), 123);
    EXPECT_EQ(Util::ExtractFigure("10:30"), 1030);
    EXPECT_EQ(Util::ExtractFigure("1.2.10"), 1210);
    // Two different failures: no digit at all is an invalid_argument, while 99999999999 is too
    // large for the result and is out_of_range.
    EXPECT_THROW(Util::ExtractFigure("none"), std::invalid_argument);
    EXPECT_THROW(Util::ExtractFigure("99.999.999.999"), std::out_of_range);
}

TEST(Util, GetDecimalPlaceCountsFromTheRight) {
    // Places count from 1 at the units, so in 1234 place 1 is 4 and place 3 is 2. Place 0, a
    // negative place and a place beyond the number give 0.
    const std::tuple<std::int64_t, int, int> cases[] = {
        {1234, 1, 4}, {1234, 3, 2}, {1234, 0, 0}, {1234, 5, 0}, {7, -1, 0}};
    for (const auto& [n, place, digit] : cases)
        EXPECT_EQ(Util::GetDecimalPlace(n, place), digit) << n << "@" << place;
}

TEST(Util, IsEmail) {
    // Spaces around the address are accepted, spaces within it are not. The domain needs a dot,
    // and its last part has a length limit: com passes, the ten letters of toolongtld do not.
    const std::pair<const char*, bool> cases[] = {
        {"a.b@example.com", true}, {" user_1@mail.example.org ", true},
        {"first-last@x.co", true}, {"", false},
        {"user@localhost", false}, {"a@b.toolongtld", false},
        {"@x.com", false},         {"a b@x.com", false},
        {"a@@x.com", false}};
    for (const auto& [text, ok] : cases) EXPECT_EQ(Util::IsEmail(text), ok) << text;
}

TEST(Util, ColorHtmlStringKeepsRgbAndTakesAlpha) {
    struct Case {
        const char* hex;
        float alpha;
        engine::Color expected;
    };
    // The alpha argument wins over alpha digits in the text, so 00ff0080 with 1 comes out opaque.
    // Three digits are doubled, 0F0 being 00FF00, and text that is no colour gives black with the
    // given alpha.
    const Case cases[] = {{"FF0000", 0.5f, {1, 0, 0, 0.5f}},
                          {"00ff0080", 1, {0, 1, 0, 1}},
                          {"0F0", 0.25f, {0, 1, 0, 0.25f}},
                          {"not a colour", 0.3f, {0, 0, 0, 0.3f}},
                          {"", 1, {0, 0, 0, 1}}};
    for (const auto& c : cases) EXPECT_EQ(Util::ColorHtmlString(c.hex, c.alpha), c.expected) << c.hex;
}

TEST(Util, PlatformVersionReadsTheLastWord) {
    // The last word must be a number as a whole: 6.1.0-18-amd64 begins like one but gives 0, not
    // 6.1.
    EXPECT_EQ(Util::PlatformVersion("Android OS 13"), 13.0f);
    EXPECT_EQ(Util::PlatformVersion("Linux 6.1"), 6.1f);
    EXPECT_EQ(Util::PlatformVersion("Linux 6.1.0-18-amd64"), 0.0f);
    EXPECT_EQ(Util::PlatformVersion(""), 0.0f);
}

// Screen classes, including a screen whose dpi or size is unknown.
TEST(Util, DeviceTypeFor) {
    struct Case {
        int w, h;
        float dpi;
        GEnum::DeviceType type;
    };
    // 1080x2400 is a LongPhone even at dpi 0, so that class does not depend on density. 1536x2048
    // at 264 dpi measures 2560 / 264 = 9.7 inches across and is a Pad; with a dpi of 0, -1 or NaN
    // its size in inches is unknown and it falls back to Phone.
    const Case cases[] = {
        {1080, 2400, 400, GEnum::DeviceType::LongPhone}, {1080, 2400, 0, GEnum::DeviceType::LongPhone},
        {1536, 2048, 264, GEnum::DeviceType::Pad},       {1080, 1920, 480, GEnum::DeviceType::Phone},
        {1536, 2048, 0, GEnum::DeviceType::Phone},       {1536, 2048, -1, GEnum::DeviceType::Phone},
        {1536, 2048, NAN, GEnum::DeviceType::Phone},     {0, 0, 300, GEnum::DeviceType::None},
        {1080, 0, 300, GEnum::DeviceType::None}};
    for (const auto& c : cases)
        EXPECT_EQ(Util::DeviceTypeFor(c.w, c.h, c.dpi), c.type) << c.w << "x" << c.h << "@" << c.dpi;
}

namespace {
// Sets all four channels, alpha included, to v.
PixelImage Solid(int w, int h, std::uint8_t v) {
    return PixelImage{w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h * 4, v)};
}
}  // namespace

TEST(Util, BlurOfEmptyRectangleOrPictureIsEmpty) {
    // NaN fails each ordered comparison, so a check for width <= 0 alone would let it through. The
    // last picture claims 8x4 pixels but has no bytes, and reading it by its size would run past
    // the buffer.
    const std::pair<PixelImage, engine::Rect> cases[] = {{Solid(8, 4, 9), {0, 0, 0, 50}},
                                                         {Solid(8, 4, 9), {0, 0, 100, 0}},
                                                         {Solid(8, 4, 9), {0, 0, NAN, 50}},
                                                         {PixelImage{}, {0, 0, 100, 50}},
                                                         {PixelImage{8, 4, {}}, {0, 0, 100, 50}}};
    for (const auto& [picture, rect] : cases)
        EXPECT_TRUE(Util::BlurTexture(picture, rect, 1, 8, 400).Empty());
}

TEST(Util, BlurTakesTheRectanglesShapeAndSpreadsDetail) {
    // The result keeps the rectangle's 2:1 shape. Averaging equal bytes changes nothing, so a
    // value other than 9 would mean that the blur mixes in something from beyond the border.
    auto wide = Util::BlurTexture(Solid(8, 4, 9), {0, 0, 100, 50}, 2, 8, 400);
    EXPECT_EQ(wide.width, 4);
    EXPECT_EQ(wide.height, 2);
    EXPECT_TRUE(std::all_of(wide.rgba.begin(), wide.rgba.end(), [](std::uint8_t v) { return v == 9; }));
    auto tall = Util::BlurTexture(Solid(4, 8, 9), {0, 0, 50, 100}, 0, 1, 100);
    EXPECT_EQ(tall.width, 4);
    EXPECT_EQ(tall.height, 8);

    PixelImage dot = Solid(9, 9, 0);
    // One white pixel at (4, 4), the centre of a 9x9 picture that is otherwise zero. Its first
    // byte is at (4 * 9 + 4) * 4 = 160.
    for (int c = 0; c < 4; ++c) dot.rgba[(4 * 9 + 4) * 4 + c] = 255;
    auto blurred = Util::BlurTexture(dot, {0, 0, 10, 10}, 1, 2, 100);
    // The lambda below takes 9 as the row length, so a different width has to end the test before
    // any pixel is read.
    ASSERT_EQ(blurred.width, 9);
    auto at = [&](int x, int y) { return blurred.rgba[(y * 9 + x) * 4]; };
    // The centre loses brightness, its side neighbour is darker still, the diagonal neighbour
    // receives some, and the corner four pixels away receives none.
    EXPECT_LT(at(4, 4), 255);
    EXPECT_GT(at(4, 4), at(5, 4));
    EXPECT_GT(at(5, 5), 0);
    EXPECT_EQ(at(0, 0), 0);
}

// The tests replace the shared generator or the factory in RandomSource, which are static; the
// reset in the destructor keeps scripted numbers out of later tests.
class RandomTest : public ::testing::Test {
protected:
    ~RandomTest() override { RandomSource::ResetForTests(); }
    // The test and RandomSource share ownership of the script, so a test can read the recorded
    // requests after the calls.
    std::shared_ptr<ScriptedRandom> Script(std::deque<int> ints, std::deque<float> floats = {}) {
        auto s = std::make_shared<ScriptedRandom>(std::move(ints), std::move(floats));
        RandomSource::SetShared(s);
        return s;
    }
};

TEST_F(RandomTest, RandomBoolWithProbability) {
    // The upper end of a range is excluded, so {1, 100} yields 1 to 99. The highest draw still
    // passes for a chance of 99 and the lowest fails for 0. Without a chance the draw is 0 or 1,
    // and 1 means true.
    auto s = Script({99, 1, 0, 1});
    EXPECT_TRUE(Util::RandomBool(99));
    EXPECT_FALSE(Util::RandomBool(0));
    EXPECT_TRUE(Util::RandomBool());
    EXPECT_FALSE(Util::RandomBool());
    EXPECT_EQ(s->asked, (std::vector<std::pair<int, int>>{{1, 100}, {1, 100}, {0, 2}, {0, 2}}));
}

TEST_F(RandomTest, MaxIndexTossesOnTies) {
    // One draw per tie: 0 moves on to the later of the equal elements, 1 stays with the earlier.
    Script({0, 1});
    EXPECT_EQ(Util::MaxIndex(std::vector<int>{3, 7, 7}), 2);
    EXPECT_EQ(Util::MaxIndex(std::vector<int>{3, 7, 7}), 1);
    EXPECT_EQ(Util::MaxIndex(std::vector<int>{5}), 0);
    EXPECT_EQ(Util::MaxIndex(std::vector<int>{1, 9, 4}), 1);  // no tie, no toss (the script is empty)
}

TEST_F(RandomTest, ShuffleAndRandomSortDrawFromANewGenerator) {
    std::vector<std::shared_ptr<ScriptedRandom>> made;
    std::deque<std::deque<int>> scripts = {{0, 2, 0}, {0, 0, 1}};
    // Each new generator takes the next script, so the two calls below must create one each. The
    // lambda refers to a local variable and may run only while this test body does.
    RandomSource::SetGeneratorFactory([&] {
        auto s = std::make_unique<ScriptedRandom>(scripts.front());
        scripts.pop_front();
        return s;
    });
    // Shuffle swaps from the end: place 3 with 0 gives d b c a, place 2 with itself changes
    // nothing, and place 1 with 0 gives b d c a.
    std::vector<char> list = {'a', 'b', 'c', 'd'};
    PluginExtension::Shuffle(list);
    EXPECT_EQ(list, (std::vector<char>{'b', 'd', 'c', 'a'}));
    EXPECT_EQ(Util::RandomSort(std::vector<char>{'a', 'b', 'c'}), (std::vector<char>{'b', 'c', 'a'}));

    // Three elements need two draws, the range shrinking from 3 to 2: swapping place 2 with 1
    // gives 1 3 2, then place 1 with 0 gives 3 1 2.
    ScriptedRandom given({1, 0});
    std::queue<int> queue(std::deque<int>{1, 2, 3});
    PluginExtension::Shuffle(queue, given);
    EXPECT_EQ(given.asked, (std::vector<std::pair<int, int>>{{0, 3}, {0, 2}}));
    std::vector<int> order;
    for (; !queue.empty(); queue.pop()) order.push_back(queue.front());
    EXPECT_EQ(order, (std::vector<int>{3, 1, 2}));
}

// Two generators made back to back (the same clock tick) draw different sequences.
TEST_F(RandomTest, GeneratorsMadeTogetherDiffer) {
    auto a = RandomSource::NewGenerator();
    auto b = RandomSource::NewGenerator();
    std::vector<int> sa, sb;
    // Eight draws from 2^30 values each make a chance match of the two sequences practically
    // impossible.
    for (int i = 0; i < 8; ++i) {
        sa.push_back(a->Range(0, 1 << 30));
        sb.push_back(b->Range(0, 1 << 30));
    }
    EXPECT_NE(sa, sb);
}

TEST_F(RandomTest, DeltaAndTimes) {
    // The first draw is added as it is, 10 - 0.5. The percentage takes its span from the size of
    // the value, 20 * 0.1 = 2, so a negative value still asks for a range from low to high, and
    // -20 + 2 = -18.
    auto s = Script({}, {-0.5f, 2});
    EXPECT_EQ(PluginExtension::Delta(10, 0.5f), 9.5f);
    EXPECT_EQ(PluginExtension::DeltaPercent(-20, 0.1f), -18);
    EXPECT_EQ(s->askedFloat, (std::vector<std::pair<float, float>>{{-0.5f, 0.5f}, {-2, 2}}));
    int runs = 0;
    PluginExtension::Times(3, [&] { ++runs; });
    // A negative count runs the action no times, so the total stays at 3.
    PluginExtension::Times(-1, [&] { ++runs; });
    EXPECT_EQ(runs, 3);
}

TEST(OrderedDictionary, EnumeratesInInsertionOrderAfterRemoval) {
    // Keys start as 5, 1, 3 and 0 is appended. Removing 1 closes the gap, and assigning to the
    // existing key 5 keeps its place, which leaves 5, 3, 0.
    OrderedDictionary<int, std::string> dic{{5, "five"}, {1, "one"}, {3, "three"}};
    dic[0] = "zero";
    EXPECT_TRUE(dic.Remove(1));
    EXPECT_FALSE(dic.Remove(1));
    dic[5] = "FIVE";
    std::vector<int> keys;
    for (const auto& [k, v] : dic) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<int>{5, 3, 0}));
    EXPECT_EQ(dic.at(3), "three");
    // Add refuses a key that is present, whereas the index operator overwrites its value.
    EXPECT_THROW(dic.Add(3, "again"), std::invalid_argument);
    // "FIVE" and "zero" both have four letters; the first in insertion order is returned.
    EXPECT_EQ(DictionaryExtension::Find(dic, [](const std::string& v) { return v.size() == 4; }), "FIVE");
    // No value matches, and the call returns an empty text instead of throwing.
    EXPECT_EQ(DictionaryExtension::Find(dic, [](const std::string& v) { return v.empty(); }), "");
    EXPECT_EQ(DictionaryExtension::FindAll(dic, [](const std::string& v) { return v != "three"; }),
              (std::vector<std::string>{"FIVE", "zero"}));
}
