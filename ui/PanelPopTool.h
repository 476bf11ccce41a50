// ui/PanelPopTool.h: what the small popups share: their frame's close button and title, texts by key on
// children, upper-case titles and the delayed close that dies with the popup.
#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace engine {
class Button;
class Object;
}  // namespace engine
class PanelPopBase;
class UIPanel;

class PanelPopTool {
public:
    // The frame's close button, or null when the frame has none.
    static engine::Button* CloseButton(const PanelPopBase* frame);
    // Replaces every action of the frame's close button with `action`.
    static void OnClose(const PanelPopBase* frame, std::function<void()> action);
    static void ShowClose(const PanelPopBase* frame, bool show);
    // The frame's title: the text of `key`, upper-cased when asked.
    static void SetTitle(const PanelPopBase* frame, std::string_view key, bool upper);
    // The text of `key` on the Text of `root`'s child at `path`; a missing child is logged.
    static void SetText(engine::Object* root, std::string_view path, std::string_view key);
    // Replaces every action of `button` with `action`.
    static void Rebind(engine::Button* button, std::function<void()> action);
    // Replaces every action of the button at `path` below `root` with `action`; null when there is none.
    static engine::Button* OnClick(engine::Object* root, std::string_view path, std::function<void()> action);
    static std::string Upper(std::string text);
    // Closes `panel` after `seconds`, then runs `after`; dropped when the panel goes first.
    static void DelayClose(UIPanel& panel, double seconds, std::function<void()> after = nullptr);

    PanelPopTool() = delete;
};
