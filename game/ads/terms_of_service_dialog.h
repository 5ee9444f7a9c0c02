#pragma once
// The terms-of-service dialog: shown over the loading screen when the ad service says consent
// applies and the user has not accepted yet. Its close button calls Close(): the dialog hides
// and the consent is recorded through the advertising controller. Decline() hides it too and
// tells the controller there is no consent, storing nothing, so the dialog asks again at the
// next launch; the player plays on either way.
//
// OpenTerms() and OpenPrivacy() open the terms of service and the privacy policy in the
// system's browser (engine::UrlOpener): the addresses are the ad settings' `TermsUrl` and
// `PrivacyUrl` of the controller (checked when they load), never anything else. Where no
// opener is registered (headless) or it fails, the log says so and the dialog stays.
//
// It sits below the controller's object, inactive until shown, so it survives scene loads
// with it; it carries its own canvas so that it is drawn (on top of the loading screen) while
// shown. Optional `Message` label: the dialog's text. Optional `CloseButton`: a button inside
// the dialog whose click closes it. The other buttons bind their clicks to the operations
// "Decline", "OpenTerms" and "OpenPrivacy" in scene data.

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
    // Bound to the dialog's close button: the user accepts.
    void Close();
    void Decline();
    void OpenTerms();
    void OpenPrivacy();
    bool shown() const;
    // Whether `button` is one of the dialog's own (under its object).
    bool Holds(const engine::ui::Button& button) const;

    static void RegisterType(engine::data::Registry& r);

  protected:
    // The dialog is created inactive: this runs when it is first shown.
    void OnCreated() override;
    void OnDestroyed() override;

  private:
    void Open(const char* what, bool terms);

    engine::Handle<engine::ui::Button> boundButton_;
    engine::SubscriptionId closeSubscription_ = 0;
};

}  // namespace Nimbo::Analytics
