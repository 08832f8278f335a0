#pragma once
#include <memory>

#include "engine/core/EngineService.h"

namespace qv::taptap {

class TapSdk;

// The TapTap platform of the running engine: made on first use from the settings ("platform" in
// TapTapSettings; the stand-in is the only implementation today), its callbacks run once a frame before
// the game's updates, and it goes with the engine.
class TapPlatform final : public EngineService {
  public:
    static constexpr const char* kAccountsFile = "taptap-accounts.json";
    // The platform's callbacks come with the network's replies, after the HTTP pump.
    static constexpr ServicePhase kPhases[] = {{FramePhase::Network, 10}};

    static taptap::TapSdk& Sdk();
    // Puts a platform in place of the running engine's (tests).
    static void Install(std::unique_ptr<taptap::TapSdk> sdk);

    TapPlatform();
    ~TapPlatform() override;
    void OnPhase(FramePhase phase) override;

  private:
    std::unique_ptr<taptap::TapSdk> _sdk;
};

}  // namespace qv::taptap
