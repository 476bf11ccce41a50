// The platform bridge: device class, calls into the helper by name, sounds and vibration behind the player's
// switches, the messages the helper sends back, and the desktop helper.
#include <gmock/gmock.h>

#include <thread>

#include "GameFixture.h"
#include "core/AndroidNativeInterface.h"
#include "core/MobileService.h"
#include "core/SoundConfig.h"
#include "core/SoundUtil.h"
#include "engine/audio/AudioService.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/gfx/Texture.h"
#include "engine/ui/Screen.h"
#include "platform/android/DesktopVantorHelper.h"

using platform::JavaValue;

namespace {
// Checks both directions of the bridge between game code and the Java side. Outgoing calls from
// PlatformUtil, SoundUtil and BrynManager land in scripted Java objects, which record name and
// arguments and return prepared answers. Incoming messages are addressed by object and method name
// through World::SendMessage and are delivered in a later frame, hence the Frames(1) before their
// effects are checked. Events, switches and cached values are static, so tests reset or
// unsubscribe what they touched. DesktopVantorHelper is called directly, with its files in the
// test folder.
std::int32_t IntArg(const platform::ScriptedJavaObject::CallRecord& c, std::size_t i) {
    // Both at and get throw, so a missing argument or one of another type fails the test instead
    // of being converted.
    return std::get<std::int32_t>(c.args.at(i));
}
}  // namespace

class PlatformBridgeTest : public GameTest {};

TEST_F(PlatformBridgeTest, DeviceClassFromScreenAndDpi) {
    // At 100 dpi a 1080x2400 screen measures about 26 inches across the diagonal and is still a
    // LongPhone, so the long shape outweighs the size. The 1536x2048 screen at 264 dpi is about
    // 9.7 inches with a 4:3 shape, which makes a Pad.
    struct Case {
        int w, h;
        float dpi;
        GEnum::DeviceType want;
    } cases[] = {
        {1080, 2400, 480, GEnum::DeviceType::LongPhone},
        {1080, 2400, 100, GEnum::DeviceType::LongPhone},
        {1536, 2048, 264, GEnum::DeviceType::Pad},
        {1080, 1920, 480, GEnum::DeviceType::Phone},
    };
    for (const auto& c : cases) {
        engine::Screen::SetSize(c.w, c.h);
        platform::JavaRuntime::SetScreenDpi(c.dpi);
        // The class is cached after the first query, so without the reset later rows would get the
        // first row's answer.
        PlatformUtil::ResetDeviceType();
        EXPECT_EQ(PlatformUtil::DeviceType(), c.want) << c.w << "x" << c.h << " at " << c.dpi;
    }
    // Kept once computed.
    engine::Screen::SetSize(1080, 2400);
    EXPECT_EQ(PlatformUtil::DeviceType(), GEnum::DeviceType::Phone);
    // The screen size is shared by the process, so the odd one does not stay behind.
    engine::Screen::SetSize(1080, 1920);
}

TEST_F(PlatformBridgeTest, CallsReachTheHelperByNameWithTheirArguments) {
    // Answers are looked up by method name and have to be set before the call that uses them.
    helper->Answer("GetUUID", std::string("device-1"));
    helper->Answer("HaveReadPermission", true);
    EXPECT_EQ(PlatformUtil::GetUUIDInKeychain(), "device-1");
    EXPECT_TRUE(PlatformUtil::HavePhotoReadPermission());
    EXPECT_FALSE(PlatformUtil::HavePhotoWritePermission());  // no answer scripted: false
    PlatformUtil::RefreshScreenShot("file:///p.png", "/ignored", {1, 2});
    PlatformUtil::Vibrate(50);

    auto scans = helper->CallsOf("ScanFile");
    ASSERT_EQ(scans.size(), 1u);
    EXPECT_EQ(std::get<std::string>(scans[0].args.at(0)), "file:///p.png");
    auto vib = helper->CallsOf("Vibrate");
    ASSERT_EQ(vib.size(), 1u);
    EXPECT_EQ(IntArg(vib[0], 0), 50);
}

TEST_F(PlatformBridgeTest, WithoutTheHelperCallsDoNothingAndQueriesAnswerNone) {
    // The fixture still holds its helper after the runtime has let go of it, so the empty call
    // list below shows that nothing reached it.
    platform::JavaRuntime::Reset();
    SingletonRegistry::ResetAll();
    EXPECT_EQ(PlatformUtil::GetUUIDInKeychain(), "");
    EXPECT_FALSE(PlatformUtil::HaveNotificatoinLimits());
    PlatformUtil::RateUs();
    EXPECT_TRUE(helper->Calls().empty());
}

