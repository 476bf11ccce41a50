// The banner and the start screen: while the start panel is open every call to show the banner hides it,
// the banner's own load result included; once it is closed the banner shows again when next asked.
#include "AdsFixture.h"
#include "ads/AdManager.h"
#include "core/TestManager.h"
#include "startup/PanelPreload.h"
#include "ui/framework/Tarvik.h"

class BannerRuleTest : public AdsTest {
protected:
    BannerRuleTest() {
        auto* test = World().CreateObject("TestManager")->AddComponent<TestManager>();
        test->ShowAd = true;
        test->AutoSkipAd = false;
    }
    AdManager& manager = AdManager::Instance();
};

TEST_F(BannerRuleTest, TheBannerStaysHiddenWhileTheStartPanelIsOpen) {
    ASSERT_TRUE(Tarvik::OpenPanel<PanelPreload>(UILevel::Panel));
    manager.InitSDK();
    manager.OnFirebaseFetchSuccess();
    ads.Send({{"type", "OnSdkInitializedCallback"}});
    ads.Send("OnBannerLoadedCallback", AdPluginDouble::MaxBanner);
    Frames(1);
    manager.ShowBanner();
    EXPECT_EQ(ads.Count("showBanner"), 0u);
    EXPECT_EQ(ads.Count("hideBanner"), 2u) << "the load result and the call";

    Tarvik::ClosePanel<PanelPreload>();
    Step(0.5);
    EXPECT_EQ(ads.Count("showBanner"), 0u) << "closing the panel shows nothing by itself";
    manager.ShowBanner();
    EXPECT_EQ(ads.Count("showBanner"), 1u);
    EXPECT_EQ(LastArgs("showBanner").front(), S(AdPluginDouble::MaxBanner));
}
