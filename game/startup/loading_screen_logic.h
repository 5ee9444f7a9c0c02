#pragma once
// The loading screen of the start-up scene (build index 0). From its start it fills the
// progress bar while it gives the advertising controller time to get ads ready, then loads the
// game scene (build index 1) asynchronously, in place of the start-up scene:
//
//   phase 1  while no ad (rewarded or interstitial) is ready and the network is reachable:
//            creep toward 0.55; then the bar jumps to 0.55
//   phase 2  while the two ads are not both ready and the network is reachable: creep toward
//            0.85; then 0.85, and the game scene starts loading in the same frame
//   phase 3  while the load has not completed: creep toward 0.95; then 1
//
// Creeping adds 0.001 to the fill amount when it is below the mark, once per frame. Phases 1
// and 2 together wait at most `AdsWaitLimit` seconds of game time for ads; then the game scene
// is loaded anyway. Offline, the game scene starts loading in the first frame. Without a
// reachability service the network counts as unreachable, so the screen never waits on it.

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/core/world.h"
#include "engine/data/registry.h"
#include "engine/ui/graphic.h"

#include <functional>
#include <memory>

class LoadingScreenLogic : public engine::Component {
  public:
    static constexpr int kGameSceneIndex = 1;

    engine::Handle<engine::ui::Image> _fillImage;  // the progress bar (drawn filled from the left)
    float AdsWaitLimit = 5.0f;                     // seconds; 0 loads without waiting for ads

    // How the game scene is loaded; the world's asynchronous load unless replaced (tests give a
    // load that completes when they say).
    using SceneLoad = std::function<std::shared_ptr<engine::SceneLoadOperation>(engine::World&, int buildIndex)>;
    void SetSceneLoad(SceneLoad load) { sceneLoad_ = std::move(load); }

    float fillAmount() const { return fill_; }

    static void RegisterType(engine::data::Registry& r);

  protected:
    void OnStart() override;

  private:
    engine::Routine Progress();
    void SetFill(float amount);
    void CreepToward(float mark);
    bool AdsWaitOver(double deadline) const;

    SceneLoad sceneLoad_;
    float fill_ = 0.0f;
};
