// Test helper: a screen controller on a given GUI and render view, with a scripted timer and a tooltip it is
// told, for the tooltip display.
#pragma once

#include "support/bareidler.h"
#include "support/scriptedclock.h"

class CTipIdler : public CBareIdler
{
public:
  CTipIdler(CGui* gui, CRenderView* view, const double* now) : m_Gui(gui), m_View(view), m_Timer(now)
  {
    m_Timer.Start();
  }
  CGui* GetGui() const override { return m_Gui; }
  CRenderView* GetRenderView() const override { return m_View; }
  CClock* GetTimer() override { return &m_Timer; }
  void GetMouseTooltip(SToolTipText& result) override { result = tip; }
  SToolTipText tip;

private:
  CGui* m_Gui;
  CRenderView* m_View;
  ScriptedClock m_Timer;
};
