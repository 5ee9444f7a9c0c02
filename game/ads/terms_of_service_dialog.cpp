/*
 * Shows and hides the consent dialog by switching its scene object on and off, so the object's
 * active state is the only record of visibility. Close and Decline hide the object first, then
 * report the answer to the AdsEvents of the same world, if there is one. Both link operations go
 * through Open, which reads the address from that controller's settings and leaves the dialog up
 * whatever the outcome.
 */
#include "game/ads/terms_of_service_dialog.h"

#include "engine/core/log.h"
#include "engine/core/services.h"
#include "engine/services/url_opener.h"
#include "game/ads/ads_events.h"

namespace Nimbo::Analytics {

void TermsOfServiceDialog::Show() { object().SetActive(true); }

// False as well while an object above the dialog is inactive; Close, Decline and the link
// operations then do nothing.
bool TermsOfServiceDialog::shown() const { return object().activeInHierarchy(); }

// Climbs from the button's placement to the root, so a button on the dialog's own object counts
// too.
bool TermsOfServiceDialog::Holds(const engine::ui::Button& button) const {
    for (const engine::Placement* p = &button.placement(); p; p = p->parent())
        if (&p->object() == &object()) return true;
    return false;
}

void TermsOfServiceDialog::Close() {
    // Once hidden, a further call returns here, so one showing reports at most one answer.
    if (!shown()) return;
    object().SetActive(false);
    if (AdsEvents* ads = AdsEvents::Instance(world())) ads->TermsOfServiceDialogClosed();
}

void TermsOfServiceDialog::Decline() {
    if (!shown()) return;
    object().SetActive(false);
    engine::log::Info("terms of service declined: playing without consent (asked again at the next launch)");
    if (AdsEvents* ads = AdsEvents::Instance(world())) ads->TermsOfServiceDeclined();
}

void TermsOfServiceDialog::OpenTerms() { Open("the terms of service", true); }

void TermsOfServiceDialog::OpenPrivacy() { Open("the privacy policy", false); }

void TermsOfServiceDialog::Open(const char* what, bool terms) {
    if (!shown()) return;
    const AdsEvents* ads = AdsEvents::Instance(world());
    const std::string address = ads ? (terms ? ads->config().termsUrl : ads->config().privacyUrl) : std::string();
    // Loading checked the address; one that did not come through it (no settings) opens nothing.
    if (!engine::IsWebAddress(address)) {
        engine::log::Warn(std::string("terms dialog: no web address for ") + what + " in the ad settings");
        return;
    }
    engine::UrlOpener* opener = engine::Services::Find<engine::UrlOpener>();
    if (!opener) {
        engine::log::Info(std::string("terms dialog: nothing here opens web pages; ") + what + " is at " + address);
        return;
    }
    if (auto opened = opener->Open(address); !opened)
        engine::log::Warn("terms dialog: " + opened.error().message);
    else
        engine::log::Info(std::string("terms dialog: opened ") + what + " at " + address);
}

void TermsOfServiceDialog::OnCreated() {
    engine::ui::Button* button = CloseButton.get();
    if (!button) return;
    // Kept apart from the public field, so that OnDestroyed unsubscribes from this very button
    // even if CloseButton is changed later.
    boundButton_ = CloseButton;
    // Through a handle: the button may outlive the dialog's component.
    closeSubscription_ = button->onClick.Subscribe([self = engine::HandleTo(*this)] {
        if (TermsOfServiceDialog* dialog = self.get()) dialog->Close();
    });
}

void TermsOfServiceDialog::OnDestroyed() {
    if (engine::ui::Button* button = boundButton_.get()) button->onClick.Unsubscribe(closeSubscription_);
}

void TermsOfServiceDialog::RegisterType(engine::data::Registry& r) {
    r.Component<TermsOfServiceDialog>("TermsOfServiceDialog")
        .Field("Message", &TermsOfServiceDialog::Message)
        .Field("CloseButton", &TermsOfServiceDialog::CloseButton)
        .Operation("Decline", &TermsOfServiceDialog::Decline)
        .Operation("OpenTerms", &TermsOfServiceDialog::OpenTerms)
        .Operation("OpenPrivacy", &TermsOfServiceDialog::OpenPrivacy);
}

}  // namespace Nimbo::Analytics
