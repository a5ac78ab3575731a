// The game's own "leave the game?" question, drawn over whatever screen runs:
// the window shaded, a card with the play button (stay) and a door (leave).
// No words: the pictures say it. The door must be held for about a second
// (twelve dots light up around it one by one) so that a child's tap never
// ends the game; a tap on play or beside the card, the back key (Escape)
// and Return answer "stay"; other keys do nothing. Touches and keys do not reach
// the screen below while it is shown.
#pragma once

#include <functional>

namespace playroom {

constexpr int kLeaveQuestionTag = 9100;
constexpr float kLeaveHoldSeconds = 1.0f;

// Shows the question in the running scene (once: asking again while it is
// shown changes nothing). `leave` runs when the door has been held.
void askToLeave(std::function<void()> leave);
bool isLeaveQuestionShown();

}  // namespace playroom
