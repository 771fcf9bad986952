// CConvoyDetails: the production screen's "convoy_details" window over one convoy of the player's country: its
// ports, transports against the number it needs, the goods it moved on its last day and the convoy totals of the
// country and the world. Adding or removing a transport, the cargo's check boxes and "cancel" post commands; the
// window changes nothing itself. It names the convoy by id: another machine's command may end it, and the window
// then closes on its next frame.
#pragma once

#include "app/reloadregistry.h"
#include "core/string.h"
#include "gui/observers.h"
#include "ingame/tooltiptext.h"
#include "screens/divisiondesigner/designerwindow.h"

#include <array>
#include <cstdint>

class CCheckBox;
class CConvoy;
class CFixedWindow;
class CGuiObject;
class CInGameScreen;

class CConvoyDetails : public CReloadableInterface
{
public:
  static constexpr const char* WINDOW_TYPE = "convoy_details";
  // The cargo's check boxes, their value boxes and the goods they stand for.
  struct SCargo
  {
    const char* box;
    const char* value;
    int32_t goods;
  };
  static const std::array<SCargo, 6> CARGO;

  // Made hidden under the controller's root.
  CConvoyDetails(CInGameScreen* controller, const CString& windowType);
  ~CConvoyDetails() override;

  bool OnFileChanged() override { return Reload(); }
  // Made anew from the layout; the convoy stays.
  bool Reload();
  // The convoy shown from the next Show on; null for none.
  void SetConvoy(const CConvoy* convoy);
  // Shown in front, with the check boxes set from the convoy's cargo without posting anything.
  void Show();
  void Hide();
  bool IsOpen() const { return m_Frame.IsOpen(); }
  // Every frame while open: the figures and the buttons' states; closed once the convoy is gone.
  void Update();
  SToolTipText GetToolTip(CGuiObject*) const { return {}; }

  void AddTransport() { PostTransports(1); }
  void RemoveTransport() { PostTransports(-1); }
  // The cargo as the check boxes stand.
  void ChangeCargo();
  // Closes the window whether or not the convoy still exists.
  void CancelConvoy();

  int32_t GetConvoyId() const { return m_ConvoyId; }
  // Null once the player's country no longer has it.
  CConvoy* FindConvoy() const;
  CFixedWindow* GetWindow() const { return m_Frame.Get(); }
  CCheckBox* FindCheckBox(const char* name) const;

private:
  void BuildWindow();
  void DetachCheckBoxes();
  void PostTransports(int32_t change);
  void OnCargoBox() { ChangeCargo(); }

  CDesignerWindow m_Frame;
  CInGameScreen* m_Controller;
  int32_t m_ConvoyId = 0;
  bool m_HasConvoy = false;
  bool m_ClosePending = false;
  CButtonObserverGlue<CConvoyDetails> m_CloseObserver{this, &CConvoyDetails::Hide};
  CButtonObserverGlue<CConvoyDetails> m_CancelObserver{this, &CConvoyDetails::CancelConvoy};
  CButtonObserverGlue<CConvoyDetails> m_PlusObserver{this, &CConvoyDetails::AddTransport};
  CButtonObserverGlue<CConvoyDetails> m_MinusObserver{this, &CConvoyDetails::RemoveTransport};
  CCheckBoxObserverGlue<CConvoyDetails> m_CargoObserver{
      this, nullptr, &CConvoyDetails::OnCargoBox, &CConvoyDetails::OnCargoBox, nullptr, nullptr, nullptr};
  std::array<CCheckBox*, 6> m_CargoBoxes{};
};
