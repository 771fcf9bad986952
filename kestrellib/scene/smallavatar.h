// Small unit avatars: the little animated figures that stand for units on the map. CSmallAvatarBase is what
// every avatar offers; CSmallAvatar is made of three animated objects, one a state ("idle", "walk", "fire"),
// of the object types named after the unit's graphical culture, exactly one of which is shown at a time.
#pragma once

#include "core/string.h"
#include "scene/3dobject.h"

#include <cstdint>

class CScene;

class CSmallAvatarBase : public C3dObject
{
public:
  // The object of the state now selected.
  virtual C3dObject* GetStateObject() = 0;
  virtual void SetStateOption(int32_t option) = 0;
  // An effect pinned at a locator of the named state's object (the avatar owns it from then on).
  virtual void AttachEffect(const CString& locator, C3dVisibleObject* effect, const CString& state, int32_t kind) = 0;
  virtual C3dObject* FindAttachment(const CString& locator, const CString& state) = 0;
  virtual bool HasLocator(const CString& locator) { return false; }
  // Selects a state by name; false for a name the avatar has no object for.
  virtual bool PlayAnimation(const CString& name, bool flag) = 0;

  const CString& GetStateName() const { return m_StateName; }

protected:
  CString m_StateName;
};

class CSmallAvatar : public CSmallAvatarBase
{
public:
  // The state objects come from the types prefix + "_walk", "_idle" and "_fire", or all from
  // "latingfx_1_walk" for a state whose type is missing; they stay in the scene's set as the avatar's
  // children. Idle is selected; all are hidden.
  CSmallAvatar(CGraphics* graphics, const CString& prefix, CScene* scene);
  // Deletes the state objects through the graphics object.
  ~CSmallAvatar() override;

  void Show() override;
  void Hide() override;
  void SetUserValue(int32_t value) override;
  // The idle object's type, asked with the ray brought into the avatar's space; -1.0 without an idle object.
  float PickDistance(float x, float y, const Matrix4* view, float dirX, float dirY, float dirZ, SPickRecord* record,
                     bool probe) override;
  // The path the asset folder index gives the name, handed to every state object; false for an unknown name.
  bool SetTextureName(const CString& name) override;
  bool PlayAnimation(const CString& name, bool flag) override;

  C3dObject* GetStateObject() override { return m_Current; }
  void SetStateOption(int32_t) override {}
  void AttachEffect(const CString& locator, C3dVisibleObject* effect, const CString& state, int32_t kind) override;
  C3dObject* FindAttachment(const CString& locator, const CString& state) override;
  // Whether the fire object's current frame has the locator.
  bool HasLocator(const CString& locator) override;
  virtual void HideAll();
  virtual void ShowAll();

  C3dObject* GetIdleObject() const { return m_Idle; }
  C3dObject* GetWalkObject() const { return m_Walk; }
  C3dObject* GetFireObject() const { return m_Fire; }

private:
  // The object of a state name, exact; null for another name.
  C3dObject* StateObject(const CString& state) const;

  CGraphics* m_Graphics;
  CScene* m_Scene;
  C3dObject* m_Current = nullptr;
  C3dObject* m_Idle = nullptr;
  C3dObject* m_Walk = nullptr;
  C3dObject* m_Fire = nullptr;
};

// A new avatar of the culture in the scene (the caller owns it).
CSmallAvatar* CreateSmallAvatar(CGraphics* graphics, const CString& prefix, CScene* scene);
