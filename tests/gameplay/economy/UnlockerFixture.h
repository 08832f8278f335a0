#pragma once
#include "engine/physics/CapsuleCollider.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "gameplay/economy/ResourceSpender.h"
#include "gameplay/economy/Unlocker.h"
#include "gameplay/pools/PickablePool.h"
#include "tests/gameplay/economy/BuyerParts.h"
#include "tests/gameplay/economy/EconomyFixture.h"

namespace qv::test {

// An unlock zone at the origin (price 100, 2 s for a whole price, linear) whose event counts its calls,
// and a buyer standing off to the side with the balance in `money`. Enter and Exit deliver the trigger
// contacts directly, so that times are exact; the physics path has its own test.
class UnlockerFixture : public EconomyFixture {
  protected:
    UnlockerFixture() {
        zone = Assets::LoadPrefab("prefabs/UnlockZone")->Instantiate();
        unlocker = zone->GetComponent<Unlocker>();
        count = zone->transform()->Find("Sign/Count")->gameObject()->GetComponent<UIText>();
        bar = zone->transform()->Find("Sign/Bar")->gameObject()->GetComponent<UIImage>();
        counter = zone->AddComponent<UnlockCounter>();
        unlocker->OnUnlocked().Add(counter, "UnlockCounter", "Count");
        buyer = Assets::LoadPrefab("prefabs/Buyer")->Instantiate(Vec3(10.f, 0.f, 0.f), Quat(1, 0, 0, 0));
        body = buyer->GetComponent<CapsuleCollider>();
        still = buyer->GetComponent<StillSwitch>();
        coins = Assets::Load<PickablePool>("assets/CoinPool");
    }

    void Enter() { unlocker->OnTriggerEnter(*body); }
    void Exit() { unlocker->OnTriggerExit(*body); }

    GameObject* zone = nullptr;
    Unlocker* unlocker = nullptr;
    UIText* count = nullptr;
    UIImage* bar = nullptr;
    UnlockCounter* counter = nullptr;
    GameObject* buyer = nullptr;
    CapsuleCollider* body = nullptr;
    StillSwitch* still = nullptr;
    PickablePool* coins = nullptr;
};

}  // namespace qv::test
