/*
 * Derives a scale from the screen and a reference resolution, and lays a root canvas over the
 * screen with it. The setters recompute at once, while Update does so only when the screen size
 * differs from the one last applied.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/ui/Screen.h"

namespace engine {

float CanvasScaler::ComputeScaleFactor(Vector2 screen, Vector2 reference, float match) {
    // An empty side would break the division or the logarithm, so the scale falls back to 1.
    if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1;
    float logW = std::log2(screen.x / reference.x);
    float logH = std::log2(screen.y / reference.y);
    // For a 2160x1920 screen and a 1080x1920 reference the logarithms are 1 and 0; match 0.5 gives
    // 2^0.5, about 1.41.
    return std::exp2(Lerp(logW, logH, Clamp01(match)));
}

void CanvasScaler::SetReferenceResolution(Vector2 resolution) {
    _reference = resolution;
    Refresh();
}

void CanvasScaler::SetMatchWidthOrHeight(float match) {
    _match = Clamp01(match);
    Refresh();
}

void CanvasScaler::Refresh() {
    int w = Screen::Width(), h = Screen::Height();
    Vector2 screen{static_cast<float>(w), static_cast<float>(h)};
    _scaleFactor = ComputeScaleFactor(screen, _reference, _match);
    // Stored before the early return, so that a nested scaler does not refresh on each Update.
    _appliedWidth = w;
    _appliedHeight = h;
    // Only a root canvas maps onto the screen; nested ones follow their parents.
    if (!GetObject() || GetObject()->Parent()) return;
    FitToScreen(Transform(), _scaleFactor);
}

void CanvasScaler::FitToScreen(RectTransform& rt, float scale) {
    Vector2 screen{static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
    rt.anchorMin = rt.anchorMax = {0, 0};
    rt.pivot = {0.5f, 0.5f};
    // Size times scale gives the screen again: 1080 pixels at scale 2 are 540 units.
    rt.sizeDelta = screen / scale;
    rt.localScale = {scale, scale, 1};
    rt.localRotationZ = 0;
    rt.anchoredPosition = screen / 2;
}

void CanvasScaler::Update() {
    if (Screen::Width() != _appliedWidth || Screen::Height() != _appliedHeight) Refresh();
}

void CanvasScaler::Inspect(nlohmann::json& out) const {
    out["referenceResolution"] = {_reference.x, _reference.y};
    out["match"] = _match;
    out["scaleFactor"] = _scaleFactor;
}

}  // namespace engine