TEST_F(PlatformBridgeTest, SaveImageHandsPngBytesToTheHelper) {
    // Two by two pixels of four channels need 16 bytes.
    engine::Texture texture(engine::Bitmap::FromRgba(2, 2, std::vector<std::uint8_t>(16, 200)));
    PlatformUtil::SaveImage("2026_01_02_03_04_05_0000", texture);
    auto saves = helper->CallsOf("SaveImage");
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(std::get<std::string>(saves[0].args.at(0)), "2026_01_02_03_04_05_0000");
    const auto& bytes = std::get<std::vector<std::uint8_t>>(saves[0].args.at(1));
    // A PNG begins with an 8-byte signature whose second to fourth bytes spell "PNG"; the size is
    // asserted first because the bytes are then read by index.
    ASSERT_GE(bytes.size(), 8u);
    EXPECT_EQ(bytes[1], 'P');
    EXPECT_EQ(bytes[2], 'N');
}

TEST_F(PlatformBridgeTest, PhotoPermissionAnswerSavesTheWaitingPictureOrToastsAndUnsubscribes) {
    // The object name is the address used by SendMessage, so it must match exactly.
    World().CreateObject("VantorNativeInterface")->AddComponent<VantorNativeInterface>();
    // The picture waits in static fields while the permission question is open; the answer message
    // itself carries no picture.
    PlatformUtil::_fileNameTemp = "shot";
    PlatformUtil::_textureTemp =
        std::make_shared<engine::Texture>(engine::Bitmap::FromRgba(1, 1, std::vector<std::uint8_t>(4, 9)));

    VantorNativeInterface::OnAskPhotoCallbackCallBack.Add(&PlatformUtil::PhotoAskCallBack);
    World().SendMessage("VantorNativeInterface", "OnAskPhotoCallback", "false");
    Frames(1);
    EXPECT_TRUE(helper->CallsOf("SaveImage").empty());
    EXPECT_TRUE(logs.Any("toast_no_permission"));
    EXPECT_FALSE(VantorNativeInterface::OnAskPhotoCallbackCallBack.HasSubscribers());

    // The handler took itself off the event after the first answer, so it must be added again. The
    // picture is not set again: a denial leaves it waiting.
    VantorNativeInterface::OnAskPhotoCallbackCallBack.Add(&PlatformUtil::PhotoAskCallBack);
    World().SendMessage("VantorNativeInterface", "OnAskPhotoCallback", "true");
    Frames(1);
    EXPECT_EQ(helper->CallsOf("SaveImage").size(), 1u);
    EXPECT_FALSE(VantorNativeInterface::OnAskPhotoCallbackCallBack.HasSubscribers());
    // The static pointer would otherwise keep the texture alive past this test.
    PlatformUtil::_textureTemp.reset();
}

TEST_F(PlatformBridgeTest, SoundsAndVibrationFollowThePlayersSwitches) {
    auto backend = std::make_shared<engine::RecordingAudioBackend>();
    engine::AudioService::Instance().SetBackend(backend);

    SoundUtil::PlaySound(SoundConfig::Eff_Click);
    ASSERT_EQ(backend->calls.size(), 1u);
    EXPECT_THAT(backend->calls[0].path, ::testing::EndsWith("click.wav"));
    StatusUtil::SoundOn(false);
    // The same call as before, now with the switch off: the count has to stay at one.
    SoundUtil::PlaySound(SoundConfig::Eff_Click);
    EXPECT_EQ(backend->calls.size(), 1u);

    SoundUtil::Vibrate(300);
    ASSERT_EQ(helper->CallsOf("Vibrate").size(), 1u);
    // A request for 300 reaches the helper as 50, so the figure passed in is not simply handed on.
    EXPECT_EQ(IntArg(helper->CallsOf("Vibrate")[0], 0), 50);
    StatusUtil::VibrateOn(false);
    SoundUtil::Vibrate(50);
    EXPECT_EQ(helper->CallsOf("Vibrate").size(), 1u);

    StatusUtil::MusicOn(false);
    // Changing the switch is followed by this call, which brings the music volume in line with it.
    SoundUtil::RefreshMusicStatus();
    EXPECT_EQ(engine::AudioService::Instance().MusicVolume(), 0);
    // The audio service is a singleton and would otherwise hold on to this test's backend.
    engine::AudioService::Instance().SetBackend(nullptr);
}

