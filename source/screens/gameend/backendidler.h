// CBackEndIdler: the screen controller of a game's end, the last screen before the front end: the "back_end"
// window with the player's country, its figures ranked among the world's, the five leading powers and the
// factions' shares, read from the game as it ended, and closing music by the outcome. "Exit" puts the world back
// to its start and hands the application the front end.
#pragma once

#include "core/list.h"
#include "gui/inputevent.h"
#include "gui/observers.h"
#include "ingame/toridler.h"
#include "scene/scene.h"

#include <functional>
#include <memory>

class CClock;
class CFixedWindow;
class CMapCamera;
class CTorGui;

class CBackEndIdler : public CTorIdler
{
public:
  static constexpr const char* WINDOW = "back_end";
  static constexpr const char* EXIT_BUTTON = "Exit";
  static constexpr const char* ALLIES = "allies";
  static constexpr const char* COMINTERN = "comintern";
  static constexpr const char* ALLIES_MUSIC = "music/allies_peace1.mp3";
  static constexpr const char* COMINTERN_MUSIC = "music/russia_peace1.mp3";
  static constexpr const char* NEUTRAL_MUSIC = "music/neutral1_savedbychoppers.mp3";

  // What the folders above the screens give for leaving: the world put back to its start and the front end
  // that comes next. Without them "Exit" only closes the windows.
  struct SExitHooks
  {
    std::function<void()> resetWorld;
    std::function<CIdler*()> createFrontEnd;
  };

  // None of the three is owned. Counts the data number of the build version up, unties the model from the
  // controller that ran the game, switches the messages off and starts the timer.
  CBackEndIdler(CTorGraphics* graphics, CTorGui* gui, CTorApplication* application, SExitHooks hooks);
  ~CBackEndIdler() override;

  // The window filled from the game and shown, then the music; a second start makes no second view.
  void Start() override;
  void Stop() override;
  // One frame: the sessions, the input to the GUI, the tooltip, the picture.
  void Update(bool frame) override;
  void HandleInput(CInputEvent& event) override { AddInputEvent(event); }
  void AddInputEvent(const CInputEvent& event) { m_InputEvents.Append(event); }
  // The click on "Exit".
  void OnExit();

  // The player's country owns no land and does not go on as another: the game is over for its player. The rebels
  // and the null country never lose.
  static bool IsCountryLost(const CCountryTag& player);
  // The music the outcome chooses for the player's country: the winning faction's when the player belongs to
  // it, else the neutral piece; equal rounded shares have no winner.
  static const char* ChooseMusic(const CCountryTag& player);

  CFixedWindow* GetWindow() const { return m_Window; }
  CGui* GetGui() const override;
  CScene* GetScene() override { return &m_Scene; }
  CTorGraphics* GetGraphics() const override { return m_Graphics; }
  // The element's tooltip under the mouse, shown 40 pixels right of and 20 below it.
  void GetMouseTooltip(SToolTipText& result) override;
  CClock* GetTimer() override { return m_Timer.get(); }
  CRenderView* GetRenderView() const override { return m_RenderView; }
  CMapCamera* GetCamera() override { return m_Camera.get(); }
  CMapCamera* GetMapCamera() override { return m_Camera.get(); }
  CTorApplication* GetApplication() const override { return m_Application; }
  CCountryTag GetPlayerTag() const override;
  void GetElementTooltip(SToolTipText& result, CGuiObject* element) override;

private:
  void PlayClosingMusic() const;

  CTorGraphics* m_Graphics;
  CTorGui* m_Gui;
  CTorApplication* m_Application;
  SExitHooks m_Hooks;
  std::unique_ptr<CClock> m_Timer;
  CFixedWindow* m_Window = nullptr;
  CList<CInputEvent> m_InputEvents;
  CScene m_Scene;
  CRenderView* m_RenderView = nullptr;
  std::unique_ptr<CMapCamera> m_Camera;
  CButtonObserverGlue<CBackEndIdler> m_ExitObserver;
};
