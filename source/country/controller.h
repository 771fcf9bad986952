// CController: what a country's commands reach the session through. The game state hands one to each
// country, its units and its deployments; so far it carries the session alone.
#pragma once

class CSession;

class CController
{
public:
  explicit CController(CSession* session = nullptr) : m_Session(session) {}
  // Not owned; null while no session runs.
  CSession* GetSession() const { return m_Session; }
  void SetSession(CSession* session) { m_Session = session; }

private:
  CSession* m_Session;
};
