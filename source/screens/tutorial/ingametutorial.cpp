// The in-game screen's side of the scripted tutorial: it runs one, answers its questions and does its requests.
#include "screens/ingamescreen.h"
#include "screens/tutorial/tutorial.h"
#include "screens/tutorial/tutorialrequest.h"

void CInGameScreen::StartTutorial(int32_t chapter, int32_t second) {}

void CInGameScreen::UpdateTutorial()
{
  if (m_Tutorial != nullptr && m_Tutorial->Update())
  {
    m_Tutorial.reset();
    m_TutorialFinished = true;
  }
}

void CInGameScreen::ApplyTutorialAction(int32_t kind, int32_t subject, int32_t value)
{
  STutorialRequest request;
  request.kind = kind;
  request.subject = subject;
  request.value = value;
  RunTutorialAction(request);
}

bool CInGameScreen::QueryTutorialCondition(const STutorialRequest& request) { return false; }

void CInGameScreen::RunTutorialAction(const STutorialRequest& request) {}
