// CGuiObject: the base of every window and control the GUI manager owns. It carries what the manager's frame
// reads and writes (visibility, mouse-over, focus requests, pending deletion, exclusive input, depth), the
// element type it was built from and the manager, and the defaults of the controls' operations. The graphics
// object's pick tells it through TCollisionObserver that the mouse is over one of its drawn objects.
#pragma once

#include "core/string.h"
#include "scene/collisionobserver.h"

#include <cstdint>

class C2dObject;
class CGraphics;
class CGui;
class CGuiType;
class CInputEvent;
class CMouse;

class CGuiObject : public TCollisionObserver
{
public:
  // The type (may be null: the scope stays empty) and the manager are not owned.
  CGuiObject(CGuiType* type, CGui* gui);
  CGuiObject(const CGuiObject&) = delete;
  CGuiObject& operator=(const CGuiObject&) = delete;
  // The manager's hover object, when it is this one, becomes null.
  ~CGuiObject() override;

  // GUI objects alive in the process.
  static int32_t GetLiveCount() { return s_LiveCount; }

  // Mouse-over: always with a hover mode other than 0, else when hit is 0 or less. With a hover mode of -1
  // or more the object becomes the manager's hover object, if it wants to.
  void OnCollision(int hit) override;
  // One event of the frame; a handler that consumes it sets its handled flag. input is the mouse.
  virtual void HandleEvent(CInputEvent& event, CMouse* input) = 0;
  virtual bool IsExclusive() const { return m_Exclusive; }
  virtual bool AcceptsObject(CGuiObject* object) const { return false; }
  virtual void SetHoverMode(int32_t mode) { m_HoverMode = mode; }
  // Once a frame while visible.
  virtual void Update(CMouse* input) = 0;
  virtual CString GetTooltipText() const { return CString(); }
  virtual void SetDepth(float depth) { m_Depth = depth; }
  virtual void SetUserParameter(int32_t value) {}
  virtual float GetDepth() const { return m_Depth; }
  virtual bool IsWindow() const { return false; }
  // Flags the object; the manager deletes it at the start of its next update.
  virtual void Destroy() { m_PendingDeletion = true; }
  virtual void Show() = 0;
  virtual void Hide() = 0;
  // x in the low, y in the high 16 bits, both signed.
  virtual uint32_t GetPosition() const { return 0; }
  virtual void Refresh(int32_t value) {}
  // The name given by SetName, else the element type's name; empty without either.
  virtual CString GetName() const;
  virtual void SetFrame(int32_t frame) {}
  virtual int32_t GetFrame() const { return 0; }
  virtual void OnFocusGained() {}
  virtual void OnFocusLost() {}
  // Only objects that can take it are reached by Tab.
  virtual bool CanTakeFocus() const { return false; }
  virtual bool WantsHover() const { return true; }
  // The drawn object's screen position, packed as GetPosition's.
  virtual uint32_t GetDrawnPosition() const { return 0; }
  virtual void SetParentObject(C2dObject* parent) {}
  virtual void SetHighlight(uint32_t colour, float from, float to, float period, int32_t count, bool on) {}
  virtual void RaiseSprite() {}
  virtual void LowerSprite() {}
  virtual void AttachToTopLayer() {}
  virtual void SetScope(const CString& scope) { m_Scope = scope; }
  virtual void SetSoundsEnabled(bool enabled) { m_SoundsEnabled = enabled; }
  virtual int32_t GetLayer() const { return -1; }
  virtual void SetExclusive(bool exclusive) { m_Exclusive = exclusive; }
  // Windows make a child of that name exclusive and answer true.
  virtual bool MakeChildExclusive(const CString& name) { return false; }
  virtual void ClearExclusive() { m_Exclusive = false; }
  virtual void ReattachChildren() {}
  // The object itself; windows also their children.
  virtual bool Contains(const CGuiObject* object) const { return object == this; }
  virtual void SetChildValue(bool value) {}
  virtual void Disable() { m_Disabled = true; }
  virtual void Enable() { m_Disabled = false; }
  virtual CString GetTypeTag() const { return CString(); }
  virtual int32_t GetId() const { return 0; }
  virtual void SetId(int32_t id) {}
  virtual void SetIdAlias(int32_t id) {}
  virtual int32_t GetIdAlias() const { return 0; }
  virtual bool HasObservers() const { return false; }
  virtual bool IsButton() const { return false; }
  virtual bool IsListbox() const { return false; }
  virtual CGuiObject* FindChild(const CString& name) const { return nullptr; }

  // The name the tooltip code reads; the window's look-ups by the layout file's names stay as they were built.
  void SetName(const CString& name) { m_Name = name; }
  CGuiType* GetType() const { return m_Type; }
  CGui* GetGui() const { return m_Gui; }
  const CString& GetScope() const { return m_Scope; }
  bool IsVisible() const { return m_Visible; }
  bool IsDisabled() const { return m_Disabled; }
  bool IsPendingDeletion() const { return m_PendingDeletion; }
  bool IsMouseOver() const { return m_MouseOver; }
  bool WasMouseOver() const { return m_MouseWasOver; }
  int32_t GetHoverMode() const { return m_HoverMode; }
  bool HasFocusRequest() const { return m_FocusRequest; }
  bool KeepsFocus() const { return m_KeepFocus; }
  bool AreSoundsEnabled() const { return m_SoundsEnabled; }
  // Asks for the keyboard focus at the end of the frame; with keep, no other object takes it away.
  void RequestFocus(bool keep = false)
  {
    m_FocusRequest = true;
    m_KeepFocus = keep;
  }
  void SetKeepFocus(bool keep) { m_KeepFocus = keep; }
  int32_t GetUserValue() const { return m_UserValue; }
  void SetUserValue(int32_t value) { m_UserValue = value; }

protected:
  void SetVisible(bool visible) { m_Visible = visible; }
  // A window that takes up its type's replacement after a layout file was read again.
  void SetType(CGuiType* type) { m_Type = type; }
  // A sprite's screen position, packed as GetPosition's; 0 without the sprite.
  static uint32_t PackSpritePosition(const C2dObject* sprite);
  // Takes the sprite out of the pick and out of the graphics object, and forgets it.
  void ReleaseSprite(CGraphics* graphics, C2dObject*& sprite);
  // Free for derived controls.
  int32_t GetExtraInteger() const { return m_Extra; }
  void SetExtraInteger(int32_t value) { m_Extra = value; }

private:
  friend class CGui;

  static inline int32_t s_LiveCount = 0;

  int32_t m_UserValue = 0;
  bool m_Disabled = false;
  CString m_Scope;
  CString m_Name;
  CGuiType* m_Type;
  CGui* m_Gui;
  bool m_MouseOver = false;
  bool m_MouseWasOver = false;
  bool m_PendingDeletion = false;
  float m_Depth = 0.0f;
  int32_t m_Reserved[2] = {};
  int32_t m_HoverMode = 0;
  bool m_FocusRequest = false;
  bool m_KeepFocus = false;
  bool m_SoundsEnabled = true;
  bool m_Visible = false;
  bool m_Exclusive = false;
  int32_t m_Extra = 0;
};
