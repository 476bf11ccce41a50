// A UI world whose view templates come from a scratch data root: the shipped UI root and layer templates
// plus the small panel templates of these tests. Test panels record their hook calls in order.
#pragma once
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "ui/framework/Tarvik.h"
#include "ui/framework/UIEvents.h"

// Every hook call of every test panel, as "Class:Hook".
inline std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

class TestPanel : public UIPanel {
public:
    std::shared_ptr<UIPanelData> Data;
    std::function<void()> OnCloseHook;
    std::function<void()> OnOpenHook;

protected:
    void Record(const char* hook) { Calls().push_back(TypeName() + ":" + hook); }
    void OnInit(const UIDataPtr&) override { Record("OnInit"); }
    void OnOpen(const UIDataPtr& uiData) override {
        Data = TakeData<UIPanelData>(uiData);
        Record("OnOpen");
        if (OnOpenHook) OnOpenHook();
    }
    void OnLanguageChange(const GEvent_Language_Change*) override { Record("OnLanguageChange"); }
    void OnClose() override {
        Record("OnClose");
        if (OnCloseHook) OnCloseHook();
    }
    void ShowAnimationStart() override { Record("ShowAnimationStart"); }
    void ShowAnimationComplete() override {
        UIPanel::ShowAnimationComplete();
        Record("ShowAnimationComplete");
    }
    void HideAnimationStart() override { Record("HideAnimationStart"); }
    void HideAnimationComplete() override {
        UIPanel::HideAnimationComplete();
        Record("HideAnimationComplete");
    }
};

// Plain panels without a canvas of their own.
class PanelTestA : public TestPanel {};
class PanelTestB : public TestPanel {};
// A popup with the frame the show and hide animations scale and fade.
class PanelTestAnim : public TestPanel {};
// A panel whose template brings its own canvas (order 5) and a child canvas sorted 3 above the panel.
class PanelTestCanvas : public TestPanel {};
// A panel with a child canvas 5 above it and particles 1 above it.
class PanelTestSorted : public TestPanel {
protected:
    void OnInit(const UIDataPtr& uiData) override {
        GetObject()->Find("Fx")->AddComponent<engine::ParticleSystem>();
        TestPanel::OnInit(uiData);
    }
};

class PanelTest : public UiTest {
protected:
    PanelTest() {
        namespace fs = std::filesystem;
        _root = fs::temp_directory_path() / ("quilbex_panels_" + std::to_string(::getpid()));
        fs::create_directories(_root / "views");
        for (const char* shipped : {"UIRoot", "UILevelLayer"})
            fs::copy_file(std::string(QUILBEX_SOURCE_DIR) + "/data/views/" + shipped + ".json",
                          _root / "views" / (std::string(shipped) + ".json"),
                          fs::copy_options::overwrite_existing);
        Write("PanelTestA", R"({"name": "PanelTestA", "components": [{"type": "PanelTestA"}]})");
        Write("PanelTestB", R"({"name": "PanelTestB", "components": [{"type": "PanelTestB"}]})");
        Write("PanelTestAnim",
              R"({"name": "PanelTestAnim", "components": [{"type": "PanelTestAnim", "UseAnimation": true}],
            "children": [{"name": "PanelBase", "children": [{"name": "ImgBaseUI"}]}]})");
        Write("PanelTestCanvas", R"({"name": "PanelTestCanvas",
            "components": [{"type": "Canvas", "sortingOrder": 5, "overrideSorting": true},
                           {"type": "PanelTestCanvas", "SortingOrderObjectSettingDataArray":
                               [{"Object": "Top", "RendererType": 1, "SortingOrder": 3}]}],
            "children": [{"name": "Top", "components": [{"type": "Canvas"}]}]})");
        Write("PanelTestSorted", R"({"name": "PanelTestSorted",
            "components": [{"type": "PanelTestSorted", "SortingOrderObjectSettingDataArray":
                               [{"Object": "Top", "RendererType": 1, "SortingOrder": 5},
                                {"Object": "Fx", "RendererType": 0, "SortingOrder": 1}]}],
            "children": [{"name": "Top", "components": [{"type": "Canvas"}]}, {"name": "Fx"}]})");
        setenv("QUILBEX_DATA_ROOT", _root.c_str(), 1);
        Calls().clear();
    }
    ~PanelTest() override {
        unsetenv("QUILBEX_DATA_ROOT");
        std::error_code ec;
        std::filesystem::remove_all(_root, ec);
    }

    static int OrderOf(engine::Object* o) { return o->GetComponent<engine::Canvas>()->SortingOrder(); }
    static int OrderOf(UIPanel* p) { return OrderOf(p->GetObject()); }
    // The calls recorded since the last Take.
    static std::vector<std::string> Take() { return std::exchange(Calls(), {}); }

private:
    void Write(const std::string& name, const std::string& json) {
        std::ofstream(_root / "views" / (name + ".json")) << json;
    }
    std::filesystem::path _root;
};
