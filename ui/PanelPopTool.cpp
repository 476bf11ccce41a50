/*
 * Gives the popups null-tolerant access to their frame and children. Each helper walks from the
 * frame or root to an object and then to its component, and stops quietly or with a log entry when
 * a link is missing. Button actions pass through Rebind, which replaces instead of adding, so
 * panels can call these helpers on every open.
 */
#include "ui/PanelPopTool.h"

#include <cctype>

#include "core/BrynLog.h"
#include "core/LanguageService.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/framework/PanelBase.h"
#include "ui/framework/UIPanel.h"

engine::Button* PanelPopTool::CloseButton(const PanelPopBase* frame) {
    // A null frame, an empty reference and an object without a Button all end in null, which
    // Rebind accepts.
    auto* o = frame ? frame->BtnClose.Get() : nullptr;
    return o ? o->GetComponent<engine::Button>() : nullptr;
}

void PanelPopTool::Rebind(engine::Button* button, std::function<void()> action) {
    if (!button) return;
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener(std::move(action));
}

void PanelPopTool::OnClose(const PanelPopBase* frame, std::function<void()> action) {
    Rebind(CloseButton(frame), std::move(action));
}

void PanelPopTool::ShowClose(const PanelPopBase* frame, bool show) {
    // Only the visibility changes; the bound action stays, so showing the button again needs no
    // new binding.
    if (auto* o = frame ? frame->BtnClose.Get() : nullptr) o->SetActive(show);
}

void PanelPopTool::SetTitle(const PanelPopBase* frame, std::string_view key, bool upper) {
    auto* o = frame ? frame->TextTitle.Get() : nullptr;
    auto* text = o ? o->GetComponent<engine::Text>() : nullptr;
    // A frame may have no title, so this returns silently, whereas SetText logs a path it cannot
    // resolve.
    if (!text) return;
    std::string value = LanguageService::Instance().GetText(key);
    text->SetText(upper ? Upper(std::move(value)) : value);
}

void PanelPopTool::SetText(engine::Object* root, std::string_view path, std::string_view key) {
    auto* o = root ? root->Find(path) : nullptr;
    auto* text = o ? o->GetComponent<engine::Text>() : nullptr;
    if (!text) {
        BrynLog::StaticLogError("PanelPopTool", "no text at {0}", std::string(path));
        return;
    }
    text->SetText(LanguageService::Instance().GetText(key));
}

engine::Button* PanelPopTool::OnClick(engine::Object* root, std::string_view path,
                                      std::function<void()> action) {
    auto* o = root ? root->Find(path) : nullptr;
    auto* button = o ? o->GetComponent<engine::Button>() : nullptr;
    if (!button) {
        BrynLog::StaticLogError("PanelPopTool", "no button at {0}", std::string(path));
        return nullptr;
    }
    Rebind(button, std::move(action));
    return button;
}

std::string PanelPopTool::Upper(std::string text) {
    // Works byte by byte. The cast is needed because std::toupper is undefined for negative char
    // values. In the default C locale only a to z change, so an accented UTF-8 letter stays lower
    // case.
    for (auto& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

void PanelPopTool::DelayClose(UIPanel& panel, double seconds, std::function<void()> after) {
    // The panel is captured by reference, which holds only because the delay belongs to that same
    // panel. The callback is moved into the closure, so the caller's copy need not outlive this
    // call.
    panel.Delay(seconds, [&panel, after = std::move(after)] {
        panel.CloseSelf();
        if (after) after();
    });
}
