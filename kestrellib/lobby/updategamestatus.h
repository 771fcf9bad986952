// CUpdateGameStatus ("updategamestatus"): a lobby client reports a launched game's new status and, for a finished
// game, its winner and the players who drew; the server stores the status, counts the result in the players' ladder
// rows and queues the rating calculation. Nothing is answered.
#pragma once

#include "lobby/logincommands.h"
#include "script/keywords.h"

#include <cstdint>
#include <vector>

class CMetaserverUserDirectory;

class CUpdateGameStatus : public TLobbyRequest<CUpdateGameStatus, KEYWORD_UPDATEGAMESTATUS>
{
public:
  CUpdateGameStatus(int32_t game = 0, int32_t status = 0, const CString& user = CString(),
                    const CString& password = CString(), const CString& winner = CString(),
                    std::vector<CString> drawers = {})
      : TLobbyRequest(user, password), m_Game(game), m_Status(status), m_Winner(winner), m_Drawers(std::move(drawers))
  {
  }
  // The inherited members, then "status", "identity" (the game id, after the command's own), "winner" and
  // "userslist".
  void WriteMembers(ScriptWriter& writer) const override;
  // Every "identity" is taken for the game id.
  void ReadMember(ScriptReader& reader, int32_t key) override;
  void Execute() override;

  int32_t GetGame() const { return m_Game; }
  int32_t GetStatus() const { return m_Status; }
  const CString& GetWinner() const { return m_Winner; }
  const std::vector<CString>& GetDrawers() const { return m_Drawers; }

private:
  // The finished game's players counted in the ladder and the calculation queued; false after a failure (logged).
  void CountResult(CMetaserverUserDirectory& directory);

  int32_t m_Game;
  int32_t m_Status;
  CString m_Winner;
  std::vector<CString> m_Drawers;
};
