// CGui: the one GUI manager, reached through g_Gui. It holds the element types read from the GUI layout files
// by name and owns every window and control registered with it; once a frame it deletes the objects flagged
// for deletion, routes the frame's input events to the focus and to the objects under the mouse, updates the
// visible objects and moves the keyboard focus. The game's manager (CTorGui) adds its own type keywords.
#pragma once

#include "core/list.h"
#include "core/string.h"
#include "gui/guitype.h"
#include "gui/inputevent.h"
#include "scene/scene.h"
#include "script/persistent.h"

#include <cstdint>
#include <vector>

class C3dButton;
class CCheckBox;
class CEditBox;
class CGraphics;
class C2dObject;
class CGuiObject;
class CFixedWindow;
class CGuiListbox;
class CInstantTextBox;
class COverlappingElementsBox;
class CIcon;
class CKeyboard;
class CScrollingWindow;
class CTextBox;
class CTextButton;
class CTooltipSpriteButton;
class CMouse;

// What the screens and controls ask of the manager.
class TGui
{
public:
  virtual ~TGui() = default;
  // The element type of that name (compared without case), or null.
  virtual CGuiType* GetType(const CString& name) const = 0;
};

class CGui : public TGui, public CPersistent, public CFactory
{
public:
  // Becomes g_Gui. The graphics object may be null (no device): the files are read all the same.
  explicit CGui(CGraphics* graphics);
  CGui(const CGui&) = delete;
  CGui& operator=(const CGui&) = delete;
  // Every object is asked to Destroy, then deleted, the last first; the types go after them (the replaced ones
  // too), as an object may read its type while it goes; g_Gui is cleared.
  ~CGui() override;

  CGuiType* GetType(const CString& name) const override { return m_Types.Find(name); }

  // "guitypes": each type of the block is entered under its name when the block ends; a name read before is
  // replaced. Any other key is skipped as "Unexpected".
  void ReadMember(ScriptReader& reader, int32_t key) override;
  // The manager is never written.
  void Write(ScriptWriter& writer) const override {}
  // An empty element type for a type keyword of a "guitypes" block. Keywords whose element types come later
  // are skipped whole; any other as "Unexpected".
  CPersistent* CreateElement(ScriptReader& reader, int32_t key) override;

  // Reads one layout file through the virtual file system; false when it cannot be opened. The reader reports
  // faults in the file, and the types read before a fault stay.
  bool ReadLayoutFile(const CString& path);
  // Completes every registered type, in name order, once the files are read.
  void ResolveAllTypes();
  // Every window of the manager's that is not going takes up its type as the types now are
  // (CFixedWindow::RefreshFromType).
  void RefreshWindows();

  CGraphics* GetGraphics() const { return m_Graphics; }
  const CGuiTypeTable& GetTypes() const { return m_Types; }

