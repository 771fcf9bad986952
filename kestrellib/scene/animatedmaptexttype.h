// CAnimatedMapTextType ("animatedmaptext"): the type of a floating text over the map, a text block with the
// speed, position and scale its texts read. It makes no objects of its own and holds no device resources.
#pragma once

#include "gfx/textblock.h"
#include "scene/objecttype.h"

class CAnimatedMapTextType : public C3dObjectType
{
public:
  // "speed", "textblock", "position" ({ x y z }) and "scale"; the rest as every object type reads it. A text
  // block read with errors is reported with the file's name.
  void ReadMember(ScriptReader& reader, int32_t key) override;
  void Load(CGraphics* graphics) override {}
  void Unload(CGraphics* graphics) override {}
  C3dObject* CreateInstance() override { return nullptr; }

  float GetSpeed() const { return m_Speed; }
  const CTextBlock& GetTextBlock() const { return m_TextBlock; }
  const float* GetPosition() const { return m_Position; }
  float GetScale() const { return m_Scale; }

private:
  float m_Speed = 0.01f;
  CTextBlock m_TextBlock;
  float m_Position[3] = {0.0f, 0.0f, 0.0f};
  float m_Scale = 1.0f;
};
