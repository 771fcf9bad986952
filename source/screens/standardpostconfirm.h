// CStandardPostConfirm: a confirmation dialog that holds a command and posts it to the controller's session when
// the player agrees; declining or closing drops it.
#pragma once

#include "core/string.h"
#include "ingame/tordialog.h"

#include <memory>

class CCommand;
class CInGameIdler;

class CStandardPostConfirm : public CTorDialog
{
public:
  // The title and description are localisation keys; centred on the screen and shown.
  CStandardPostConfirm(CInGameIdler* idler, const CString& windowTemplate, const CString& titleKey,
                       const CString& descriptionKey, std::unique_ptr<CCommand> command);
  ~CStandardPostConfirm() override;

  void OnAgree() override;
  const CCommand* GetCommand() const { return m_Command.get(); }

private:
  CInGameIdler* m_Owner;
  std::unique_ptr<CCommand> m_Command;
};