  // The frame: deletes the flagged objects (a focus among them is dropped first), offers each event to the
  // focus and to the objects under the mouse (keyboard events: the focus, then the drawn objects topmost
  // first; other events: the objects the pick finds at the mouse), then unconsumed ones to
  // HandleUnhandledEvent; updates the visible objects and gives the focus to the last that asked for it. A
  // consumed event leaves the list, or is only flagged while the list is locked. keys is kept for the
  // controls built later (shortcut texts).
  virtual void Update(CMouse* input, CKeyboard* keys, CList<CInputEvent>& events);
  // Update with one keyboard event of the manager's own list.
  virtual void UpdateWithKey(CMouse* input, CKeyboard* keys, int32_t code, int32_t message);
  // The fallback: a mouse event (kind 0) with a button held drops the focus; Tab moves the focus backwards
  // among the visible objects that can take it (wrapping to the last) and is consumed when it moved.
  virtual void HandleUnhandledEvent(CInputEvent& event);
  // The object joins the list; the manager owns it from then on.
  void AddObject(CGuiObject* object);
  void AddObjectAlt(CGuiObject* object) { AddObject(object); }
  // The previous focus loses it, then the object gains it.
  void SetFocus(CGuiObject* object);
  CGuiObject* GetFocus() const { return m_Focus; }
  // Every object gets Destroy; they go at the start of the next update, and that update's object pass is
  // skipped. A null entry is an assertion failure.
  void DeleteAll();
  // The graphics object's current hits and its whole 2D record list are cleared, the focus dropped and every
  // object deleted; the rest of a running update is skipped. Called from inside an update (a handler), the
  // objects leave the list at once and are freed when the update returns.
  void DeleteAllNow();
  // The first object of that name (compared exactly) not pending deletion, or null.
  CGuiObject* FindObjectByName(const CString& name) const;
  // The first visible object built from the type, or null.
  CGuiObject* FindVisibleObjectOfType(const CGuiType* type) const;
  bool IsKnownObject(const CGuiObject* object) const;
  // The first object of that name, or else the first whose window has a child of the name, becomes
  // exclusive; exclusive mode goes on in any case.
  void MakeExclusive(const CString& name);
  // Exclusive mode off; the objects keep their flags.
  void ClearExclusiveMode() { m_ExclusiveMode = false; }
  bool IsExclusiveMode() const { return m_ExclusiveMode; }
  void ClearAllExclusive();
  // The icon of the "iconType" of that name under the parent (the 2D root without one), anchored in the
  // screen, registered here; null, with one line, when there is no such icon type.
  CIcon* CreateIcon(const CString& name, C2dObject* parent);
  // The sprite button of the "guiButtonType" of that name, registered here; null, with one line, when there is
  // no such button type.
  CTooltipSpriteButton* CreateIconButton(const CString& name);
  // The check box of the button type of that name on the screen, registered here; null, with one line, when
  // there is no such button type.
  CCheckBox* CreateCheckBox(const CString& name);
  // As CreateCheckBox: the text button, the list box, the instant text box, the overlapping elements box, and the
  // 3D button in the manager's scene.
  CTextButton* CreateButton(const CString& name);
  CGuiListbox* CreateListbox(const CString& name);
  CInstantTextBox* CreateInstantTextBox(const CString& name);
  COverlappingElementsBox* CreateOverlappingBox(const CString& name);
  C3dButton* Create3dButton(const CString& name);
  // The window of the "windowType" of that name in the manager's scene, placed on the screen (below the parent
  // node with CreateWindowIn) and registered here; null, with one line, when there is no such window type.
  CFixedWindow* CreateWindow(const CString& name) { return CreateWindowIn(name, nullptr); }
  // The text box of that "textBoxType", registered; a name no text box type has gives a box of
  // "defaultTextBox" that reads "ERROR: The textbox didn't exist" and the name. Null without either.
  CTextBox* CreateTextBox(const CString& name);
  CFixedWindow* CreateWindowIn(const CString& name, C2dObject* parent);
  // The scrolling window of the "windowType" of that name, registered here; null, with one line, when there is
  // no such window type.
  CScrollingWindow* CreateScrollingWindow(const CString& name);
  // The edit box of that "editBoxType" under the parent (the 2D root without one), anchored in the screen,
  // registered here; null, with one line, when there is no such type.
  CEditBox* CreateEditBox(const CString& name, C2dObject* parent);
  // The largest depth of the objects, from 0.
  float GetMaxDepth() const;
  void SetHoverObject(CGuiObject* object) { m_Hover = object; }
  CGuiObject* GetHoverObject() const { return m_Hover; }
  void OnObjectReattached(CGuiObject* object) {}
  int32_t GetInvalidIndex() const { return -1; }
  const CString& GetClipboardText() const { return m_ClipboardText; }
  void SetClipboardText(const CString& text) { m_ClipboardText = text; }
  // Where edit boxes copy to and paste from.
  CString& GetClipboard() { return m_ClipboardText; }
  void SetLabel(const CString& label) { m_Label = label; }
  const CString& GetLabel() const { return m_Label; }
  CKeyboard* GetKeyTranslator() const { return m_KeyTranslator; }
  bool AreShortcutsEnabled() const { return m_ShortcutsEnabled; }
  void SetShortcutsEnabled(bool enabled) { m_ShortcutsEnabled = enabled; }
  void SetEventStamp(bool stamp) { m_EventStamp = stamp; }
  bool GetEventStamp() const { return m_EventStamp; }
  void SetPurging(bool purging) { m_Purging = purging; }
  bool IsPurging() const { return m_Purging; }
  const std::vector<CGuiObject*>& GetObjects() const { return m_Objects; }
  CScene& GetScene() { return m_Scene; }
  // The number of objects at the start of the latest update.
  static int32_t GetLastObjectCount() { return s_LastObjectCount; }

protected:
  // The type with its origin set, for a factory's answer.
  CGuiType* Made(CGuiType* type, ScriptReader& reader);

private:
  static constexpr size_t OBJECT_RESERVE = 64000;

  // The registered type of that name and class; null, with one line naming the kind, without one.
  template <typename Type> Type* FindTypeOf(const CString& name, const char* kind) const;
  // The object joins the list; null stays null.
  template <typename Object> Object* Registered(Object* object);
  // Hands the event's copy to the object when it may take events now; true when the object consumed it.
  bool Offer(CGuiObject* object, CInputEvent& event, CMouse* input);
  void Consume(CList<CInputEvent>& events, CList<CInputEvent>::Node* node);
  void CycleFocus();
  // The objects that DeleteAllNow took out during an update.
  void FreeRetired();

  static inline int32_t s_LastObjectCount = 0;

  bool m_ShortcutsEnabled = true;
  bool m_EventStamp = false;
  bool m_ExclusiveMode = false;
  CString m_Label;
  CGraphics* m_Graphics;
  CGuiTypeTable m_Types;
  std::vector<CGuiObject*> m_Objects;
  std::vector<CGuiObject*> m_KeyRecipients;
  CString m_ClipboardText;
  CGuiObject* m_Hover = nullptr;
  bool m_ResetPending = false;
  CGuiObject* m_Focus = nullptr;
  CKeyboard* m_KeyTranslator = nullptr;
  CList<CInputEvent> m_OwnEvents;
  CScene m_Scene;
  bool m_ExtraFlag = true;
  bool m_SkipObjectUpdate = true;
  bool m_Purging = false;
  bool m_Updating = false;
  std::vector<CGuiObject*> m_Retired;
};

// The manager while one lives; null otherwise.
extern CGui* g_Gui;
