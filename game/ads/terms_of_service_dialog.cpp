#include "game/ads/terms_of_service_dialog.h"

#include "game/ads/ads_events.h"

namespace Nimbo::Analytics {

void TermsOfServiceDialog::Show() { object().SetActive(true); }

bool TermsOfServiceDialog::shown() const { return object().activeInHierarchy(); }

void TermsOfServiceDialog::Close() {
    if (!shown()) return;
    object().SetActive(false);
    if (AdsEvents* ads = AdsEvents::Instance(world())) ads->TermsOfServiceDialogClosed();
}

void TermsOfServiceDialog::OnCreated() {
    engine::ui::Button* button = CloseButton.get();
    if (!button) return;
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
        .Field("CloseButton", &TermsOfServiceDialog::CloseButton);
}

}  // namespace Nimbo::Analytics
