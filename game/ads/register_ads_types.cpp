/*
 * Hands the same registry to each advertising type's own RegisterType: the settings, then the
 * dialog, then the controller.
 */
#include "game/ads/register_ads_types.h"

#include "game/ads/ads_events.h"
#include "game/ads/ads_settings.h"
#include "game/ads/terms_of_service_dialog.h"

void RegisterAdsTypes(engine::data::Registry& r) {
    Nimbo::Analytics::AdsSettings::RegisterType(r);
    Nimbo::Analytics::TermsOfServiceDialog::RegisterType(r);
    Nimbo::Analytics::AdsEvents::RegisterType(r);
}
