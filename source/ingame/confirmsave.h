// CConfirmSave: asks before a manual save overwrites the save of that name; agreeing writes it, declining or
// closing leaves the file as it was.
#pragma once

#include "core/string.h"
#include "ingame/tordialog.h"

class CInGameIdler;

class CConfirmSave : public CTorDialog
{
public:
  static constexpr const char* TEMPLATE = "DefaultConfirm";

  // fileName: the save's name in the save folder, with its extension. Centred on the screen.
  CConfirmSave(CInGameIdler* idler, const CString& fileName);

  // The path is made from the save folder as it is now.
  void OnAgree() override;

  const CString& GetFileName() const { return m_FileName; }

private:
  CString m_FileName;
  CInGameIdler* m_Owner;
};
