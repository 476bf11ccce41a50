/*
 * Stops its animation on waking with a time scale of 0, which Play replaces with the clip's speed,
 * and leaves the count blank until ShowCount.
 */
#include "progression/BlindBox.h"

#include "engine/resources/ViewTemplate.h"
#include "engine/skeletal/SkeletalAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

void BlindBox::RegisterTemplateComponents() {
    if (!engine::ComponentRegistry::Find("BlindBox"))
        engine::ComponentRegistry::Register<BlindBox>("BlindBox");
}

void BlindBox::BindChildren(engine::ChildBinding& bind) {
    bind("Anim", Anim);
    bind("ImgAd", ImgAd);
    // The same child gives both its image and its button.
    bind("ImgAd", BtnAd);
    bind("TextCount", TextCount);
    bind("RTCoinsBorn", RTCoinsBorn);
}

void BlindBox::Awake() {
    if (Anim) Anim->timeScale = 0;
}

void BlindBox::Start() {
    if (TextCount) TextCount->SetText("");
}

void BlindBox::Play(const std::string& clip, float speed, std::function<void()> onEnd) {
    if (!Anim) return;
    Anim->timeScale = speed;
    // Replaces the handler of the previous Play, so an earlier onEnd is not called for this clip.
    Anim->onComplete = [onEnd = std::move(onEnd)](int, const std::string&) {
        if (onEnd) onEnd();
    };
    Anim->Play(clip, clip == "Loop");
}

void BlindBox::ShowCount(int count) {
    if (TextCount) TextCount->SetText("+" + std::to_string(count));
}
