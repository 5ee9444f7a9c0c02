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

void TermsOfServiceDialog::RegisterType(engine::data::Registry& r) {
    r.Component<TermsOfServiceDialog>("TermsOfServiceDialog").Field("Message", &TermsOfServiceDialog::Message);
}

}  // namespace Nimbo::Analytics
