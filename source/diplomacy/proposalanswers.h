// Who answers the proposals waiting in a country's list on this machine: the foreign minister of the
// country's AI at every pass, the local player through request dialogs every frame. Either way the answers reach the game only as posted
// commands, and the list is emptied after the pass.
#pragma once

class CCountry;
class CInGameIdler;
class CSession;

// For each waiting proposal that needs an answer, the score is the action's AI acceptance (100 while
// "acceptaction" is on); it is accepted when the AI generator's next number, its remainder by 100, is below
// the score, else declined. A null session posts nothing.
void AnswerProposalsByAI(CCountry& country, CSession* session);

// Unless the AI conducts the local player's foreign policy, each entry of the player's country asks the
// player through its kind's request dialog.
void AskLocalPlayerAboutProposals(CInGameIdler& idler);
