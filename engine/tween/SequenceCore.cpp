/*
 * Keeps tweens and callbacks in a list sorted by start time and plays them by giving each tween
 * its local time. The building calls end in Place, which keeps the order and the total duration,
 * and they are refused once the sequence has started. Render compares the new time with the last
 * one, kept in _renderedTime, to learn the direction and what was crossed; RenderStart resets the
 * started tweens and that mark.
 */
#include "engine/tween/SequenceCore.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

bool SequenceCore::CanNest(const std::shared_ptr<TweenCore>& tween) const {
    if (started) {
        Logger::Warn("Tween: a sequence cannot change once it has started");
        return false;
    }
    if (!tween || !tween->alive || tween->parent || tween.get() == this || tween->started) {
        Logger::Warn("Tween: only a fresh tween that is not in another sequence can be nested");
        return false;
    }
    // Changes the tween as well as testing it, and does so before Place asks for its Span().
    if (tween->loops < 0) {
        // An endless tween would hold the rest of the sequence back for ever.
        Logger::Warn("Tween: an endless tween in a sequence plays its loop once");
        tween->loops = 1;
    }
    return true;
}

void SequenceCore::Place(double at, Item item) {
    // upper_bound puts a new item after those with the same start, so equal times keep the order
    // in which they were added.
    auto pos =
        std::upper_bound(_items.begin(), _items.end(), at, [](double t, const Item& i) { return t < i.at; });
    item.at = at;
    double end = at + (item.tween ? item.tween->Span() : 0);
    if (item.tween) {
        item.tween->parent = this;
        item.tween->playing = true;
    }
    _items.insert(pos, std::move(item));
    _duration = std::max(_duration, end);
}

bool SequenceCore::Append(std::shared_ptr<TweenCore> tween) {
    if (!CanNest(tween)) return false;
    // Noted before Place moves _duration on. After appending tweens that span 2 and 3 seconds,
    // _lastStart is 2 and _duration 5, so a Join starts at 2.
    _lastStart = _duration;
    Place(_duration, Item{0, std::move(tween), {}});
    return true;
}

bool SequenceCore::Join(std::shared_ptr<TweenCore> tween) {
    if (!CanNest(tween)) return false;
    Place(_lastStart, Item{0, std::move(tween), {}});
    return true;
}

bool SequenceCore::Insert(double at, std::shared_ptr<TweenCore> tween) {
    if (!CanNest(tween)) return false;
    _lastStart = at < 0 ? 0 : at;
    Place(_lastStart, Item{0, std::move(tween), {}});
    return true;
}

// Adds no item, only length. _lastStart stays, so a Join after an interval still lines up with the
// tween before it.
bool SequenceCore::AppendInterval(double seconds) {
    if (started) return false;
    if (seconds > 0) _duration += seconds;
    return true;
}

bool SequenceCore::AppendCallback(std::function<void()> callback) {
    return InsertCallback(_duration, std::move(callback));
}

bool SequenceCore::InsertCallback(double at, std::function<void()> callback) {
    if (started) return false;
    Place(at < 0 ? 0 : at, Item{0, nullptr, std::move(callback)});
    return true;
}

void SequenceCore::Render(double time, bool callbacks) {
    double from = _renderedTime;
    _renderedTime = time;
    // Items may kill the sequence or change the item list through their callbacks: copy what is needed.
    auto renderItem = [&](Item& item) -> bool {
        if (item.callback) {
            constexpr double e = TweenTimeEpsilon;
            // Going from 1 to 2 runs callbacks after 1 up to and including 2; going back from 2 to
            // 1 runs those at 2 but not at 1. A callback on a frame's time thus runs once per
            // pass.
            bool crossed = time >= from ? (item.at > from + e && item.at <= time + e)
                                        : (item.at <= from + e && item.at > time + e);
            if (crossed && callbacks) {
                auto cb = item.callback;
                cb();
            }
            return alive;
        }
        TweenCore& t = *item.tween;
        double end = item.at + t.Span();
        if (!t.alive || t.TargetGone())
            return true;  // a tween whose target is gone drops out; the rest plays on
        // A started tween whose beginning is crossed backwards is not skipped: it is rendered once
        // more at local time 0, which puts its start value back.
        bool before = time + TweenTimeEpsilon < item.at + t.delay && (from < item.at + t.delay || !t.started);
        // A long step from before a tween to after its end still renders it, at its full duration,
        // because from is then below end.
        bool past = from >= end && time >= end && t.completed;
        if (before || past) return true;
        double local = std::clamp(time - item.at - t.delay, 0.0, t.FullDuration());
        t.Goto(local, callbacks);
        return alive;
    };
    // Where tweens overlap on one value, the later item writes last going forward and the earlier
    // one going back. Indexes are used because a callback may change the list and invalidate
    // iterators.
    if (time >= from) {
        for (std::size_t i = 0; i < _items.size(); ++i)
            if (!renderItem(_items[i])) return;
    } else {
        for (std::size_t i = _items.size(); i-- > 0;)
            if (!renderItem(_items[i])) return;
    }
}

void SequenceCore::RenderStart() {
    // Backwards, so that when several tweens drive one value the earliest start value wins.
    for (std::size_t i = _items.size(); i-- > 0;) {
        TweenCore* t = _items[i].tween.get();
        if (!t || !t->started) continue;
        t->Reset(true);
    }
    // Lies before time 0, so a callback placed at 0 counts as crossed on the first render.
    _renderedTime = -1;
}

}  // namespace engine
