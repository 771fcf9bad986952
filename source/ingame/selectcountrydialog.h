// CSelectCountryPlayDialogDialogue: told that the player's country was annexed, the player may go on as a
// member of its former faction that no player controls. A stand-in for the screen's own: it keeps the offered
// countries and the pick, and its window's rows and texts come with the in-game screens.
#pragma once

#include "core/list.h"
#include "ingame/tordialog.h"
#include "types/countrytag.h"

class CFaction;

class CSelectCountryPlayDialogDialogue : public CTorDialog
{
public:
  static constexpr const char* TEMPLATE = "PlayCountryPopup";

  // The faction's members, in its order, that no player controls, other than the local player's country and
  // the rebels; none for a null faction.
  CSelectCountryPlayDialogDialogue(CInGameIdler* idler, const CFaction* faction);

  const CList<CCountryTag>& GetOffered() const { return m_Offered; }
  // Only an offered country is taken.
  void Pick(const CCountryTag& country);
  const CCountryTag& GetPicked() const { return m_Picked; }
  // With a country picked, it becomes the local player's on every machine through the controller command.
  void OnAgree() override;
  // The player lets the game end; nothing is sent.
  void OnDecline() override;

private:
  // The lost country waits for the pick no more.
  void Answered();

  CList<CCountryTag> m_Offered;
  CCountryTag m_Picked;
};
