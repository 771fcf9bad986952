// CBlankIdler: the blank controller that stands where the front end will be: it draws nothing, so the main
// loop runs with nothing on screen. The base of the game's controllers, CTorIdler, is ingame/toridler.h.
#pragma once

#include "ingame/toridler.h"

class CBlankIdler : public CTorIdler
{
public:
  // The front end shows no messages: the handler is switched off until a game starts.
  CBlankIdler();
  // Polls the keyboard and the mouse, as every controller does once a frame, so that released keys and the
  // cursor's moves are seen.
  void Update(bool frame) override;
  // The application's map is made when there is none; the front end draws with the FRONTEND types: the
  // INGAME ones go first.
  void Start() override;
  // Nothing to show a tooltip with, and no map.
  CGui* GetGui() const override { return nullptr; }
  CScene* GetScene() override { return nullptr; }
  // The application's graphics object, which the frames are drawn with.
  CTorGraphics* GetGraphics() const override;
  void GetMouseTooltip(SToolTipText& result) override { result = SToolTipText(); }
  CClock* GetTimer() override { return nullptr; }
  CRenderView* GetRenderView() const override { return nullptr; }
  CMapCamera* GetCamera() override { return nullptr; }
  CMapCamera* GetMapCamera() override { return nullptr; }
  // The game's application when it is the one running.
  CTorApplication* GetApplication() const override;
  void GetElementTooltip(SToolTipText& result, CGuiObject*) override { result = SToolTipText(); }
};
