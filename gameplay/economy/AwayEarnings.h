#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace qv {

class GameObject;
class IntVariable;
class UIButton;
class UIText;
template <class T>
class TypeBuilder;

// What one kind of hired worker earns while nobody watches: the saved count of such workers and the
// coins a minute each brings in.
struct AwayEarner {
    IntVariable* hired = nullptr;
    float coinsPerMinute = 0.f;

    static void Reflect(TypeBuilder<AwayEarner>& b);
};

// Away earnings: while the game is closed, or the player is out of the town (in the battle), the hired
// workers go on earning at their rate, up to a cap. On the town's return the time away is measured on
// the wall clock against the latest moment the town was seen (a saved value that only ever grows, so a
// clock set back gives nothing until it has passed that moment again, and a clock set forward gives at
// most the cap); the earnings are credited at once, that moment moves to now (so they are credited
// once) and a panel says what came in.
class AwayEarnings : public Component {
  public:
    const char* TypeName() const override { return "AwayEarnings"; }

    // Seconds of the wall clock since 2024-01-01 UTC, the unit of the saved moment.
    static int64_t WallClock();
    // Tests set the wall clock; null restores the real one.
    static void SetClockForTests(int64_t (*clock)());

    // Coins a minute of the workers hired now.
    float CoinsPerMinute() const;
    // What an absence from `lastSeen` to `now` earns (0 for none or a clock set back).
    int32_t EarningsFor(int64_t lastSeen, int64_t now) const;
    // The last credit (0 when nothing came in at this return).
    int32_t LastCredit() const { return _lastCredit; }
    void Collect();

    void OnStart() override;
    void OnUpdate() override;
    void OnDisable() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

  private:
    friend struct TypeAccess;
    static void Reflect(TypeBuilder<AwayEarnings>& b);
    void Credit();
    void MarkSeen();

    // The latest moment the town was seen, in WallClock seconds; must be in the save manager's list.
    IntVariable* _lastSeen = nullptr;
    IntVariable* _money = nullptr;
    std::vector<AwayEarner> _earners;
    // The longest absence that earns, in seconds.
    int32_t _capSeconds = 7200;
    // Shorter absences credit quietly, without the panel.
    int32_t _panelFromSeconds = 30;
    GameObject* _panel = nullptr;
    UIText* _text = nullptr;
    UIButton* _collectButton = nullptr;
    // The panel's text (a text of the string table): {0} the coins, {1} the minutes away.
    std::string _format = "While you were away ({1} min), your workers earned {0} coins";

    int32_t _lastCredit = 0;
};

}  // namespace qv
