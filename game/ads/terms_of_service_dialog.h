#pragma once
// The terms-of-service dialog: shown over the loading screen when the ad service says consent
// applies and the user has not accepted yet. Its close button calls Close(), which hides the
// dialog and records the consent through the advertising controller.
//
// It sits below the controller's object, inactive until shown, so it survives scene loads
// with it; it carries its own canvas so that it is drawn (on top of the loading screen) while
// shown. Optional `Message` label: the dialog's text. Optional `CloseButton`: a button inside
// the dialog whose click closes it.

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "engine/data/registry.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"

namespace Nimbo::Analytics {

class TermsOfServiceDialog : public engine::Component {
  public:
    engine::Handle<engine::ui::Label> Message;
    engine::Handle<engine::ui::Button> CloseButton;

    void Show();
    // Bound to the dialog's close button.
    void Close();
    bool shown() const;

    static void RegisterType(engine::data::Registry& r);

  protected:
    // The dialog is created inactive: this runs when it is first shown.
    void OnCreated() override;
    void OnDestroyed() override;

  private:
    engine::Handle<engine::ui::Button> boundButton_;
    engine::SubscriptionId closeSubscription_ = 0;
};

}  // namespace Nimbo::Analytics
