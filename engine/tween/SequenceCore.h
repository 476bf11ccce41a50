// engine/tween/SequenceCore.h: a timeline of nested tweens and callbacks placed at times.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/TweenCore.h"

namespace engine {

class SequenceCore : public TweenCore {
public:
    SequenceCore() { ease = Ease::Linear; }

    // Each returns false (and changes nothing) once the sequence has started or the tween cannot nest.
    bool Append(std::shared_ptr<TweenCore> tween);
    bool Join(std::shared_ptr<TweenCore> tween);
    bool Insert(double at, std::shared_ptr<TweenCore> tween);
    bool AppendInterval(double seconds);
    bool AppendCallback(std::function<void()> callback);
    bool InsertCallback(double at, std::function<void()> callback);

    double Duration() const override { return _duration; }
    void Render(double time, bool callbacks) override;
    void RenderStart() override;

private:
    struct Item {
        double at;
        std::shared_ptr<TweenCore> tween;
        std::function<void()> callback;
    };
    bool CanNest(const std::shared_ptr<TweenCore>& tween) const;
    void Place(double at, Item item);

    std::vector<Item> _items;  // by start time; equal times keep the order they were added in
    double _duration = 0;
    double _lastStart = 0;      // where Join places the next tween
    double _renderedTime = -1;  // -1: nothing rendered since the start
};

}  // namespace engine
