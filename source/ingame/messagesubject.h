// Messages whose answer takes the player to their subject (CInGameIdler::ShowMessageSubject).
#pragma once

class CMessage;

// To the message handler with the running in-game screen's ShowMessageSubject as the answer; without a screen,
// with no answer.
void HandleSubjectMessage(const CMessage& message);
