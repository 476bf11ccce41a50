// ui/ImgToast.h: the view of a toast: a dark band with one line of text, over everything on the Toast layer.
#pragma once
#include "engine/resources/ChildBinding.h"
#include "engine/ui/Image.h"
#include "ui/TextBase.h"
#include "ui/framework/ViewController.h"

class ImgToast : public ViewController {
public:
    engine::Image* ImgToastBg = nullptr;
    TextBase* TextContent = nullptr;

    void BindChildren(engine::ChildBinding& bind) {
        bind("ImgToastBg", ImgToastBg);
        bind("ImgToastBg/TextContent", TextContent);
    }
    static void RegisterTemplateComponents();
};

// The toast view a manager owns: made from "imgtoast" on first use, placed on the Toast layer stretched over
// the root, and kept for the app's life.
class ToastView {
public:
    ImgToast* Get();

private:
    engine::Handle<ImgToast> _imgToast;
};
