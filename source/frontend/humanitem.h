// CHumanItem: one player's entry in the setup room's player list, with his name, his country's shield and, on the
// host's entries of other players, the kick and ban buttons.
#pragma once

#include "gui/listbox.h"
#include "gui/observers.h"
#include "state/player.h"

#include <memory>

class CButton;
class CLargefileHandler;
class CGameSetup;
class CGui;

class CHumanItem : public CStandardlistboxItem
{
public:
  static constexpr const char* TEMPLATE = "multiplayer_entry";
  static constexpr const char* SERVER_TEMPLATE = "multiplayer_entry_server";

  // The entry's window from the template; the player is copied.
  CHumanItem(CGui* gui, CGameSetup* room, const CPlayer& player, const CString& windowTemplate);
  ~CHumanItem() override;

  // A chosen country's capital is centred on the map.
  void OnShieldClicked();
  const CPlayer& GetPlayer() const { return m_Player; }
  CPlayer& GetPlayer() { return m_Player; }
  // Null on a plain entry.
  CButton* GetKickButton() const;
  CButton* GetBanButton() const;
  // The host's transfer of the save to the player's machine; its progress starts at 0 %.
  void SetTransfer(std::unique_ptr<CLargefileHandler> transfer);
  CLargefileHandler* GetTransfer() const { return m_Transfer.get(); }

private:
  CButton* GetShield() const;

  CGameSetup* m_Room;
  CPlayer m_Player;
  CButtonObserverGlue<CHumanItem> m_ShieldObserver;
  std::unique_ptr<CLargefileHandler> m_Transfer;
};
