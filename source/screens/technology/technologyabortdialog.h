// CTechnologyAbortDialog: asks whether the player stops researching a technology; agreeing posts the stop command,
// which every machine refuses when the research has ended meanwhile.
#pragma once

#include "ingame/tordialog.h"

class CInGameIdler;
class CTechnology;

class CTechnologyAbortDialog : public CTorDialog
{
public:
  static constexpr const char* TEMPLATE = "DefaultDiplomacyDialog";

  // Centred, shown and in front; the window type's chance display stays hidden and the window does not move.
  CTechnologyAbortDialog(const CTechnology& technology, CInGameIdler* controller);
  ~CTechnologyAbortDialog() override;

  void OnAgree() override;
  const CTechnology& GetTechnology() const { return m_Technology; }

private:
  const CTechnology& m_Technology;
  CInGameIdler* m_Owner;
};
