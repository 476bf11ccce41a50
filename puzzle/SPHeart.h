// puzzle/SPHeart.h: one heart of a side level: whole, or broken by its skeletal clip "HeartBroken".
#pragma once
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/skeletal/SkeletalAnimation.h"

class SPHeart : public engine::Component {
public:
    static void RegisterTemplateComponents();

    // Plays "HeartBroken" once on track 0, unless the heart is already broken.
    void Break();
    // Whole again at once: the engine keeps a stopped clip's last pose, so the parts go back to their rest
    // pose too.
    void Restore();
    // Broken and hidden: a heart the level does not use.
    void SetBroken(bool broken) { Breaked = broken; }

    bool Breaked = false;
    engine::SkeletalAnimation* HeartSP() const { return _heartSP; }

    void Inspect(nlohmann::json& out) const override;
    std::string TypeName() const override { return "SPHeart"; }

protected:
    void Awake() override;

private:
    void Ready();
    struct RestPose {
        engine::Handle<engine::Object> part;
        engine::Vector2 position;
        engine::Vector3 scale;
        float rotation = 0;
        float alpha = 1;
    };
    engine::SkeletalAnimation* _heartSP = nullptr;
    std::vector<RestPose> _rest;
};
