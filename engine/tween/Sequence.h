// engine/tween/Sequence.h: a handle to a sequence, a timeline of tweens and callbacks played as one tween.
#pragma once
#include <functional>
#include <memory>

#include "engine/tween/SequenceCore.h"
#include "engine/tween/Tween.h"

namespace engine {

class Sequence : public Tween {
public:
    Sequence() = default;
    explicit Sequence(std::shared_ptr<SequenceCore> core) : Tween(core), _seq(core) {}

    // Building works until the sequence first plays; a nested tween is then driven by the sequence only.
    Sequence& Append(const Tween& tween);
    // At the start of the tween added last.
    Sequence& Join(const Tween& tween);
    Sequence& Insert(double at, const Tween& tween);
    Sequence& AppendInterval(double seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(double at, std::function<void()> callback);

private:
    SequenceCore* Seq() const { return _seq.lock().get(); }
    std::weak_ptr<SequenceCore> _seq;
};

}  // namespace engine
