// CConfirmBuild: the production screen's small window in which the player fixes how many of a building, of
// transport ships or of escorts to order: a serial count (one after another in one queue item) and a parallel
// count (queue items side by side), each 1 to 99, with the order's daily cost and build time; "accept" posts one
// construction command per parallel item. The counts are this machine's own and are not kept between openings.
#pragma once

#include "app/reloadregistry.h"
#include "core/fixedpoint.h"
#include "core/string.h"
#include "gui/observers.h"
#include "ingame/tooltiptext.h"
#include "screens/buildcounts.h"
#include "screens/divisiondesigner/designerwindow.h"

#include <cstdint>

class CBuilding;
class CCountry;
class CFixedWindow;
class CGuiObject;
class CInGameScreen;

class CConfirmBuild : public CReloadableInterface, public CBuildCounts
{
public:
  static constexpr const char* WINDOW_TYPE = "confirm_build";
  enum EKind : int32_t
  {
    KIND_BUILDING = 0,
    KIND_TRANSPORTS = 1,
    KIND_ESCORTS = 2,
  };

  // Made under the controller's root and shown; a building for the building kind only.
  CConfirmBuild(CInGameScreen* controller, const CString& windowType, EKind kind, const CBuilding* building);
  ~CConfirmBuild() override;

  bool OnFileChanged() override { return Reload(); }
  bool Reload();
  void Show();
  void Hide();
  bool IsShown() const;
  // Every frame: the counts (then raised to 1) and their step buttons, the cost and the time; true once "accept"
  // or "cancel" was pressed.
  bool Update();
  SToolTipText GetToolTip(CGuiObject*) const { return {}; }

  void Accept();
  void Cancel() { m_Finished = true; }
  bool IsFinished() const { return m_Finished; }
  EKind GetKind() const { return m_Kind; }
  const CBuilding* GetBuilding() const { return m_Building; }
  CFixedWindow* GetWindow() const { return m_Frame.Get(); }

  // The text of a total build time: whole days below 366 of them, else months of 30 days.
  static CString BuildTimeText(CFixedPoint days);

private:
  void CreateAndBind();
  void ShowPictureAndLabel() const;
  // The cost a day and the days of one unit of the kind for the country.
  CFixedPoint UnitCost(const CCountry& country) const;
  int32_t UnitDays(const CCountry& country) const;

  CDesignerWindow m_Frame;
  CInGameScreen* m_Controller;
  EKind m_Kind;
  const CBuilding* m_Building;
  bool m_Finished = false;
  CButtonObserverGlue<CConfirmBuild> m_AcceptObserver{this, &CConfirmBuild::Accept};
  CButtonObserverGlue<CConfirmBuild> m_CancelObserver{this, &CConfirmBuild::Cancel};
};
