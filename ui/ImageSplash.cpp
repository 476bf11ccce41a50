/*
 * Binds the splash's logo and label and fills the label at start; version 1.2.0 with build code 45
 * shows as v1.2.0(45).
 */
#include "ui/ImageSplash.h"

#include "core/PlatformUtil.h"
#include "engine/core/Format.h"
#include "engine/ui/Image.h"
#include "online/NetInfoService.h"
#include "ui/TextBase.h"

void ImageSplash::BindChildren(engine::ChildBinding& bind) {
    bind("ImgLogo", ImgLogo);
    bind("TextVsersion", TextVsersion);
}

void ImageSplash::Start() {
    if (TextVsersion)
        TextVsersion->SetText(
            engine::Format("v{0}({1})", NetInfoService::AppVersion(), PlatformUtil::GetBuildCode()));
}
