// The panel frame: the banner placeholder's height by device class and the hidden design overlay.
#include "WorldTest.h"
#include "core/PlatformUtil.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Screen.h"
#include "platform/android/JavaObject.h"
#include "ui/framework/PanelBase.h"

// Builds a bare panel frame for three screens in turn and checks what PanelBase does to its
// children once active: the design overlay is switched off and the banner placeholder gets a
// height that depends on the device.
class PanelBaseTest : public WorldTest {
protected:
    // Screen size, Java runtime and device type are static state shared by the whole process, so
    // they are put back even when an assertion ends the test early.
    ~PanelBaseTest() override {
        engine::Screen::SetSize(1080, 1920);
        platform::JavaRuntime::Reset();
        PlatformUtil::ResetDeviceType();
    }
};

TEST_F(PanelBaseTest, TheBannerBandIsTallerOnTabletsAndTheDesignIsHidden) {
    struct Case {
        int w, h;
        float dpi;
        float band;
    } cases[] = {{1536, 2048, 264, 300}, {1080, 1920, 480, 200}, {1080, 2400, 480, 200}};
    for (const auto& c : cases) {
        engine::Screen::SetSize(c.w, c.h);
        platform::JavaRuntime::SetScreenDpi(c.dpi);
        // Must follow the new size and density, so the device type is worked out from them and not
        // kept from the previous case.
        PlatformUtil::ResetDeviceType();
        auto* root = World().CreateObject("PanelBase");
        // Kept inactive while it is assembled, so PanelBase finds both children in place when the
        // root is activated.
        root->SetActive(false);
        auto* banner = World().CreateObject("ImgBaseBannerLayout", root);
        banner->AddComponent<engine::Image>();
        banner->Transform().sizeDelta = {0, 0};
        auto* design = World().CreateObject("ImgBaseDesign", root);
        design->AddComponent<engine::Image>();
        root->AddComponent<PanelBase>();
        root->SetActive(true);
        Frames(1);
        EXPECT_FALSE(design->ActiveSelf());
        // The test never adds a LayoutElement, so finding one shows that it came with the
        // activation.
        auto* element = banner->GetComponent<engine::LayoutElement>();
        ASSERT_TRUE(element);
        EXPECT_EQ(element->minHeight, c.band) << c.w << "x" << c.h;
        EXPECT_EQ(banner->Transform().sizeDelta.y, c.band);
        World().DestroyImmediate(root);
    }
}
