// ui/framework/ViewController.h: the base of the widget components. Its fields only describe where an editor
// would generate the widget's code and template; nothing reads them at run time.
#pragma once
#include <string>

#include "engine/core/Object.h"

class ViewController : public engine::Component {
public:
    std::string Namespace;
    std::string ScriptName;
    std::string ScriptsFolder;
    bool GeneratePrefab = false;
    std::string PrefabFolder;
};
