// Test helper: a screen controller with nothing of its own (no GUI, scene, graphics, timer, view, camera or
// application, an empty tooltip), for tests of what the base does; other test controllers build on it.
#pragma once

#include "ingame/toridler.h"

class CBareIdler : public CTorIdler
{
public:
  CGui* GetGui() const override { return nullptr; }
  CScene* GetScene() override { return nullptr; }
  CTorGraphics* GetGraphics() const override { return nullptr; }
  void GetMouseTooltip(SToolTipText& result) override { result = SToolTipText(); }
  CClock* GetTimer() override { return nullptr; }
  CRenderView* GetRenderView() const override { return nullptr; }
  CMapCamera* GetCamera() override { return nullptr; }
  CMapCamera* GetMapCamera() override { return nullptr; }
  CTorApplication* GetApplication() const override { return nullptr; }
  void GetElementTooltip(SToolTipText& result, CGuiObject*) override { result = SToolTipText(); }
};
