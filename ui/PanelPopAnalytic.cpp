/*
 * Shows the analytics events in three lists, with the percentage of them logged. OnOpen empties
 * the lists, then walks the service's table once, counting the entries and having AddRow create a
 * text row for each list an entry belongs to.
 */
#include "ui/PanelPopAnalytic.h"

#include <fmt/format.h>

#include "ads/AnalyticService.h"
#include "core/BrynLog.h"
#include "engine/core/World.h"
#include "engine/resources/ViewTemplate.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "ui/PanelPopTool.h"
#include "ui/TextBase.h"
#include "ui/framework/PanelBase.h"

void PanelPopAnalytic::BindChildren(engine::ChildBinding& bind) {
    bind("PanelBase/ImgBaseUI", PopBase);
    bind("PanelBase/ImgBaseUI/ScrollNecessary", ScrollNecessary);
    bind("PanelBase/ImgBaseUI/ScrollUnLog", ScrollUnLog);
    bind("PanelBase/ImgBaseUI/ScrollLogged", ScrollLogged);
    bind("PanelBase/ImgBaseUI/TextProgress", TextProgress);
    bind("PanelBase/ImgBaseUI/BtnClear", BtnClear);
}

void PanelPopAnalytic::OnOpen(const UIDataPtr& uiData) {
    TakeData<PanelPopAnalyticData>(uiData);
    PanelPopTool::OnClose(PopBase, [this] { CloseSelf(); });
    BtnClear->onClick.RemoveAllListeners();
    // The rows are built only in OnOpen, so the panel closes after the deletion rather than go on
    // showing entries from before it.
    BtnClear->onClick.AddListener([this] {
        AnalyticService::Instance().DeleteAnalyticItemDic();
        CloseSelf();
    });
    // Rows from an earlier opening would otherwise stay beside the new ones.
    for (auto* list : {ScrollNecessary, ScrollUnLog, ScrollLogged})
        if (auto* content = list->Content())
            for (auto* child : content->Children()) engine::World::Current().Destroy(child);
    int logged = 0, total = 0;
    for (const auto& [name, item] : AnalyticService::Instance().AllAnalyticItemDic()) {
        ++total;
        if (item.Logged) {
            ++logged;
            AddRow(ScrollLogged, name, false);
            if (item.Necessary) AddRow(ScrollNecessary, name, false);
        } else {
            // A necessary event still missing gets two rows: a red one here and a black one among
            // those not logged.
            if (item.Necessary) AddRow(ScrollNecessary, name, true);
            AddRow(ScrollUnLog, name, false);
        }
    }
    // The cast keeps the division out of integers: 3 logged of 4 gives 75, not 0. An empty table
    // gives 0 instead of dividing by zero.
    double progress = total ? static_cast<double>(logged) / total * 100 : 0;
    TextProgress->SetText(fmt::format("{}%", progress));
}

void PanelPopAnalytic::AddRow(engine::ScrollRect* list, const std::string& name, bool red) {
    std::string error;
    auto* o = engine::ViewTemplate::Instantiate(_cell, list->Content(), Loader().get(), &error);
    auto* text = o ? o->GetComponent<TextBase>() : nullptr;
    // A row that fails is logged and skipped, so the remaining events are still listed.
    if (!text) {
        BrynLog::StaticLogError("PanelPopAnalytic", "the row template {0} could not be made: {1}", _cell,
                                error);
        return;
    }
    text->SetText(name);
    text->SetColorType(red ? TextBase::TextColor::Red : TextBase::TextColor::MainBlack);
}

void PanelPopAnalytic::ClearUIComponents() {
    mUIData.reset();
    PopBase = nullptr;
    ScrollNecessary = ScrollUnLog = ScrollLogged = nullptr;
    TextProgress = nullptr;
    BtnClear = nullptr;
}
