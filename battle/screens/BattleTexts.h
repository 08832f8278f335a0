#pragma once
#include <string>

// Every text the battle's code writes on screen, in one place; each has its versions in the string table
// (content/strings/texts.json), and labels take them through UIText::SetTextFormat. Texts laid out in
// the scenes stay in the scene files.
namespace qv::battle_texts {

// A send button: the unit's name and its price in gold.
inline constexpr const char* kSendButton = "{0} {1}g";
// Beside the buttons: the gold in hand, and the soldiers on the field against the cap.
inline constexpr const char* kGold = "Gold {0}";
inline constexpr const char* kArmy = "Units {0}/{1}";
inline constexpr const char* kArmyUncapped = "Units {0}";
// The start screen's reward milestones.
inline constexpr const char* kNextMilestone = "Next at {0} points: {1}";
inline constexpr const char* kAllMilestones = "Everything unlocked";
inline constexpr const char* kUnlocked = "Unlocked: {0}";

inline std::string Number(int value) {
    return std::to_string(value);
}

}  // namespace qv::battle_texts
