// Every language of the game draws without a missing glyph through the font chain.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include "engine/backend/sdl/FontChain.h"

namespace {

// Checks that the font chain has a glyph for each character in a set of sample sentences, and that
// it splits and decodes text correctly. The samples become one parameterized test per language,
// run against a regular and a bold chain that the whole suite shares. Separate tests build their
// own chain to check how mixed scripts fall into runs, and feed broken UTF-8 to the decoder.
struct Sample {
    const char* language;
    const char* text;
};

// A sentence per language, with the digits, punctuation and symbols the game's texts use.
const Sample Samples[] = {
    {"English", "Level 12 complete! Swap two tiles to fix the picture. +100 coins"},
    {"Chinese", "第12关完成！交换两块拼图，让画面复原。获得100金币。测试：跳过广告"},
    {"ChineseTraditional", "第12關完成！交換兩塊拼圖，讓畫面復原。獲得100金幣。"},
    {"Japanese", "レベル12クリア！タイルを2枚入れ替えて絵を完成させよう。コイン100枚"},
    {"Korean", "레벨 12 완료! 두 조각을 바꿔 그림을 완성하세요. 코인 100개"},
    {"Indonesian", "Level 12 selesai! Tukar dua ubin untuk memperbaiki gambar."},
    {"Malay", "Tahap 12 selesai! Tukar dua jubin untuk membetulkan gambar."},
    {"Thai", "ผ่านด่าน 12 แล้ว! สลับชิ้นส่วนสองชิ้นเพื่อทำให้ภาพสมบูรณ์"},
    {"Turkish", "Bölüm 12 tamamlandı! Resmi düzeltmek için iki parçayı değiştir. Şimdi oyna"},
    {"Vietnamese", "Hoàn thành cấp 12! Đổi chỗ hai mảnh để ghép lại bức tranh. Nhận 100 xu"},
    {"Hindi", "स्तर 12 पूरा हुआ! चित्र ठीक करने के लिए दो टुकड़े बदलें।"},
    {"French", "Niveau 12 terminé ! Échangez deux pièces pour réparer l’image. « Bravo »"},
    {"German", "Level 12 geschafft! Tausche zwei Teile, um das Bild zu vervollständigen. Größe"},
    {"Romansh", "Nivel 12 cumplenì! Barattai duas parts per cumplettar il maletg."},
    {"Russian", "Уровень 12 пройден! Поменяйте местами две плитки, чтобы собрать картинку."},
    {"Polish", "Poziom 12 ukończony! Zamień dwa kafelki, aby naprawić obraz. Zażółć gęślą jaźń"},
    {"Italian", "Livello 12 completato! Scambia due tessere per completare l’immagine. Più"},
    {"Swedish", "Nivå 12 klar! Byt plats på två bitar för att laga bilden. Öppna"},
    {"Dutch", "Level 12 voltooid! Wissel twee stukjes om de afbeelding te herstellen. Één"},
    {"Finnish", "Taso 12 läpäisty! Vaihda kaksi palaa korjataksesi kuvan. Jäätelö"},
    {"Danish", "Bane 12 klaret! Byt to brikker for at gøre billedet helt. Æbler på øen"},
    {"Greek", "Το επίπεδο 12 ολοκληρώθηκε! Άλλαξε δύο κομμάτια για να φτιάξεις την εικόνα."},
    {"Norwegian", "Nivå 12 fullført! Bytt to brikker for å fullføre bildet. Ærlig"},
    {"Portuguese", "Nível 12 concluído! Troque duas peças para completar a imagem. Ação"},
    {"Spanish", "¡Nivel 12 completado! Intercambia dos piezas para completar la imagen. ¿Listo?"},
};

// Makes a failure readable: an empty list gives an empty string, and a missing 第 gives "U+7B2C ",
// so comparing with "" prints exactly which characters lack a glyph.
std::string Hex(const std::vector<char32_t>& cps) {
    std::string out;
    // Even eight hex digits with the prefix, the space and the terminator need only 12 bytes.
    char buf[16];
    for (auto c : cps) {
        std::snprintf(buf, sizeof buf, "U+%04X ", static_cast<unsigned>(c));
        out += buf;
    }
    return out;
}

}  // namespace

// The chains are static because gtest makes a new fixture object for every language, and opening
// all the faces each time would be wasted work.
class FontCoverage : public ::testing::TestWithParam<Sample> {
protected:
    static void SetUpTestSuite() {
        regular = new engine::sdl::FontChain(engine::sdl::FontChain::DefaultFaces(false), 24);
        bold = new engine::sdl::FontChain(engine::sdl::FontChain::DefaultFaces(true), 24);
    }
    static void TearDownTestSuite() {
        delete regular;
        delete bold;
        regular = bold = nullptr;
        // Comes after both deletes, since fonts have to be closed before SDL_ttf shuts down.
        TTF_Quit();
    }
    static inline engine::sdl::FontChain* regular = nullptr;
    static inline engine::sdl::FontChain* bold = nullptr;
};

TEST_P(FontCoverage, EveryGlyphHasAFont) {
    // Stops here when no face opened, as otherwise every character of every language would be
    // listed as missing.
    ASSERT_FALSE(regular->Empty()) << "no font of the chain could be opened";
    EXPECT_EQ(Hex(regular->Missing(GetParam().text)), "");
    EXPECT_EQ(Hex(bold->Missing(GetParam().text)), "");
}

// gtest accepts only letters, digits and underscores in these names and wants them unique, so a
// new sample's language must follow suit, as "ChineseTraditional" does without a space.
INSTANTIATE_TEST_SUITE_P(Languages, FontCoverage, ::testing::ValuesIn(Samples),
                         [](const auto& info) { return std::string(info.param.language); });

TEST(FontChainRuns, SplitsMixedScriptsIntoRunsOfOneFont) {
    engine::sdl::FontChain chain(engine::sdl::FontChain::DefaultFaces(false), 20);
    ASSERT_FALSE(chain.Empty());
    std::string text = "Level 3 第三关 ไทย";
    auto runs = chain.Runs(text);
    // A space stays with the run before it instead of starting one in the first font. Offsets
    // count bytes: 0 to 8 for the Latin part, 8 to 18 for three Chinese characters of three bytes
    // plus a space, and 18 to 27 for the Thai.
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(text.substr(runs[0].begin, runs[0].end - runs[0].begin), "Level 3 ");
    EXPECT_EQ(text.substr(runs[1].begin, runs[1].end - runs[1].begin), "第三关 ");
    EXPECT_EQ(text.substr(runs[2].begin, runs[2].end - runs[2].begin), "ไทย");
    EXPECT_NE(runs[0].font, runs[1].font);
    EXPECT_NE(runs[1].font, runs[2].font);
}

TEST(FontChainRuns, MalformedUtf8DecodesAsReplacement) {
    // The string is joined from two parts because "\xC3b" would be read as one longer hex escape.
    // C3 opens a two-byte sequence that b cannot continue, so C3 alone is replaced and b survives,
    // giving three code points.
    auto cps = engine::sdl::DecodeUtf8(std::string("a\xC3") + "b");
    ASSERT_EQ(cps.size(), 3u);
    EXPECT_EQ(cps[1].first, U'\uFFFD');
    EXPECT_EQ(cps[2].first, U'b');
}
