// CPainterBar: the small movable bar of a map tool that collects provinces or regions ("painterbar"): its title names
// what the tool collects, the title's tooltip how many provinces it holds, its abort button ends the tool. The
// in-game screen makes it hidden when a game starts and nothing shows it yet; its four selector buttons stay hidden.
#pragma once

#include "app/reloadregistry.h"
#include "gui/observers.h"
#include "ingame/tooltiptext.h"

#include <vector>

class CButton;
class CFixedWindow;
class CGuiObject;
class CInGameScreen;

class CPainterBar : public CReloadableInterface
{
public:
  static constexpr const char* WINDOW = "painterbar";
  static constexpr const char* SCOPE = "painterbar";

  // Built at once, and every element in the bar's tooltip scope.
  explicit CPainterBar(CInGameScreen& screen);
  ~CPainterBar() override;

  // The window anew (a shown one hidden first), the title recomputed, the selectors hidden; true.
  bool Reload();
  bool OnFileChanged() override { return Reload(); }
  // Nothing without a window.
  void Show();
  void Hide();
  bool IsVisible() const;
  SToolTipText GetToolTip(const CGuiObject* element) const;

  // The tool ended: the map's tool inactive, its keyword "none".
  void OnAbort();
  // Single provinces, or regions; the title follows.
  void OnSelectProvince();
  void OnSelectRegion();
  // The title again; the granularity stays.
  void OnSelectCountry();
  // "PAINTERBAR_TITLE" with what the map's granularity collects ("-" for neither).
  void UpdateTitle();
  void HideSelectors();

  CFixedWindow* GetWindow() const { return m_Window; }

private:
  void Attach(const char* name, CButtonObserverGlue<CPainterBar>& observer);
  void DetachAll();

  CInGameScreen& m_Screen;
  CFixedWindow* m_Window = nullptr;
  CButtonObserverGlue<CPainterBar> m_Abort;
  CButtonObserverGlue<CPainterBar> m_SelectProvince;
  CButtonObserverGlue<CPainterBar> m_SelectRegion;
  CButtonObserverGlue<CPainterBar> m_SelectCountry;
  struct SAttached
  {
    CButton* button;
    CButtonObserverGlue<CPainterBar>* observer;
  };
  std::vector<SAttached> m_Attached;
};
