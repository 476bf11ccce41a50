// puzzle/GameBoardHost.h: what the board needs from the screen that shows it (the game screen implements it).
#pragma once
#include <array>
#include <memory>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/resources/ResLoader.h"

class GameBoardHost {
public:
    virtual ~GameBoardHost() = default;
    // Expires when the screen goes: the board holds its screen by a Handle and lets go of it then.
    virtual std::weak_ptr<engine::LifeToken> LifeOf() const = 0;
    // The tile layer `RTTile`: tiles are placed under it at their slots' local positions.
    virtual engine::Object* TileLayer() = 0;
    // The screen's loader for the "tile" template, the masks and the press-light template.
    virtual engine::ResLoader& Loader() = 0;
    // World corners of the drag area: bottom-left, top-left, top-right, bottom-right.
    virtual std::array<engine::Vector3, 4> TileDragCorners() const = 0;
    // The first normal levels, played on the newest level at Normal, use the guide layouts.
    virtual bool GuideLevel() const = 0;
    // The game clock: seconds of play, and whether it stands still.
    virtual double GameTimer() const = 0;
    virtual void SetGameTimer(double seconds) = 0;
    virtual void PauseGame() = 0;
    virtual void ContinueGame() = 0;
    // The board was restored from the saved game.
    virtual void SetIsRestore(bool restored) = 0;
    // The last tile is in place.
    virtual void GameCompleta() = 0;
    // The side level ran out of steps with the board unfinished: opens the out-of-steps popup when not open.
    virtual void ShowOutOfSteps() = 0;

    // Level start: the first `maxHeart` hearts show whole; the others are hidden and count as broken.
    virtual void InitHearts(int /*maxHeart*/) {}
    // The tutorial hand under the board, while one exists.
    virtual engine::Object* GuideHand() { return nullptr; }
    // The screen's part of entering a state of the side-level tutorial (mask, caption, tool bar).
    virtual void SideGuideStep(int /*state*/) {}
    // The first swap on the first normal level hides the tutorial caption.
    virtual void HideGuideCaption() {}
};