TEST_F(PlatformBridgeTest, EveryNamedSoundHasItsFile) {
    // An empty path means that no file was found for the name, and the name is printed to show
    // which one.
    for (const char* name :
         {SoundConfig::Eff_Btn_Negative, SoundConfig::Eff_piece_correct, SoundConfig::Eff_piece_wrong,
          SoundConfig::EFF_Get_Coin,     SoundConfig::EFF_Hint,          SoundConfig::EFF_Complete_Jigsaw,
          SoundConfig::Eff_Award_Show,   SoundConfig::Eff_Finish_Level,  SoundConfig::Eff_Click,
          SoundConfig::Eff_Star_Collect, SoundConfig::Eff_Star_Show,     SoundConfig::Eff_Star_Total,
          SoundConfig::Eff_Pick,         SoundConfig::Eff_Power_Up,      SoundConfig::Eff_Box_Bubble,
          SoundConfig::Eff_Box_Show,     SoundConfig::Eff_Box_Get,       SoundConfig::Eff_Side_Start,
          SoundConfig::Eff_Hidden_Seen,  SoundConfig::Eff_Rotated_Round, SoundConfig::Eff_Side_Lose,
          SoundConfig::Eff_Heart_Break})
        EXPECT_FALSE(engine::AudioService::EffectPath(name).empty()) << name;
}

TEST_F(PlatformBridgeTest, InstallReferrerTexts) {
    // The text is an event name, then "&", then pairs parted by "|" with a comma between key and
    // value. In "ads&a,1|lonely|b,2" the piece without a comma is passed over and a and b are
    // still sent, but the repeated key in "ads&a,1|a,2" drops the whole event. A bare "organic" is
    // sent without parameters.
    struct Case {
        const char* text;
        std::vector<std::string> events;  // expected analytics lines
    } cases[] = {
        {"organic", {"organic {}"}},
        {"organic&", {}},
        {"ads&a,1|b,2", {"ads {\"a\":\"1\",\"b\":\"2\"}"}},
        {"ads&a,1|lonely|b,2", {"ads {\"a\":\"1\",\"b\":\"2\"}"}},
        {"ads&a,1|a,2", {}},
    };
    auto* receiver = World().CreateObject("VantorNativeInterface")->AddComponent<VantorNativeInterface>();
    for (const auto& c : cases) {
        analytics->Clear();
        // With an argument the call stores the flag, without one it reads it. Clearing it per row
        // shows that even a text that sends no event marks the referrer as handled.
        StatusUtil::GetInstallReferrerInfo(false);
        receiver->InstallReferrrerCallBack(c.text);
        EXPECT_EQ(AllEvents(), c.events) << c.text;
        EXPECT_TRUE(StatusUtil::GetInstallReferrerInfo()) << c.text;
    }
}

TEST_F(PlatformBridgeTest, MessagesFromAnotherThreadReachTheReceiverOnTheMainThread) {
    World().CreateObject("VantorNativeInterface")->AddComponent<VantorNativeInterface>();
    std::thread([] {
        // The thread is joined before anything is checked, so the message is surely queued; the
        // token stays empty until a frame runs on the main thread.
        engine::World::Current().SendMessage("VantorNativeInterface", "SetDeviceToken", "tok-7");
    }).join();
    EXPECT_EQ(MobileService::Instance().DeviceToken(), "");
    Frames(1);
    EXPECT_EQ(MobileService::Instance().DeviceToken(), "tok-7");
}

class BrynManagerTest : public GameTest {
protected:
    BrynManager* Place(const char* name = "BrynManager") {
        return World().CreateObject(name)->AddComponent<BrynManager>();
    }
};

TEST_F(BrynManagerTest, PhotoPermissionIsSuccessOnlyForLowerCaseTrue) {
    auto* bryn = Place();
    std::vector<bool> answers;
    BrynManager::OnPhotoRequestEnd.Add([&](bool ok) { answers.push_back(ok); });
    // The comparison is exact: "True" and "TRUE" count as refusals, just like an empty text.
    for (const char* text : {"true", "True", "TRUE", "false", ""}) bryn->PhotoRequestEnd(text);
    EXPECT_EQ(answers, (std::vector<bool>{true, false, false, false, false}));
}

TEST_F(BrynManagerTest, SubscribersGetTheSameDataInSubscriptionOrder) {
    Place();
    std::vector<std::string> seen;
    BrynManager::OnSelectImage.Add([&](const std::string& d) { seen.push_back("first " + d); });
    BrynManager::OnSelectImage.Add([&](const std::string& d) { seen.push_back("second " + d); });
    World().SendMessage("BrynManager", "SelectImage", "img");
    Frames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"first img", "second img"}));
}

