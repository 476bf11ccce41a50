/*
 * Shows the privacy text with two clickable links and one confirm button. OnOpen attaches the
 * actions first and fills in the texts afterwards. The links are reached by path through
 * PanelPopTool, which logs a missing child instead of dereferencing it, while the bound members
 * are used directly and must exist. Confirming stores the acceptance and closes the popup; opening
 * a link leaves it open.
 */
#include "ui/PanelPopPrivacy.h"

#include "core/GameConfig.h"
#include "core/SoundUtil.h"
#include "core/StatusUtil.h"
#include "engine/ui/Button.h"
#include "platform/links/LinkOpener.h"
#include "ui/BtnCommon.h"
#include "ui/PanelPopTool.h"
#include "ui/TextBase.h"
#include "ui/UIExtension.h"
#include "ui/framework/PanelBase.h"

void PanelPopPrivacy::BindChildren(engine::ChildBinding& bind) {
    bind("PanelBase/ImgBaseUI", PopBase);
    bind("PanelBase/ImgBaseUI/TextContent", TextContent);
    bind("PanelBase/ImgBaseUI/TextTerm", TextTerm);
    bind("PanelBase/ImgBaseUI/TextPrivacy", TextPrivacy);
    bind("PanelBase/ImgBaseUI/BtnSure", BtnSure);
}

void PanelPopPrivacy::OnOpen(const UIDataPtr& uiData) {
    TakeData<PanelPopPrivacyData>(uiData);
    BtnSure->Btn->onClick.RemoveAllListeners();
    BtnSure->Btn->onClick.AddListener([this] {
        // The acceptance is stored only here, so opening the links alone does not count as
        // consent.
        StatusUtil::PopPrivacy(true);
        CloseSelf();
    });
    // The link actions capture nothing, so they do not depend on the panel's state. OnClick
    // replaces earlier actions, which keeps a repeated OnOpen from opening the page twice.
    PanelPopTool::OnClick(GetObject(), "PanelBase/ImgBaseUI/TextTerm", [] {
        SoundUtil::PlaySound("click");
        platform::LinkOpener::Current()->Open(GameConfig::URL_Terms);
    });
    PanelPopTool::OnClick(GetObject(), "PanelBase/ImgBaseUI/TextPrivacy", [] {
        SoundUtil::PlaySound("click");
        platform::LinkOpener::Current()->Open(GameConfig::URL_Privacy);
    });
    UIExtension::LocalizationText(*TextContent, "privacy_content");
    UIExtension::LocalizationText(*BtnSure->TextTitle, "common_ok");
    PanelPopTool::SetText(GetObject(), "PanelBase/ImgBaseUI/TextTerm", "about_term");
    PanelPopTool::SetText(GetObject(), "PanelBase/ImgBaseUI/TextPrivacy", "about_privacy");
    // The title shares its key with the privacy link; only the title is upper-cased.
    PanelPopTool::SetTitle(PopBase, "about_privacy", true);
}

void PanelPopPrivacy::ClearUIComponents() {
    mUIData.reset();
    PopBase = nullptr;
    TextContent = nullptr;
    TextTerm = TextPrivacy = nullptr;
    BtnSure = nullptr;
}
