#pragma once
// The services that live for the application's life, built from one configuration and
// registered with engine::Services while this object lives: network reachability (as
// NetworkReachability) and the local ad-mediation service (as AdMediation).
//
//   engine::ApplicationServices services(config);
//   services.AttachTo(world);   // ad notifications arrive in this world's frames

#include "engine/core/services.h"
#include "engine/services/ad_mediation.h"
#include "engine/services/local_ad_mediation_service.h"
#include "engine/services/network_reachability.h"
#include "engine/services/service_settings.h"

namespace engine {

class ApplicationServices {
  public:
    explicit ApplicationServices(const ServicesConfig& config)
        : network(config.network), ads(config.ads, &network), networkScope_(network), adsScope_(ads) {}
    ApplicationServices(const ApplicationServices&) = delete;
    ApplicationServices& operator=(const ApplicationServices&) = delete;

    void AttachTo(World& world) { ads.AttachTo(world); }

    NetworkReachability network;
    LocalAdMediationService ads;

  private:
    ServiceScope<NetworkReachability> networkScope_;
    ServiceScope<AdMediation> adsScope_;
};

}  // namespace engine
