// Test helper: a screen controller with nothing to show a tooltip with, for tests of what the base does.
#pragma once

#include "ingame/toridler.h"

class CBareIdler : public CTorIdler
{
public:
  CGui* GetGui() const override { return nullptr; }
  CRenderView* GetRenderView() const override { return nullptr; }
  CClock* GetTimer() override { return nullptr; }
  void GetMouseTooltip(SToolTipText& result) override { result = SToolTipText(); }
  void GetElementTooltip(SToolTipText& result, CGuiObject*) override { result = SToolTipText(); }
};
