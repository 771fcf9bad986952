// CConfirmSavePlan and CConfirmDeletePlan: the questions before a plan file is written over and before a plan or a
// plan file is deleted. Declining either changes nothing.
#pragma once

#include "ingame/tordialog.h"

class CBattlePlan;
class CBattlePlanWindow;

class CConfirmSavePlan : public CTorDialog
{
public:
  static constexpr const char* TEMPLATE = "DefaultConfirm";

  // The window is not owned and outlives the dialog (it is made and dropped with the game's HUD).
  CConfirmSavePlan(CInGameIdler* idler, CBattlePlanWindow* window, const CString& path);

  // The plan to save written to the path.
  void OnAgree() override;
  void GetTooltip(SToolTipText& result, CGuiObject* object) override { result = SToolTipText(); }

private:
  CBattlePlanWindow* m_Window;
  CString m_Path;
};

class CConfirmDeletePlan : public CTorDialog
{
public:
  static constexpr const char* TEMPLATE = "DefaultConfirm";

  // inPlay: a plan in play, whose delete command goes to every machine; else the file of a file entry.
  CConfirmDeletePlan(CInGameIdler* idler, CBattlePlanWindow* window, CBattlePlan* plan, bool inPlay);

  void OnAgree() override;
  void GetTooltip(SToolTipText& result, CGuiObject* object) override { result = SToolTipText(); }
  bool IsInPlay() const { return m_InPlay; }

private:
  CBattlePlanWindow* m_Window;
  CBattlePlan* m_Plan;
  bool m_InPlay;
};
