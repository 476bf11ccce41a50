/*
 * Builds the toast view on first need and keeps it behind a handle, so later calls get the same
 * view. A failed build is logged, returns null and stores nothing, so the next call tries again.
 */
#include "ui/ImgToast.h"

#include "core/BrynLog.h"
#include "engine/resources/ResLoader.h"
#include "engine/resources/ViewTemplate.h"
#include "ui/framework/Tarvik.h"

void ImgToast::RegisterTemplateComponents() {
    // The toast's TextContent is a TextBase, so that type is registered along with the toast.
    TextBase::RegisterTemplateComponents();
    if (!engine::ComponentRegistry::Find("ImgToast"))
        engine::ComponentRegistry::Register<ImgToast>("ImgToast");
}

ImgToast* ToastView::Get() {
    if (auto* view = _imgToast.Get()) return view;
    ImgToast::RegisterTemplateComponents();
    std::string error;
    // Not held by a loader: the view lives as long as the app.
    engine::Object* obj = engine::ViewTemplate::Instantiate("imgtoast", nullptr, nullptr, &error);
    auto* view = obj ? obj->GetComponent<ImgToast>() : nullptr;
    if (!view) {
        BrynLog::StaticLogError("Toast", "imgtoast: {0}",
                                error.empty() ? "no ImgToast on the template" : error);
        return nullptr;
    }
    Tarvik::AddOnRoot(view, static_cast<int>(UILevel::Toast));
    auto& rt = obj->Transform();
    rt.localScale = {1, 1, 1};
    rt.localRotationZ = 0;
    rt.localZ = 0;
    rt.Stretch();
    // The view is handed out hidden; whoever shows a toast activates it.
    obj->SetActive(false);
    _imgToast.Reset(view);
    return view;
}
