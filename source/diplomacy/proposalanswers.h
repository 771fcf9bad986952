// Who answers the proposals waiting in a country's list on this machine: the foreign minister of the
// country's AI at every pass, the local player through request dialogs every frame. Either way the answers reach the game only as posted
// commands, and the list is emptied after the pass.
#pragma once

class CInGameIdler;

// Unless the AI conducts the local player's foreign policy, each entry of the player's country asks the
// player through its kind's request dialog. A row of icons new to the idler (a loaded game's, one the game
// screen made again) first asks about the proposals still open to the country.
void AskLocalPlayerAboutProposals(CInGameIdler& idler);
