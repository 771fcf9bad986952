// CBuildQueueEntry: one row of the production queue "build_queue": what an item builds, its progress, speed,
// cost, completion date and remaining count, and the buttons that post its priority, serial, upgrade and cancel
// commands. The row names its item by id and looks it up at every use: another machine's command may remove it.
#pragma once

#include "gui/listbox.h"
#include "gui/observers.h"
#include "ingame/tooltiptext.h"
#include "screens/country/buttonbindings.h"
#include "script/id.h"

#include <cstdint>
#include <memory>

class CCommand;
class CConstruction;
class CInGameScreen;
class CProductionView;

class CBuildQueueEntry : public CStandardlistboxItem
{
public:
  static constexpr const char* TEMPLATE = "queue_entry";

  CBuildQueueEntry(CInGameScreen* controller, CConstruction& construction, CProductionView* screen);
  ~CBuildQueueEntry() override;

  // The row from its item as it stands; nothing when the item is gone.
  void Update();
  SToolTipText GetToolTip(const CGuiObject* element) const;

  const CID& GetConstructionId() const { return m_ConstructionId; }
  // The item now; null once it left the game.
  CConstruction* FindConstruction() const;
  // The ratio the last Update showed.
  int32_t GetShownRatio() const { return m_ShownRatio; }

private:
  void Build(CConstruction& construction);
  void Post(std::unique_ptr<CCommand> command) const;
  void PostPriority(int32_t direction) const;
  void OnMaxPriority() { PostPriority(-2); }
  void OnPriority() { PostPriority(-1); }
  void OnNonPriority() { PostPriority(1); }
  void OnMaxNonPriority() { PostPriority(2); }
  void OnSerialAdd();
  void OnSerialRemove();
  void OnUpgrade();
  void ConfirmCancel();
  void DeployDivisionEarly();
  void UpdateUpgrade(const CConstruction& construction) const;
  void UpdateCounter(const CConstruction& construction) const;
  void UpdateTexts(const CConstruction& construction) const;
  CString GetUnitDescription(const CConstruction& construction, CString& experience) const;

  CProductionView* m_Screen;
  CButtonObserverGlue<CBuildQueueEntry> m_Cancel{this, &CBuildQueueEntry::ConfirmCancel};
  CButtonObserverGlue<CBuildQueueEntry> m_MaxPriority{this, &CBuildQueueEntry::OnMaxPriority};
  CButtonObserverGlue<CBuildQueueEntry> m_Priority{this, &CBuildQueueEntry::OnPriority};
  CButtonObserverGlue<CBuildQueueEntry> m_NonPriority{this, &CBuildQueueEntry::OnNonPriority};
  CButtonObserverGlue<CBuildQueueEntry> m_MaxNonPriority{this, &CBuildQueueEntry::OnMaxNonPriority};
  CButtonObserverGlue<CBuildQueueEntry> m_SerialAdd{this, &CBuildQueueEntry::OnSerialAdd};
  CButtonObserverGlue<CBuildQueueEntry> m_SerialRemove{this, &CBuildQueueEntry::OnSerialRemove};
  CButtonObserverGlue<CBuildQueueEntry> m_Upgrade{this, &CBuildQueueEntry::OnUpgrade};
  CButtonObserverGlue<CBuildQueueEntry> m_Deploy{this, &CBuildQueueEntry::DeployDivisionEarly};
  CID m_ConstructionId;
  CString m_ConstructionName;
  CInGameScreen* m_Controller;
  CButtonBindings m_Bindings;
  int32_t m_ShownRatio = -1;
};
