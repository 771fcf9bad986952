// CTutorialEffect: the effect of a tutorial page. Its own keys steer the screen (views, selection, camera, map
// mode, speed, outliner); every other key is an ordinary effect, run after them.
#pragma once

#include "core/string.h"
#include "effect/effect.h"

#include <cstdint>
#include <memory>
#include <vector>

class CTutorialPage;
class CUnitTemplate;

// The view words of "open_window" and "close_window"; 0 (logged) for another word.
int32_t TutorialViewNumber(const CString& word);
// The map-mode words of "mapmode"; 1 (logged) for another word.
int32_t TutorialMapModeNumber(const CString& word);
// A number, or the keyword (an effect's "all", a trigger's "any"), which is stored as -5.
void ReadTutorialNumberOr(ScriptReader& reader, int32_t keyword, int32_t& out);

class CTutorialEffect : public CEffect
{
public:
  static constexpr int32_t ALL = -5;

  // Kept but not used.
  class CBox : public CPersistent
  {
  public:
    void ReadMember(ScriptReader& reader, int32_t key) override;
    float max[3] = {};
    float min[3] = {};
  };

  struct SOutlinerEntry
  {
    CString name;
    bool show = true;
  };

  explicit CTutorialEffect(CTutorialPage* page);
  ~CTutorialEffect() override;

  void ReadMember(ScriptReader& reader, int32_t key) override;
  void Execute(CEventScope& scope, int32_t value) const override;
  // While the page waits: windows kept open or closed, the speed held.
  void ReapplyEachFrame() const;

  bool IsPauseable() const { return m_Pauseable; }
  bool IsInstantBuild() const { return m_InstantBuild; }
  bool IsInstantColony() const { return m_InstantColony; }
  bool GetPause() const { return m_Pause; }
  int32_t GetMaxSpeed() const { return m_MaxSpeed; }
  const std::vector<int32_t>& GetOpenWindows() const { return m_OpenWindows; }
  const std::vector<int32_t>& GetCloseWindows() const { return m_CloseWindows; }
  const std::vector<std::shared_ptr<const CUnitTemplate>>& GetUnitTemplates() const { return m_Units; }

private:
  CTutorialPage* m_Page;
  bool m_Pauseable = true;
  bool m_LockZoom = false;
  bool m_ResetLockBox = false;
  bool m_AllowSelectProvince = true;
  bool m_AllowSelectArmy = true;
  bool m_AllowSelectNavy = true;
  bool m_AllowSelectAir = true;
  bool m_Pause = true;
  bool m_LockBoxGiven = false;
  bool m_KeepWindowOpen = false;
  bool m_KeepWindowClosed = false;
  bool m_DisbandPlayerUnits = false;
  bool m_AI = true;
  int32_t m_SelectProvince = -1;
  int32_t m_Goto = -1;
  int32_t m_Zoom = -1;
  int32_t m_SelectUnits = -1;
  int32_t m_Speed = -1;
  int32_t m_MaxSpeed = -1;
  int32_t m_ClearNavyConstruction = -1;
  int32_t m_ClearArmyConstruction = -1;
  int32_t m_ClearBuildingConstruction = -1;
  bool m_InstantBuild = false;
  bool m_InstantColony = false;
  int32_t m_Flag = -1;
  CString m_SelectArmy;
  CString m_SelectNavy;
  int32_t m_Args = -1;
  int32_t m_MapMode = 0;
  std::vector<int32_t> m_CloseWindows;
  std::vector<int32_t> m_OpenWindows;
  // Shared with the commands that place their units.
  std::vector<std::shared_ptr<const CUnitTemplate>> m_Units;
  std::vector<SOutlinerEntry> m_Outliner;
  CBox m_LockBox;
};
