// One frame of 300 sprites and 40 texts laid out at 1080 x 1920, drawn into a 540 x 960 software surface,
// beside SDL's own copy of the same 300 textures to the same places in the same renderer; the first frame of
// a new renderer with new fonts; and a still frame, where nothing has changed since the last one.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/backend/sdl/Renderer.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/FontMetrics.h"
#include "engine/ui/Image.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

constexpr int Sprites = 300, Texts = 40;

struct Scene {
    std::unique_ptr<sdl::Renderer> renderer;
    std::vector<std::shared_ptr<Texture>> textures;
    std::vector<Rect> worldRects;

    Scene() {
        World::Reset();
        Screen::SetSize(1080, 1920);
        auto fonts = std::make_shared<sdl::TextRenderer>();
        FontMetrics::Install(std::make_shared<sdl::ChainFontMetrics>(fonts));
        renderer = sdl::Renderer::CreateOffscreen(540, 960, fonts);
        Object* root = World::Current().CreateObject("UIRoot");
        root->AddComponent<Canvas>();
        root->AddComponent<CanvasScaler>()->SetReferenceResolution({1080, 1920});
        for (int i = 0; i < Sprites; ++i) {
            auto c = static_cast<std::uint8_t>(i * 37);
            auto t =
                std::make_shared<Texture>(Bitmap(64, 64, {c, static_cast<std::uint8_t>(255 - c), 128, 255}));
            textures.push_back(t);
            Object* o = root->CreateChild("S" + std::to_string(i));
            auto& rt = o->Transform();
            rt.sizeDelta = {96, 96};
            rt.anchoredPosition = {static_cast<float>(i % 15) * 70 - 490,
                                   static_cast<float>(i / 15) * 90 - 860};
            o->AddComponent<Image>()->SetSprite(Sprite::Create(t));
        }
        for (int i = 0; i < Texts; ++i) {
            Object* o = root->CreateChild("T" + std::to_string(i));
            auto& rt = o->Transform();
            rt.sizeDelta = {500, 60};
            rt.anchoredPosition = {i % 2 ? 250.0f : -250.0f, static_cast<float>(i / 2) * 90 - 860};
            auto* text = o->AddComponent<Text>();
            text->SetFontSize(36);
            text->SetText(i % 4 == 3 ? "第" + std::to_string(i) + "关 完成"
                                     : "Level " + std::to_string(i) + " complete");
        }
        World::Current().RunFrame(1.0 / 60);
        for (Object* o : root->Children())
            if (auto* im = o->GetComponent<Image>()) worldRects.push_back(im->Transform().WorldBounds());
    }
};

Scene& Shared() {
    static Scene scene;
    return scene;
}

void BM_RendererFrame(benchmark::State& state) {
    Scene& s = Shared();
    for (auto _ : state) {
        s.renderer->DrawFrame(World::Current());
        benchmark::DoNotOptimize(s.renderer->LastStats().triangles);
    }
    state.counters["batches"] = s.renderer->LastStats().batches;
}
BENCHMARK(BM_RendererFrame)->Unit(benchmark::kMillisecond);

// A new renderer and new fonts: faces opened, text shaped and rasterised, every texture uploaded.
void BM_RendererColdFrame(benchmark::State& state) {
    Shared();
    for (auto _ : state) {
        auto fonts = std::make_shared<sdl::TextRenderer>();
        FontMetrics::Install(std::make_shared<sdl::ChainFontMetrics>(fonts));
        auto renderer = sdl::Renderer::CreateOffscreen(540, 960, fonts);
        renderer->DrawFrame(World::Current());
        benchmark::DoNotOptimize(renderer->LastStats().triangles);
        state.PauseTiming();
        renderer.reset();
        fonts.reset();
        state.ResumeTiming();
    }
    FontMetrics::Install(std::make_shared<sdl::ChainFontMetrics>(Shared().renderer->SharedFonts()));
}
BENCHMARK(BM_RendererColdFrame)->Unit(benchmark::kMillisecond);

// Nothing changed since the last frame drawn: the renderer only checks that.
void BM_RendererStillFrame(benchmark::State& state) {
    Scene& s = Shared();
    s.renderer->DrawFrameIfChanged(World::Current());
    int drawn = 0;
    for (auto _ : state) drawn += s.renderer->DrawFrameIfChanged(World::Current()) ? 1 : 0;
    if (drawn > 0) state.SkipWithError("a still frame was drawn");
}
BENCHMARK(BM_RendererStillFrame)->Unit(benchmark::kMillisecond);

// The floor: the same textures copied by SDL itself, one call each, to the same pixels.
void BM_SdlCopySameTextures(benchmark::State& state) {
    Scene& s = Shared();
    SDL_Renderer* r = s.renderer->Native();
    std::vector<SDL_Texture*> textures;
    for (auto& t : s.textures) {
        SDL_Texture* tex =
            SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, t->Width(), t->Height());
        SDL_UpdateTexture(tex, nullptr, t->Pixels().Data().data(), t->Width() * 4);
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);  // as the renderer sets for bilinear textures
        textures.push_back(tex);
    }
    std::vector<SDL_FRect> dst;
    for (const Rect& w : s.worldRects)
        dst.push_back({w.x / 2, (1920 - w.yMax()) / 2, w.width / 2, w.height / 2});
    for (auto _ : state) {
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        for (std::size_t i = 0; i < textures.size(); ++i) SDL_RenderCopyF(r, textures[i], nullptr, &dst[i]);
        SDL_RenderFlush(r);
    }
    for (auto* t : textures) SDL_DestroyTexture(t);
}
BENCHMARK(BM_SdlCopySameTextures)->Unit(benchmark::kMillisecond);

}  // namespace
