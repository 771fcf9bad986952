// CSaveTransfer: a network game started from a save. The host compresses the save it read and sends it over the
// session's stream endpoint to every other player's machine, whose progress the player list shows; a machine that
// holds a file of the same name and checksum loads its own copy, any other checks what arrived, loads it and keeps
// it in its save folder under a name made here. The room's transfer flag blocks play meanwhile.
#pragma once

#include "core/byteblob.h"
#include "core/string.h"
#include "net/largefile.h"

#include <cstdint>
#include <memory>

class CGameSetup;
class CHumanItem;
class CSession;

class CSaveTransfer : public CLargefileHandlerInterface
{
public:
  // What the update of a receiving machine found.
  enum EReceived : int32_t
  {
    WAITING,
    // The save is in the game state.
    LOADED,
    // Nothing usable arrived: the room starts from the calendar.
    FAILED,
  };

  explicit CSaveTransfer(CGameSetup* room) : m_Room(room) {}
  ~CSaveTransfer() override;

  // Host: the save compressed and a transfer started to every other player's machine. False, with the log line
  // "compression " and the reason and "COMPRESS_ERROR" in the chat, when it does not compress: nothing is sent.
  bool Send(const CByteBlob& raw, const CString& fileName);
  // Host: the compressed save to the entry's machine; nothing before a save was sent, nor to this machine.
  void SendTo(CHumanItem& entry);
  // Host: every other entry's transfer is pumped; true once none is left incomplete.
  bool UpdateSending();
  // Receiver: the announced transfer pumped and, once whole, the save loaded.
  EReceived UpdateReceiving();
  bool IsReceiving() const { return m_Receiver != nullptr; }
  // "resetgame": the save read here is forgotten; a player who joins later gets no transfer.
  void Reset();

  const CByteBlob& GetCompressedSave() const { return m_Compressed; }
  int32_t GetChecksum() const { return m_Checksum; }

  void OnProgress(int32_t user, float progress, bool done) override;
  void OnTransferStarted(CLargefileHandler* handler) override;
  CSession* GetSession() override;

  // The name a peer's save is kept under in the save folder: the name it gave made a save name, or empty when it
  // would leave the folder.
  static CString MakeReceivedName(const CString& name);

private:
  // A transfer's error, once, in the chat.
  void ShowError(CLargefileHandler& transfer) const;
  EReceived LoadReceived();
  void Fail(const CString& reason);

  CGameSetup* m_Room;
  CByteBlob m_Compressed;
  CString m_SentName;
  int32_t m_Checksum = -1;
  std::unique_ptr<CLargefileHandler> m_Receiver;
  bool m_KeptEndpoint = false;
};