TEST_F(BrynManagerTest, ASecondManagerRemovesItselfAndTheFirstStaysBound) {
    auto appOpen = std::make_shared<platform::ScriptedJavaObject>();
    appOpen->Answer("isAdAvailable", true);
    // Stands in for the Java static field through which the manager reaches the app-open ads; it
    // is set before the first manager is placed.
    platform::JavaRuntime::SetStaticField("com.mopub.mobileads.MyApplication", "appOpenManager", appOpen);
    auto* first = Place();
    Place();
    // Gives the second manager a frame to remove itself before the binding is checked.
    Frames(1);
    EXPECT_EQ(BrynManager::Instance(), first);
    EXPECT_TRUE(first->openAdIsReady());
    first->openAdShow();
    EXPECT_TRUE(first->IsOpenAdsShowing);
    EXPECT_EQ(appOpen->CallsOf("showAdIfAvailable").size(), 1u);
    // The dismiss message goes by object name and has to clear the flag on the first manager.
    World().SendMessage("BrynManager", "EmitGoogleOpenAdsDismissEvent", "x");
    Frames(1);
    EXPECT_FALSE(first->IsOpenAdsShowing);
}

TEST_F(BrynManagerTest, WithoutTheAppOpenManagerNothingIsReady) {
    auto* bryn = Place();
    // No appOpenManager field was set, so these calls must cope with its absence.
    bryn->openAdRequest();
    EXPECT_FALSE(bryn->openAdIsReady());
    bryn->openAdShow();
    EXPECT_TRUE(bryn->IsOpenAdsShowing);
}

class DesktopHelperTest : public GameTest {
protected:
    // Builds a new helper on the same folder each time, which is how a restart is played. One
    // argument sets both the read and the write permission.
    platform::DesktopVantorHelper Make(bool granted = true) {
        platform::DesktopHelperSettings s;
        s.dataFolder = folder.Path();
        s.picturesFolder = folder / "Pictures";
        s.writePermission = granted;
        s.readPermission = granted;
        return platform::DesktopVantorHelper(s);
    }
};

TEST_F(DesktopHelperTest, DeviceIdIsKeptInTheDataFolder) {
    auto first = Make();
    std::string id = platform::JavaString(first.Call("GetUUID", {}));
    // The usual text form of a UUID: 32 hex digits and 4 hyphens.
    EXPECT_EQ(id.size(), 36u);
    auto again = Make();
    EXPECT_EQ(platform::JavaString(again.Call("GetUUID", {})), id);
}

TEST_F(DesktopHelperTest, SavedPicturesGoToThePicturesFolderAndNamesCannotLeaveIt) {
    auto h = Make();
    World().CreateObject("VantorNativeInterface");
    h.Call("SaveImage", {std::string("2026_pic"), std::vector<std::uint8_t>{1, 2, 3}});
    EXPECT_TRUE(std::filesystem::exists(folder / "Pictures/2026_pic.png"));
    for (const char* bad : {"../escape", "a/b", "..", ""}) {
        h.Call("SaveImage", {std::string(bad), std::vector<std::uint8_t>{1}});
        // "../escape" taken from inside Pictures would land exactly here, one level up.
        EXPECT_FALSE(std::filesystem::exists(folder / "escape.png")) << bad;
    }
    // Counts the entries directly in Pictures. A folder "a" made for "a/b" would count as well, so
    // a result of 1 means that none of the bad names left anything there.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder / "Pictures"), {}), 1);
}

TEST_F(DesktopHelperTest, PermissionsFollowTheSettingAndAnswerAsMessages) {
    for (bool granted : {true, false}) {
        auto h = Make(granted);
        std::vector<std::string> answers;
        World().CreateObject("VantorNativeInterface")->AddComponent<VantorNativeInterface>();
        // The lambda refers to answers, which ends with this round, so the id is kept to remove
        // the subscription in time.
        auto id = VantorNativeInterface::OnAskPhotoCallbackCallBack.Add(
            [&](const std::string& r) { answers.push_back(r); });
        EXPECT_EQ(platform::JavaBool(h.Call("HaveWritePermission", {})), granted);
        h.Call("RequestWritePermission", {});
        Frames(1);
        EXPECT_EQ(answers, std::vector<std::string>{granted ? "true" : "false"});
        VantorNativeInterface::OnAskPhotoCallbackCallBack.Remove(id);
        // Drops the receiver object, so the next round has only one under that name.
        engine::World::Reset();
    }
}

TEST_F(DesktopHelperTest, CountryFromTheLocaleName) {
    struct Case {
        // The country is the part after the underscore, up to a "." or "@": "de_AT.UTF-8" gives
        // "AT" and "sr_RS@latin" gives "RS". A name without an underscore, such as "C", gives an
        // empty text.
        const char* locale;
        const char* country;
    } cases[] = {{"de_AT.UTF-8", "AT"}, {"en_US", "US"}, {"sr_RS@latin", "RS"}, {"C", ""}, {"", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(platform::DesktopVantorHelper::CountryOfLocale(c.locale), c.country) << c.locale;
}
