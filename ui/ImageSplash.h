// ui/ImageSplash.h: the splash's logo and its version label, "v" version "(" build code ")".
#pragma once
#include "engine/resources/ChildBinding.h"
#include "ui/framework/ViewController.h"

namespace engine {
class Image;
}
class TextBase;

class ImageSplash : public ViewController {
public:
    engine::Image* ImgLogo = nullptr;
    TextBase* TextVsersion = nullptr;

    void BindChildren(engine::ChildBinding& bind);

protected:
    void Start() override;
};
