/*
 * Turns a layer value into the word that UIRoot puts in a layer object's name, so UILevel::PopUI
 * gives "PopUI" and the object becomes "RTPopUILayer".
 */
#include "ui/framework/UILevel.h"

const char* UILevelName(UILevel level) {
    switch (level) {
        case UILevel::AlwayBottom:
            return "AlwayBottom";
        case UILevel::Bg:
            return "Bg";
        case UILevel::AnimationUnderPage:
            return "AnimationUnderPage";
        case UILevel::Panel:
            return "Panel";
        case UILevel::NavigationBar:
            return "NavigationBar";
        case UILevel::PopUI:
            return "PopUI";
        case UILevel::PopNavigationBar:
            return "PopNavigationBar";
        case UILevel::Guide:
            return "Guide";
        case UILevel::Toast:
            return "Toast";
        case UILevel::LocalBanner:
            return "LocalBanner";
        case UILevel::PointHolder:
            return "PointHolder";
        case UILevel::LocalAd:
            return "LocalAd";
        case UILevel::Forward:
            return "Forward";
        case UILevel::AlwayTop:
            return "AlwayTop";
        case UILevel::CanvasPanel:
            return "CanvasPanel";
    }
    // Reached only with a value that matches no enumerator, such as one cast from an integer; with
    // no default in the switch, compilers can warn when a new level lacks its case.
    return "Unknown";
}
