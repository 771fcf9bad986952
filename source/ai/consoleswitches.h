// The console's switches over the AI's diplomatic answers and the player's espionage. They belong to the machine that sets them: they
// change only what its AI decides, which reaches the game as the commands the AI posts.
#pragma once

// "acceptaction": the AI accepts every diplomatic proposal.
bool IsAcceptActionOn();
void SetAcceptAction(bool on);
// What the console answers when "acceptaction" is switched on.
inline constexpr const char* ACCEPT_ACTION_CONFIRMATION = "AI now always accepts all diplomatic actions";

// "yesmen": the AI judges the local player's proposals with the highest score.
bool IsYesMenOn();
void SetYesMen(bool on);

// "debug spy": superior espionage for this machine's player.
bool IsSuperiorEspionageOn();
void SetSuperiorEspionage(bool on);
