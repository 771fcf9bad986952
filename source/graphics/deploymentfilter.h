// CDeploymentFilteredList: the kind filter of the deployment lists (the finished units and buildings waiting to be
// placed). Five check boxes of the owner's window choose everything ("deploy_all") or any mix of land, air and
// naval units and building deployments; the owner asks whether a deployment passes and whether the choice changed.
// "deploy_all" and the kind boxes are kept apart: with everything chosen only "deploy_all" is ticked.
#pragma once

#include "gui/observers.h"

#include <array>
#include <cstdint>

class CDeployment;
class CFixedWindow;

class CDeploymentFilteredList
{
public:
  static constexpr int32_t LAND = 1;
  static constexpr int32_t AIR = 2;
  static constexpr int32_t NAVAL = 4;
  static constexpr int32_t HOME = 8;
  static constexpr int32_t KINDS = LAND | AIR | NAVAL | HOME;
  // The whole mask: everything passes.
  static constexpr int32_t ALL = 16;

  CDeploymentFilteredList();
  ~CDeploymentFilteredList() { ReleaseObservers(); }
  CDeploymentFilteredList(const CDeploymentFilteredList&) = delete;
  CDeploymentFilteredList& operator=(const CDeploymentFilteredList&) = delete;

  // The window's five boxes observed, then everything chosen. Once, when the owner builds its window.
  void Bind(CFixedWindow* window);
  // Everything chosen; changed only when the old choice let less through.
  void SelectAll();
  bool Matches(const CDeployment& deployment) const;
  // Whether the choice changed since the last call; a new filter answers yes once.
  bool TakeChanged();
  // The boxes no longer observed; the owner calls it before its window goes.
  void ReleaseObservers();
  int32_t GetMask() const { return m_Mask; }

  void ToggleAll();
  void ToggleLand() { ToggleKind(LAND); }
  void ToggleAir() { ToggleKind(AIR); }
  void ToggleNaval() { ToggleKind(NAVAL); }
  void ToggleHome() { ToggleKind(HOME); }

private:
  void ToggleKind(int32_t bit);
  void SetBox(const char* name, bool ticked) const;

  CFixedWindow* m_Window = nullptr;
  int32_t m_Mask = 0;
  bool m_Changed = true;
  // "deploy_land", "deploy_air", "deploy_naval", "deploy_home", "deploy_all".
  std::array<CCheckBoxObserverGlue<CDeploymentFilteredList>, 5> m_Observers;
};
