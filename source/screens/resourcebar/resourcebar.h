// CResourceBar: the editing tool for the resource of the one province selected on the map: its first produced
// good and that good's quantity, chosen from a row of goods buttons and typed or stepped, each change written at
// once into the province and its history file. The in-game screen makes it hidden with its HUD; the map shows
// the resource mode while it is shown. It edits the game outside the commands, so it opens only in a game of
// this machine alone.
#pragma once

#include "app/reloadregistry.h"
#include "core/fixedpoint.h"
#include "gui/observers.h"
#include "screens/country/buttonbindings.h"
#include "ingame/tooltiptext.h"

#include <vector>

class CButton;
class CEconomyGoodsTemplate;
class CFixedWindow;
class CGuiObject;
class CInGameScreen;
class CProvince;

class CResourceBar : public CReloadableInterface
{
public:
  static constexpr const char* WINDOW = "restoolbar";
  static constexpr const char* SCOPE = "resourcebar";
  static constexpr int32_t MAP_MODE = 10;
  static constexpr int32_t MAX_GOODS_BUTTONS = 13;
  // The ledger page "statview" opens: the resources by country.
  static constexpr int32_t RESOURCES_LEDGER_PAGE = 11;

  explicit CResourceBar(CInGameScreen& screen);
  ~CResourceBar() override;

  // The window anew (a shown one hidden first), its quantity "0"; true.
  bool Reload();
  bool OnFileChanged() override { return Reload(); }
  // Shows the window with its goods buttons and the map in the resource mode, the mode shown before kept; false,
  // with one line logged and nothing shown, in a game of more than one machine.
  bool Show();
  // The mode shown before comes back.
  void Hide();
  bool IsVisible() const;
  // Every frame while shown: the selected province's resource, the title and the owner's total of the good.
  void Refresh();
  SToolTipText GetToolTip(const CGuiObject* element) const;

  // The selected province's only resource becomes the chosen good at the quantity (thousandths), in the province
  // and its history file, and its map icon follows; nothing without a single selected province or a chosen good.
  void SetQuantity(CFixedPoint quantity);
  // The good of the button: chosen, at one whole unit.
  void SelectGood(const CEconomyGoodsTemplate& goods);
  void OnIncrease();
  void OnDecrease();
  // The typed text read as a whole number (leading blanks, a sign, the digits up to anything else; none read 0).
  void OnQuantityTyped();
  // The map's tool off, then hidden.
  void OnAbort();
  void OnStatistics();

  int32_t GetSelectedGood() const { return m_SelectedGood; }
  CFixedPoint GetQuantity() const { return m_Quantity; }
  CFixedWindow* GetWindow() const { return m_Window; }
  // The text's whole number, as the quantity box reads it; held within the quantity's range.
  static int32_t ParseWholeNumber(const CString& text);

private:
  void DetachAll();
  void FillGoodsList();
  void ClearGoodsList();
  void SetTitle(const CString& text);
  void ShowQuantity();
  void OnTextReserved() {}
  void OnTextChanged() {}

  CInGameScreen& m_Screen;
  int32_t m_SelectedGood = 0;
  CFixedPoint m_Quantity;
  const CProvince* m_LastProvince = nullptr;
  CFixedWindow* m_Window = nullptr;
  CButtonObserverGlue<CResourceBar> m_Abort;
  CButtonObserverGlue<CResourceBar> m_Increase;
  CButtonObserverGlue<CResourceBar> m_Decrease;
  CButtonObserverGlue<CResourceBar> m_Statistics;
  CTextBufferObserverGlue<CResourceBar> m_TextObserver;
  CButtonBindings m_Bindings;
  bool m_TextAttached = false;
  // Whether Show switched the map to the resource mode, so that Hide gives the mode back once.
  bool m_ModePushed = false;
};

// The province's produced goods become the one good at the amount, and its history file records it as the
// province's "economy_goods" change of today (earlier goods changes of today dropped), written into the user
// folder's copy of the file, which is read before the game's. False, logged, when the file cannot be written.
bool SetResourceGoods(CProvince& province, const CEconomyGoodsTemplate& goods, CFixedPoint amount);
