// The shipped templates of the board and game screen bind their children when built: a template that lost
// one does not build, and the error names the component and every path it lacks.
#include <gtest/gtest.h>

#include <string>

#include "CaseNames.h"
#include "WorldTest.h"
#include "engine/resources/Resources.h"
#include "engine/resources/ViewTemplate.h"
#include "puzzle/PanelGame.h"
#include "puzzle/SoftMaskPoint.h"
#include "puzzle/Tile.h"

namespace {

struct LostChild {
    const char* name;
    const char* templateName;
    std::vector<std::string> removed;  // paths from the root, each taken out of the template
    const char* error;                 // the whole build error
};

// Drops the child at `path` from a template description; false when there is none.
bool Remove(nlohmann::json& node, const std::string& path) {
    auto slash = path.find('/');
    std::string head = path.substr(0, slash);
    auto& children = node["children"];
    for (auto it = children.begin(); it != children.end(); ++it) {
        if ((*it)["name"] != head) continue;
        if (slash == std::string::npos) {
            children.erase(it);
            return true;
        }
        return Remove(*it, path.substr(slash + 1));
    }
    return false;
}

class ShippedTemplateChildren : public WorldTest, public ::testing::WithParamInterface<LostChild> {
protected:
    ShippedTemplateChildren() {
        Tile::RegisterTemplateComponents();
        SoftMaskPoint::RegisterTemplateComponents();
        PanelGame::RegisterTemplateComponents();
    }
};

TEST_P(ShippedTemplateChildren, BuildWholeAndFailNamingEveryLostChild) {
    const LostChild& c = GetParam();
    std::string error;
    auto description = engine::Resources::LoadViewTemplate(c.templateName, &error);
    ASSERT_TRUE(description) << error;
    engine::Object* whole = engine::ViewTemplate::Build(*description, nullptr, nullptr, &error);
    ASSERT_TRUE(whole) << error;
    World().DestroyImmediate(whole);

    for (const auto& path : c.removed) ASSERT_TRUE(Remove(*description, path)) << path;
    EXPECT_EQ(engine::ViewTemplate::Build(*description, nullptr, nullptr, &error), nullptr);
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(World().Find(description->value("name", "")), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShippedTemplateChildren,
    ::testing::Values(LostChild{"tile shadow", "tile", {"ImgShadow"}, "Tile lacks ImgShadow"},
                      LostChild{"press light", "softmaskpoint", {"ImgLight"}, "SoftMaskPoint lacks ImgLight"},
                      LostChild{"hint badge and refresh text",
                                "PanelGame",
                                {"RTBtnBg/BtnHint/ImgHintPoint", "RTRefresh/TextRefreshContent"},
                                "PanelGame lacks RTBtnBg/BtnHint/ImgHintPoint, RTRefresh/TextRefreshContent"},
                      LostChild{"tool-bar icon",
                                "PanelGame",
                                {"RTBtnBg/BtnMenu/ImgIcon"},
                                "RTBtnBg/BtnMenu BtnGame lacks ImgIcon"}),
    testsupport::ByName{});

}  // namespace
