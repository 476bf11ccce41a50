/*
 * Ties the fields of both row views to template children by name, so renaming a child means
 * changing its string here.
 */
#include "ui/RowCells.h"

#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "ui/SwitchBase.h"
#include "ui/TextBase.h"

void CellSetting::BindChildren(engine::ChildBinding& bind) {
    bind("TextContent", TextContent);
    bind("BtnArrow", BtnArrow);
    bind("SwitchBase", SwitchBase);
}

void CellFeedback::BindChildren(engine::ChildBinding& bind) {
    bind("TextTitle", TextTitle);
    bind("ToggleCheck", ToggleCheck);
}
