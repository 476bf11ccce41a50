/*
 * Turns the live particles of a ParticleSystem into quads of a UI mesh. Awake finds the system,
 * gives it a material with the hidden shader and works out the texture area; from then on Update
 * marks the graphic dirty and BuildMesh writes the particles afresh. The sheet's frame count and
 * size are fixed in Initialize while BuildMesh reads the tile columns again, so the tiles must be
 * set before Awake and stay the same.
 */
#include "ui/UIParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/gfx/Shader.h"
#include "engine/resources/ViewTemplate.h"
#include "engine/ui/Image.h"

void UIParticleSystem::RegisterTemplateComponents() {
    if (!engine::ComponentRegistry::Find("UIParticleSystem"))
        engine::ComponentRegistry::Register<UIParticleSystem>("UIParticleSystem");
}

void UIParticleSystem::Awake() {
    // Without a ParticleSystem there is nothing to draw, so the component switches itself off.
    if (!Initialize()) SetEnabled(false);
}

bool UIParticleSystem::Initialize() {
    if (!_particleSystem) _particleSystem = GetComponent<engine::ParticleSystem>();
    if (!_particleSystem) return false;
    // The loop does not stop at a hit, so the last image with a sprite wins; a sprite set
    // beforehand is kept.
    if (!particleSprite)
        for (auto* c : GetObject()->Components())
            if (auto* image = engine::ComponentCast<engine::Image>(c); image && image->GetSprite())
                particleSprite = image->GetSprite();
    _particleSystem->material =
        std::make_shared<engine::Material>(engine::Shader::Find(engine::ParticleSystem::HiddenShader));
    _particleSystem->useUnscaledTime = true;
    _uv = particleSprite ? particleSprite->UvRect() : engine::Rect{0, 0, 1, 1};
    if (_particleSystem->textureSheetEnabled) {
        // At least one tile each way keeps the divisions below valid. A sheet of 4 x 2 gives 8
        // frames of 0.25 x 0.5.
        int tx = std::max(1, _particleSystem->tilesX), ty = std::max(1, _particleSystem->tilesY);
        _textureSheetAnimationFrames = tx * ty;
        _textureSheedAnimationFrameSize = {1.0f / static_cast<float>(tx), 1.0f / static_cast<float>(ty)};
    }
    return true;
}

void UIParticleSystem::Update() {
    // The system simulates itself on unscaled time; the mesh follows it every frame.
    MarkDirty();
}

std::shared_ptr<engine::Texture> UIParticleSystem::MainTexture() const {
    return particleSprite ? particleSprite->GetTexture() : nullptr;
}

void UIParticleSystem::BuildMesh(engine::UIMesh& mesh) const {
    mesh.Clear();
    if (!_particleSystem || !GetObject()->ActiveInHierarchy()) return;
    const auto& ps = *_particleSystem;
    bool world = ps.simulationSpace == engine::ParticleSystem::SimulationSpace::World;
    for (const auto& p : ps.Particles()) {
        engine::Vector2 pos = world ? Transform().InverseTransformPoint(p.position.XY()) : p.position.XY();
        engine::Rect uv = _uv;
        if (ps.textureSheetEnabled) {
            int tx = std::max(1, ps.tilesX);
            // With 1 s of 4 left and 2 cycles this is 1.5, so progress is 0.5. On a 4 x 2 sheet
            // that means frame 4 (column 0, row 1), or for SingleRow with row index 1 frame 2 + 4
            // = 6 (column 2, row 1).
            float cycles = (1 - p.remainingLifetime / p.startLifetime) * ps.sheetCycleCount;
            float progress = std::clamp(cycles - std::floor(cycles), 0.0f, 1.0f);
            int frame = ps.sheetAnimation == engine::ParticleSystem::SheetAnimation::SingleRow
                            ? static_cast<int>(progress * static_cast<float>(tx)) + ps.sheetRowIndex * tx
                            : static_cast<int>(progress * static_cast<float>(_textureSheetAnimationFrames));
            // Brings a row index beyond the sheet back into it: frame 10 of 8 becomes 2.
            frame %= _textureSheetAnimationFrames;
            int column = frame % tx, row = frame / tx;
            uv = {_textureSheedAnimationFrameSize.x * static_cast<float>(column),
                  _textureSheedAnimationFrameSize.y * static_cast<float>(row),
                  _textureSheedAnimationFrameSize.x, _textureSheedAnimationFrameSize.y};
        }
        float half = p.size / 2;
        engine::Color color = p.color;
        if (p.rotation == 0) {
            mesh.AddQuad({pos.x - half, pos.y - half}, {pos.x + half, pos.y + half}, {uv.x, uv.y},
                         {uv.x + uv.width, uv.y + uv.height}, color);
            continue;
        }
        // The minus sign makes positive degrees turn clockwise: at 90, `right` points down and
        // `up` points right.
        float a = -p.rotation * std::numbers::pi_v<float> / 180, b = a + std::numbers::pi_v<float> / 2;
        engine::Vector2 right{std::cos(a) * half, std::sin(a) * half};
        engine::Vector2 up{std::cos(b) * half, std::sin(b) * half};
        // The mesh holds the quads of earlier particles too, so the indices count from this quad's
        // first vertex.
        auto base = static_cast<std::uint32_t>(mesh.vertices.size());
        mesh.vertices.push_back({pos - right - up, {uv.x, uv.y}, color});
        mesh.vertices.push_back({pos - right + up, {uv.x, uv.y + uv.height}, color});
        mesh.vertices.push_back({pos + right + up, {uv.x + uv.width, uv.y + uv.height}, color});
        mesh.vertices.push_back({pos + right - up, {uv.x + uv.width, uv.y}, color});
        for (std::uint32_t i : {0u, 3u, 2u, 2u, 1u, 0u}) mesh.indices.push_back(base + i);
    }
}
