#include "engine/physics/SpriteOutline.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include "engine/physics/PolygonCollider2D.h"

namespace engine {

namespace {

float DistanceToSegment(Vector2 p, Vector2 a, Vector2 b) {
    Vector2 ab = b - a, ap = p - a;
    float len2 = ab.x * ab.x + ab.y * ab.y;
    if (len2 <= 0) return ap.Length();
    float t = std::clamp((ap.x * ab.x + ap.y * ab.y) / len2, 0.0f, 1.0f);
    return (p - (a + ab * t)).Length();
}

void Rdp(const std::vector<Vector2>& pts, std::size_t first, std::size_t last, float tol,
         std::vector<bool>& keep) {
    if (last <= first + 1) return;
    float worst = -1;
    std::size_t at = first;
    for (std::size_t i = first + 1; i < last; ++i) {
        float d = DistanceToSegment(pts[i], pts[first], pts[last]);
        if (d > worst) {
            worst = d;
            at = i;
        }
    }
    if (worst > tol) {
        keep[at] = true;
        Rdp(pts, first, at, tol, keep);
        Rdp(pts, at, last, tol, keep);
    }
}

}  // namespace

std::vector<Vector2> SpriteOutline::Simplify(const std::vector<Vector2>& closed, float tolerance) {
    if (closed.size() <= 3) return closed;
    // Split the ring at its first point and the point farthest from it, then simplify both halves.
    std::size_t far = 0;
    float best = -1;
    for (std::size_t i = 1; i < closed.size(); ++i)
        if (float d = (closed[i] - closed[0]).Length(); d > best) {
            best = d;
            far = i;
        }
    std::vector<Vector2> ring = closed;
    ring.push_back(closed[0]);
    std::vector<bool> keep(ring.size(), false);
    keep[0] = keep[far] = keep[ring.size() - 1] = true;
    Rdp(ring, 0, far, tolerance, keep);
    Rdp(ring, far, ring.size() - 1, tolerance, keep);
    std::vector<Vector2> out;
    for (std::size_t i = 0; i + 1 < ring.size(); ++i)
        if (keep[i]) out.push_back(ring[i]);
    if (out.size() < 3) {
        // Too flat for the tolerance: keep the point farthest from the spanning chord as the third.
        std::size_t third = 0;
        float worst = -1;
        for (std::size_t i = 1; i < closed.size(); ++i)
            if (float d = DistanceToSegment(closed[i], closed[0], closed[far]); i != far && d > worst) {
                worst = d;
                third = i;
            }
        out = {closed[0], closed[std::min(far, third)], closed[std::max(far, third)]};
    }
    return out;
}

std::vector<Vector2> SpriteOutline::Trace(const Bitmap& image, Rect pixelRect, std::uint8_t alphaThreshold,
                                          float tolerance) {
    int x0 = std::max(0, static_cast<int>(std::floor(pixelRect.x)));
    int y0 = std::max(0, static_cast<int>(std::floor(pixelRect.y)));
    int x1 = std::min(image.Width(), static_cast<int>(std::ceil(pixelRect.xMax())));
    int y1 = std::min(image.Height(), static_cast<int>(std::ceil(pixelRect.yMax())));
    int w = x1 - x0, h = y1 - y0;
    if (w <= 0 || h <= 0) return {};
    std::uint8_t threshold = std::max<std::uint8_t>(alphaThreshold, 1);
    std::vector<int> label(static_cast<std::size_t>(w) * h, 0);
    auto solid = [&](int x, int y) { return image.GetPixel(x0 + x, y0 + y).a >= threshold; };
    // Label 4-connected regions and keep the largest.
    int next = 0, bestLabel = 0;
    std::size_t bestSize = 0;
    std::deque<std::pair<int, int>> queue;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (label[y * w + x] || !solid(x, y)) continue;
            ++next;
            std::size_t size = 0;
            label[y * w + x] = next;
            queue.push_back({x, y});
            while (!queue.empty()) {
                auto [cx, cy] = queue.front();
                queue.pop_front();
                ++size;
                const int dx[4] = {1, -1, 0, 0}, dy[4] = {0, 0, 1, -1};
                for (int k = 0; k < 4; ++k) {
                    int nx = cx + dx[k], ny = cy + dy[k];
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h || label[ny * w + nx] || !solid(nx, ny))
                        continue;
                    label[ny * w + nx] = next;
                    queue.push_back({nx, ny});
                }
            }
            if (size > bestSize) {
                bestSize = size;
                bestLabel = next;
            }
        }
    if (!bestLabel) return {};
    auto in = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < w && y < h && label[y * w + x] == bestLabel;
    };
    int sx = 0, sy = 0;
    for (int i = 0; i < w * h; ++i)
        if (label[i] == bestLabel) {
            sx = i % w;
            sy = i / w;
            break;
        }
    // Follow the cracks between pixels with the region on the right of the walk (y down), starting along
    // the top edge of the region's first pixel.
    std::vector<Vector2> corners;
    int vx = sx, vy = sy, dx = 1, dy = 0;
    // Every crack is walked at most once, which bounds the walk.
    const long long maxSteps = 2LL * (w + 1) * (h + 1) + 4;
    for (long long step = 0; step < maxSteps; ++step) {
        int rx = -dy, ry = dx;  // right-hand side, y down
        // The pixels ahead on the right and on the left, found by their centres.
        auto ahead = [&](float side, int& px, int& py) {
            px = static_cast<int>(std::floor(vx + 0.5f * dx + side * 0.5f * rx));
            py = static_cast<int>(std::floor(vy + 0.5f * dy + side * 0.5f * ry));
        };
        int arx, ary, alx, aly;
        ahead(1, arx, ary);
        ahead(-1, alx, aly);
        int ndx = dx, ndy = dy;
        if (!in(arx, ary)) {
            ndx = rx;
            ndy = ry;
        } else if (in(alx, aly)) {
            ndx = -rx;
            ndy = -ry;
        }
        // Back at the start heading out the way we began: the ring is closed. The start is always a
        // corner, since the walk reaches it going up the region's left side.
        if (step > 0 && vx == sx && vy == sy && ndx == 1 && ndy == 0) break;
        if (step == 0 || ndx != dx || ndy != dy)
            corners.push_back({static_cast<float>(vx), static_cast<float>(vy)});
        dx = ndx;
        dy = ndy;
        vx += dx;
        vy += dy;
    }
    return tolerance > 0 ? Simplify(corners, tolerance) : corners;
}

std::vector<Vector2> SpriteOutline::ForSprite(const Sprite& sprite, std::uint8_t alphaThreshold,
                                              float tolerance) {
    Rect r = sprite.GetRect();
    Vector2 pv = sprite.Pivot();
    float ppu = sprite.PixelsPerUnit();
    auto toLocal = [&](float px, float py) {
        return Vector2{(px - pv.x * r.width) / ppu, ((r.height - py) - pv.y * r.height) / ppu};
    };
    std::vector<Vector2> out;
    if (!sprite.OutlineHint().empty()) {
        for (Vector2 n : sprite.OutlineHint()) out.push_back(toLocal(n.x * r.width, n.y * r.height));
        return out;
    }
    if (!sprite.GetTexture()) return out;
    for (Vector2 p : Trace(sprite.GetTexture()->Pixels(), r, alphaThreshold, tolerance))
        out.push_back(toLocal(p.x, p.y));
    return out;
}

PolygonCollider2D* SpriteOutline::AddCollider(Object& object, const Sprite& sprite, bool trigger) {
    auto* c = object.AddComponent<PolygonCollider2D>();
    c->SetPoints(ForSprite(sprite));
    c->SetIsTrigger(trigger);
    return c;
}

}  // namespace engine
