// Animation asset lists: data-language files of "animation" blocks, each naming an animation file and the
// name the animation is known by. Reading a list loads each entry whose file exists into the animation
// registry it is bound to.
#pragma once

#include "core/string.h"
#include "script/persistent.h"

class AnimationHandler;

class CAnimationAssetEntry : public CPersistent
{
public:
  // "file" and "name"; other keys are "Unexpected".
  void ReadMember(ScriptReader& reader, int32_t key) override;
  void Write(ScriptWriter&) const override {}

  const CString& GetFile() const { return m_File; }
  const CString& GetName() const { return m_Name; }

private:
  CString m_File;
  CString m_Name;
};

class CAnimationAssetList : public CPersistent
{
public:
  // The registry is not owned.
  explicit CAnimationAssetList(AnimationHandler* animations) : m_Animations(animations) {}

  // "animation": the entry is loaded when its file is named and exists, and passed over silently otherwise;
  // other keys are "Unexpected".
  void ReadMember(ScriptReader& reader, int32_t key) override;
  void Write(ScriptWriter&) const override {}

private:
  AnimationHandler* m_Animations;
};
