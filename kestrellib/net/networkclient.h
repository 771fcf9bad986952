// CNetworkClient: the transport of a joining machine. It connects to one host, obtains a machine id, receives
// the game state, the tick and the host's ordered stream of commands, and sends the commands posted here to
// the host, which numbers them and sends them back to every machine: a command posted here runs here only
// when it comes back. It takes nothing from any other peer.
#pragma once

#include "net/sessionconnection.h"
#include "net/sessionmessage.h"

#include <cstdint>
#include <deque>
#include <memory>

class CClock;

class CNetworkClient : public CSessionConnection
{
public:
  // How long a poll takes events, in milliseconds: a poll lasts this long.
  static constexpr uint32_t CLIENT_SERVICE_TIMEOUT = 35;
  // Limits of Connect: the host's answer to the connection attempt, then a running state.
  static constexpr double CONNECT_SECONDS = 3.0;
  static constexpr double JOIN_SECONDS = 30.0;
  // The disconnect of ConnectAndWait waits at most this long for the host's answer.
  static constexpr double QUERY_LEAVE_SECONDS = 30.0;

  // The server as a host name or dotted address, or as a number (which also becomes the session's numeric
  // address).
  CNetworkClient(CSession* session, const CString& server, uint16_t port, uint32_t incomingBandwidth,
                 uint32_t outgoingBandwidth);
  CNetworkClient(CSession* session, uint32_t serverAddress, uint16_t port, uint32_t incomingBandwidth,
                 uint32_t outgoingBandwidth);
  ~CNetworkClient() override;

  bool HasFailed() const override { return GetHost() == nullptr; }
  // Blocks while it connects and asks for a machine id, pumping its own session, until the session runs or
  // awaits the game state (or is banned, held by a host whose game runs, or has the wrong version): true.
  // False, with "Connection Failed", when the host does not answer within 3 seconds or no such state comes
  // within 30; false at once in a session whose version differs from the host's.
  bool Connect(bool rejoin, int32_t argument) override;
  // Leaves the host, waiting at most the milliseconds for its answer.
  void Disconnect(int32_t milliseconds) override;
  // A target-asynchronous command goes to the host at once, unstamped and unnumbered; any other is numbered
  // and waits for the end of the next poll. Either is marked as this machine's.
  bool Post(std::unique_ptr<CCommand> command) override;
  void Poll(int32_t rejoinPhase) override;
  // Asks the host for its version and session type without joining; the type (0 when none came).
  int32_t ConnectAndWait(int32_t secondsFactor) override;
  bool HasSentCommandsBefore(int32_t tick) override { return m_AllSent && m_LastSendTick < tick; }
  uint32_t GetHostAddress() override { return m_ServerAddress; }
  void CopyQueuedCommands(CommandList& out) const override;
  void SendQueuedCommands() override;

  const CString& GetServerName() const { return m_ServerName; }

  // The search for hosted games on the local network: every address of the /24 around the search address,
  // on the client's port, one contact attempt per update; each host that answers is asked for its game and
  // listed once it reports status 1 or 2. While it searches, Poll does nothing.
  // The blocking form: each of the addresses 1 to 254 of the /24 in turn, its answers taken 35 ms per event;
  // every game whose host reported a status other than 0 is listed, as often as its name came. About 9 seconds.
  std::vector<CSessionConfiguration> GetLocalGames() override;
  void StartLocalGameSearch() override;
  void StopLocalGameSearch() override;
  // One step: contacts the next address (after a full pass, retries the silent ones once 5 seconds passed
  // since the last attempt), then takes the answers that came. The games found so far, in order of finding.
  const std::vector<CSessionConfiguration>& UpdateLocalGameSearch() override;
  bool IsSearchingLocalGames() override { return m_Searching; }
  // The address whose /24 the search sweeps; this machine's own by default.
  void SetSearchAddress(const CString& addressText) { m_SearchAddress = addressText; }

  struct SLocalGameCandidate
  {
    // Not contacted, or contacted and lost.
    static constexpr int32_t NOT_CONTACTED = -1;
    static constexpr int32_t ASKED = 0;
    static constexpr int32_t LISTED = 3;

    uint32_t address = 0;
    CString text;
    // NOT_CONTACTED, ASKED, the game status the host reported (1 or 2), or LISTED.
    int32_t status = NOT_CONTACTED;
  };
  const std::vector<SLocalGameCandidate>& GetLocalGameCandidates() const { return m_Candidates; }

private:
  void CreateHost(uint32_t incomingBandwidth, uint32_t outgoingBandwidth);
  // One service call that gives only the server peer's events: any other peer is reset and its packets
  // dropped. Answers as enet_host_service does.
  int ServiceServer(_ENetEvent& event, uint32_t timeout);
  // Starts a connection attempt to the server; false when ENet had no slot for it.
  bool ConnectTo(uint32_t address);
  void DropServer();
  // A session message during a poll.
  void HandleMessage(const uint8_t* data, uint32_t length);
  void HandleCommand(const uint8_t* data, uint32_t length);
  void CheckVersion();
  // Compares the host's version with the own; a different one sets state 14 and logs both.
  void CompareVersion(const CVersion& received);
  bool SendToServer(uint8_t channel, const CByteBlob& bytes);
  // The candidate of an address, appended (not contacted, no text) when there is none.
  SLocalGameCandidate& CandidateOf(uint32_t address);
  void HandleSearchEvent(_ENetEvent& event, int32_t& type);
  // Disconnects and resets the peer slots; only those not connected when the flag is set.
  void ResetSearchPeers(bool unconnectedOnly);

  CString m_ServerName;
  uint32_t m_ServerAddress = 0;
  _ENetPeer* m_ServerPeer = nullptr;
  std::deque<std::unique_ptr<CCommand>> m_Queue;
  CSessionMessageReader m_Reader;
  std::unique_ptr<CClock> m_UpdateStopwatch;
  uint32_t m_NextIdentity = 1;
  int32_t m_LastSendTick = 0;
  bool m_AllSent = true;
  int32_t m_LastAnnouncedTick = 0;
  // The connection request went out: the host's commands may come before its answer does.
  bool m_Requested = false;
  bool m_Kicked = false;

  CString m_SearchAddress;
  std::vector<SLocalGameCandidate> m_Candidates;
  size_t m_ScanIndex = 0;
  bool m_Searching = false;
  CSessionMessageReader m_SearchReader;
  std::unique_ptr<CClock> m_SearchStopwatch;
};

// The 255 addresses of the /24 around a dotted address (its text up to the last "." and 1 to 255), as texts;
// none when the text holds no ".".
std::vector<CString> LocalSubnetAddresses(const CString& addressText);
