// CNationPanel: what the setup room shows of the nation this machine's player picked (the sub-window
// "singleplayer": shield, name, government, head of state with portrait and ideology colour, faction, population,
// wars and allies), each player's pick in the player list, and the picked country's provinces selected on the map.
// It reads the game state alone: a pick is made by "set_controller" on every machine.
#pragma once

#include "core/string.h"
#include "types/countrytag.h"

#include <cstdint>
#include <vector>

class CCountry;
class CFixedWindow;
class CGameSetup;
class CGuiListbox;
class CGuiObject;
class CPlayer;

class CNationPanel
{
public:
  static constexpr const char* FLAG_TEMPLATE = "fe_small_flag";

  explicit CNationPanel(CGameSetup* room) : m_Room(room) {}

  // The panel from this machine's players in the game state: shown with their country, hidden without one.
  void Refresh();
  // The player's list entries show the pick; this machine's player's pick is also selected on the map.
  void OnCountryControllerSet(const CPlayer& player);
  // Before the room's window is made anew: its flag rows go with it.
  void Forget();

  const CCountryTag& GetHighlightedCountry() const { return m_Highlighted; }
  // The country indexes the boxes show, in order.
  const std::vector<int32_t>& GetWars() const { return m_Wars; }
  const std::vector<int32_t>& GetAllies() const { return m_Allies; }
  // The picture file the head of state's portrait shows.
  const CString& GetPortrait() const { return m_Portrait; }

  // The element's sprite, when it is a flag shield, shows the country of the index (0: none).
  static void SetShieldCountry(CGuiObject* element, int32_t country);
  // A minister's picture of the name, as a DDS or else a TGA; without either the DDS name, which the picture sprite
  // draws nothing for; empty for a minister without a picture. (Personalities carry no key of a picture.)
  static CString PortraitFile(const CString& pictureName);

private:
  // Name and portrait of the head of state.
  void ShowHeadOfState(CFixedWindow* panel, const CCountry& country);
  // The head of state's ideology colour and the faction's icon, each hidden without one.
  static void ShowIcons(CFixedWindow* panel, const CCountry& country);
  void FillFlags(CGuiListbox* box, const std::vector<int32_t>& countries, std::vector<int32_t>& shown);
  void SelectProvinces(const CCountryTag& country, bool selected) const;

  CGameSetup* m_Room;
  CCountryTag m_Highlighted;
  std::vector<int32_t> m_Wars;
  std::vector<int32_t> m_Allies;
  CString m_Portrait;
};
