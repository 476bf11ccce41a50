/*
 * Connects the settings rows to stored preferences and to other popups. On opening, the two
 * switches are loaded from StatusUtil and their later changes are written straight back, so there
 * is no separate save step. The remaining rows share one helper that opens a panel type on an
 * arrow press, leaving this panel open underneath. Labels come from a small table, and the
 * analytics row is shown or hidden by the state of TestManager.
 */
#include "ui/PanelPopSetting.h"

#include "ads/GdprManager.h"
#include "ads/PanelPopPersonalize.h"
#include "core/StatusUtil.h"
#include "core/TestManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "online/PanelPopFeedback.h"
#include "ui/PanelPopAbout.h"
#include "ui/PanelPopAnalytic.h"
#include "ui/PanelPopNotification.h"
#include "ui/PanelPopRate.h"
#include "ui/PanelPopTool.h"
#include "ui/SwitchBase.h"
#include "ui/TextBase.h"
#include "ui/ToastManager.h"
#include "ui/UIExtension.h"
#include "ui/framework/PanelBase.h"
#include "ui/framework/Tarvik.h"

namespace {
// T names the panel to open and cannot be deduced from the argument, so each call must spell it
// out. A cell without an arrow is left alone, and clearing the listeners first keeps a reopened
// panel from opening T twice per press.
template <class T>
void OpenOnArrow(CellSetting* cell) {
    if (!cell->BtnArrow) return;
    cell->BtnArrow->onClick.RemoveAllListeners();
    cell->BtnArrow->onClick.AddListener([] { Tarvik::OpenPanel<T>(UILevel::PopUI); });
}
}  // namespace

void PanelPopSetting::BindChildren(engine::ChildBinding& bind) {
    // A plain C string, hence the std::string wrapper in the lines below: two character pointers
    // cannot be joined with +.
    const char* base = "PanelBase/ImgBaseUI/";
    bind("PanelBase/ImgBaseUI", PopBase);
    bind(std::string(base) + "Rows/CellSound", CellSound);
    bind(std::string(base) + "Rows/CellMusic", CellMusic);
    bind(std::string(base) + "Rows/CellFeedback", CellFeedback);
    bind(std::string(base) + "Rows/CellAbout", CellAbout);
    bind(std::string(base) + "Rows/CellRate", CellRate);
    bind(std::string(base) + "Rows/CellPrivacy", CellPrivacy);
    bind(std::string(base) + "Rows/CellAnalytic", CellAnalytic);
    bind(std::string(base) + "Rows/CellNotification", CellNotification);
}

void PanelPopSetting::OnOpen(const UIDataPtr& uiData) {
    TakeData<PanelPopSettingData>(uiData);
    // The switches take the stored state on every open, so a change made elsewhere shows up the
    // next time.
    CellSound->SwitchBase->InitData(StatusUtil::SoundOn());
    CellMusic->SwitchBase->InitData(StatusUtil::MusicOn());

    PanelPopTool::OnClose(PopBase, [this] { CloseSelf(); });
    // The handlers capture nothing from the panel; they only forward the new value to StatusUtil.
    CellSound->SwitchBase->OnSwitchValueChange = [](bool on) { StatusUtil::SoundOn(on); };
    CellMusic->SwitchBase->OnSwitchValueChange = [](bool on) { StatusUtil::MusicOn(on); };
    OpenOnArrow<PanelPopFeedback>(CellFeedback);
    OpenOnArrow<PanelPopAbout>(CellAbout);
    OpenOnArrow<PanelPopRate>(CellRate);
    OpenOnArrow<PanelPopPersonalize>(CellPrivacy);
    OpenOnArrow<PanelPopAnalytic>(CellAnalytic);
    OpenOnArrow<PanelPopNotification>(CellNotification);

    PanelPopTool::SetTitle(PopBase, "setting_title", false);
    // Pairs each cell with its label key, so a new labelled row needs one more entry here.
    // CellAnalytic is absent and keeps the text it already has.
    struct Row {
        CellSetting* cell;
        const char* key;
    } rows[] = {{CellSound, "common_sound"},
                {CellMusic, "common_music"},
                {CellFeedback, "feedback_title"},
                {CellAbout, "about_title"},
                {CellRate, "rate_us_title"},
                {CellPrivacy, "privacy_settings"},
                {CellNotification, "notification_title"}};
    // Only the label is optional. The cell itself is dereferenced without a test, so every cell in
    // the table must have been bound.
    for (const auto& row : rows)
        if (row.cell->TextContent) UIExtension::LocalizationText(*row.cell->TextContent, row.key);
    auto* test = TestManager::Instance();
    // Without a TestManager the test stops before reading Product and the row is hidden. The state
    // is set on each open, in both directions.
    CellAnalytic->GetObject()->SetActive(test && test->Product);

    // Outside the consent region the text is empty, and an empty toast would only cover a row.
    if (const auto& consent = GdprManager::Instance().gdprStr; !consent.empty())
        ToastManager::Instance().ShowToast(consent, true);
}

void PanelPopSetting::ClearUIComponents() {
    mUIData.reset();
    PopBase = nullptr;
    CellSound = CellMusic = CellFeedback = CellAbout = CellRate = CellPrivacy = CellAnalytic =
        CellNotification = nullptr;
}
