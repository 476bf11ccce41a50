// ui/CommonWidgets.h: lets view templates name the common widgets.
#pragma once

class CommonWidgets {
public:
    static void RegisterTemplateComponents();
    CommonWidgets() = delete;
};
