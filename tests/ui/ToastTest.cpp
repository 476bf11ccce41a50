// Toasts: the key toast's own 2 s fade, the message's hold and fade, and the two managers' separate views.
#include "LogLines.h"
#include "UiFixture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "ui/MessageManager.h"
#include "ui/ToastManager.h"
#include "ui/framework/Tarvik.h"

class ToastTest : public UiTest {
protected:
    // Reads the group's alpha, which fades apart from the object's active flag; a view can be
    // active and nearly transparent.
    static float Alpha(ImgToast* view) {
        return view->GetObject()->GetComponent<engine::CanvasGroup>()->GetAlpha();
    }
    static bool Shown(ImgToast* view) { return view->GetObject()->ActiveSelf(); }
};

TEST_F(ToastTest, ASecondToastReplacesTheFirstAndFadesForAFullTwoSeconds) {
    ToastManager::Instance().ShowToast("first", true);
    // The pointer is taken once and used after the second toast too, so both toasts must share one
    // view.
    ImgToast* view = ToastManager::Instance().View();
    ASSERT_TRUE(view);
    // The first toast would end at 2.0 s. The second starts at 0.5 s and ends at 2.5 s, so the
    // checks at 2.4 s and 2.6 s fall on either side of its end and the first is past the old one.
    Step(0.5);
    ToastManager::Instance().ShowToast("second", true);
    EXPECT_EQ(view->TextContent->GetText(), "second");
    EXPECT_FLOAT_EQ(Alpha(view), 1);
    Step(1.9);
    EXPECT_TRUE(Shown(view)) << "the first toast's fade would have ended here";
    Step(0.2);
    EXPECT_FALSE(Shown(view));
}

TEST_F(ToastTest, AToastByKeyShowsTheKeysTextAndAKeyWithoutTextShowsItself) {
    // Without the second argument the string is looked up as a key, and an unknown key is shown as
    // it stands.
    ToastManager::Instance().ShowToast("no_such_key_anywhere");
    EXPECT_EQ(ToastManager::Instance().View()->TextContent->GetText(), "no_such_key_anywhere");
}

TEST_F(ToastTest, HideToastHidesAtOnce) {
    ToastManager::Instance().ShowToast("x", true);
    ToastManager::Instance().HideToast();
    EXPECT_FLOAT_EQ(Alpha(ToastManager::Instance().View()), 0);
    // Longer than the whole 2 s fade, so a fade still running after the hide would have had time
    // to change the alpha.
    Step(2.5);
    EXPECT_FLOAT_EQ(Alpha(ToastManager::Instance().View()), 0);
}

TEST_F(ToastTest, BothManagersShowSeparateViewsOnTheToastLayer) {
    ToastManager::Instance().ShowToast("toast", true);
    MessageManager::ShowToast("message", 1);
    ImgToast* toast = ToastManager::Instance().View();
    ImgToast* message = MessageManager::Instance().View();
    ASSERT_TRUE(toast && message);
    EXPECT_NE(toast, message);
    EXPECT_EQ(toast->TextContent->GetText(), "toast");
    EXPECT_EQ(message->TextContent->GetText(), "message");
    // Both views hang directly under the root and share one sorting order.
    for (ImgToast* view : {toast, message}) {
        EXPECT_EQ(view->GetObject()->Parent(), Tarvik::Root()->GetObject());
        EXPECT_EQ(view->GetObject()->GetComponent<engine::Canvas>()->SortingOrder(), 5000);
    }
    EXPECT_TRUE(Shown(toast) && Shown(message));
}

TEST_F(ToastTest, AMessageIsHeldForItsDurationThenFadesAndZeroFadesAtOnce) {
    struct Case {
        float duration;
        // Seconds since the message was shown, 0.1 s either side of hold plus 2 s fade. A hold of
        // 2.5 ends at 4.5, hence 4.4 and 4.6.
        double stillShownAt, goneAt;
    } cases[] = {{0, 1.9, 2.1}, {1, 2.9, 3.1}, {2.5f, 4.4, 4.6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.duration);
        MessageManager::ShowToast("held", c.duration);
        ImgToast* view = MessageManager::Instance().View();
        Step(c.stillShownAt);
        EXPECT_TRUE(Shown(view));
        if (c.duration > 0.5f) {
            EXPECT_LT(Alpha(view), 1) << "fading after the hold";
        }
        // Time has already moved to stillShownAt, so only the difference is added.
        Step(c.goneAt - c.stillShownAt);
        EXPECT_FALSE(Shown(view));
    }
}

TEST_F(ToastTest, ANewMessageCancelsTheOldFadeAndItsHold) {
    LogLines log;
    MessageManager::ShowToast("old", 0);
    ImgToast* view = MessageManager::Instance().View();
    // Leaves 0.1 s of the old fade. The 0.9 s step further down runs past that point but stays
    // within the new 1 s hold, so a surviving old fade would lower the alpha or hide the view.
    Step(1.9);
    EXPECT_LT(Alpha(view), 1);
    MessageManager::ShowToast("new", 1);
    EXPECT_FLOAT_EQ(Alpha(view), 1);
    Step(0.9);
    EXPECT_TRUE(Shown(view));
    EXPECT_FLOAT_EQ(Alpha(view), 1) << "still inside the new hold";
    EXPECT_EQ(view->TextContent->GetText(), "new");
    // The duration is logged without decimals when it is whole.
    EXPECT_TRUE(log.Has("[Toast] new (1s)"));
}
