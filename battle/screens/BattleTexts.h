#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

// Every text the battle's code writes on screen, in one place so that a string table can take them over.
// Texts laid out in the scenes stay in the scene files.
namespace qv::battle_texts {

// A send button: the unit's name and its price in gold.
inline constexpr const char* kSendButton = "{} {}g";
// Beside the buttons: the gold in hand, and the soldiers on the field against the cap.
inline constexpr const char* kGold = "Gold {}";
inline constexpr const char* kArmy = "Units {}/{}";
inline constexpr const char* kArmyUncapped = "Units {}";
// The start screen's reward milestones.
inline constexpr const char* kNextMilestone = "Next at {} points: {}";
inline constexpr const char* kAllMilestones = "Everything unlocked";
inline constexpr const char* kUnlocked = "Unlocked: {}";

// The pattern with each "{}" replaced by the next value, in order.
std::string Fill(std::string_view pattern, std::initializer_list<std::string_view> values);
inline std::string Number(int value) {
    return std::to_string(value);
}

}  // namespace qv::battle_texts
