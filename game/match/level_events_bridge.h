#pragma once
// The scene's level-events bridge, as the game root sees it: the game root finds the first
// component implementing this in its scene at start-up and calls Init(), which subscribes the
// bridge to the game root's LevelStarted and LevelFinished events. (The analytics bridge
// implements it; the game root does not depend on analytics.)

class LevelEventsBridge {
  public:
    virtual ~LevelEventsBridge() = default;
    virtual void Init() = 0;
};
