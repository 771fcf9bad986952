// Moving one whole file (a compressed save) from one machine of a session to another, with its progress told to
// every machine. A transfer is a pair of handlers under one id, the sender's and the receiver's, tied by three
// commands: the start, the chunks (in the command variant, 1024 bytes each) and the progress reports. The TCP
// variant carries the file whole over the machines' stream endpoints, host to client, and only its progress
// as commands. One observer, under a fixed id, hears of every transfer on a machine.
#pragma once

#include "core/byteblob.h"
#include "core/string.h"
#include "net/command.h"
#include "script/id.h"

#include <cstdint>
#include <deque>
#include <memory>

class CSession;
class CTcpSocket;
class CTcpException;
class CLargefileHandler;

// What the screens tell of transfers: the one instance is entered under FIXED_ID, where the transfers find it.
class CLargefileHandlerInterface : public CReferenceObject
{
public:
  static const CID FIXED_ID;

  CLargefileHandlerInterface() : CReferenceObject(FIXED_ID) {}

  // A machine reported its progress, 0 to 1; done when it already had the file.
  virtual void OnProgress(int32_t user, float progress, bool done) = 0;
  // A start command made or updated the handler; a handler it made is the observer's to delete.
  virtual void OnTransferStarted(CLargefileHandler* handler) = 0;
  // The session to which a handler made by a start command attaches.
  virtual CSession* GetSession() = 0;

  // Null when no observer is entered.
  static CLargefileHandlerInterface* Find();
};

class CLargefileHandler : public CReferenceObject
{
public:
  static constexpr int32_t CHUNK_SIZE = 1024;
  // The largest file that travels: what the compression helpers take.
  static constexpr int32_t MAX_FILE_SIZE = 50000000;

  // The null id takes a new run-time id; any other is entered as it is (a receiver takes its sender's). peer:
  // the machine the handler's commands go to; a receiver's own machine.
  CLargefileHandler(const CID& id, int32_t peer);
  ~CLargefileHandler() override;

  virtual void Attach(CSession* session) { m_Session = session; }
  // Cuts the file into chunks and announces it to the peer; SendNextChunk sends them one by one.
  virtual void Send(const CByteBlob& blob);
  virtual void SendNextChunk();
  virtual bool IsComplete() const { return m_Received == m_Expected; }
  // What arrived so far; the TCP variant's is null until the file is whole.
  virtual const CByteBlob* GetData() const { return &m_Data; }
  // Once a frame.
  virtual void Update() {}

  void SetComplete() { m_Received = m_Expected; }
  // received / expected; 0 while nothing is expected.
  float GetProgress() const;
  // Tells every machine that this one has the file already.
  void AnnounceDone();
  void SetNameAndChecksum(const CString& name, int32_t checksum);
  const CString& GetName() const { return m_Name; }
  int32_t GetChecksum() const { return m_Checksum; }
  bool IsOk() const { return m_Ok; }
  const CString& GetErrorText() const { return m_ErrorText; }
  int32_t GetErrorCode() const { return m_ErrorCode; }
  // Whether the latest error was shown, which it is from now on.
  bool TakeErrorShown();
  void SetError(const CString& text, int32_t code);

  int32_t GetPeer() const { return m_Peer; }
  int32_t GetExpected() const { return m_Expected; }
  int32_t GetReceived() const { return m_Received; }
  void SetExpected(int32_t expected) { m_Expected = expected; }
  CSession* GetSession() const { return m_Session; }
  // A chunk of the command variant arrived: appended unless the file is whole.
  void ReceiveChunk(const CByteBlob& chunk);

protected:
  // Posts a command aimed at the peer's address and port.
  void PostToPeer(std::unique_ptr<CCommand> command);
  void PostProgress(float progress, bool done);

  std::deque<CByteBlob> m_Chunks;
  CByteBlob m_Data;
  int32_t m_Expected = 0;
  int32_t m_Received = 0;
  int32_t m_ChunkSize = CHUNK_SIZE;
  bool m_Sending = false;
  CSession* m_Session = nullptr;
  int32_t m_Peer;
  CString m_Name;
  int32_t m_Checksum = -1;
  bool m_Ok = true;
  CString m_ErrorText = "undefined error";
  int32_t m_ErrorCode = 0;
  bool m_ErrorShown = true;
};

// The TCP variant: the host's server or a client's endpoint is shared by every handler of the session.
class CTcpLargefileHandler : public CLargefileHandler
{
public:
  CTcpLargefileHandler(const CID& id, int32_t peer);
  // Closes the peer's connection and lets the endpoint go with its last handler.
  ~CTcpLargefileHandler() override;

  // Makes the session's endpoint when it has none: the server on the host, a client elsewhere.
  void Attach(CSession* session) override;
  // Queues the file for the peer (kept until the peer has announced itself) and announces it.
  void Send(const CByteBlob& blob) override;
  void SendNextChunk() override {}
  const CByteBlob* GetData() const override { return m_ReceivedFile.get(); }
  // Pumps the endpoint; the host offers what waits, a client reports its progress and takes the whole file.
  void Update() override;

  // The port of the endpoints made from now on; 1634 unless a test gives another (0: any free one).
  static void SetTcpPort(int32_t port);
  // The endpoint of a session; null while it has none.
  static CTcpSocket* GetEndpoint(const CSession* session);

private:
  struct SPendingSend
  {
    uint32_t address = 0;
    uint16_t port = 0;
    std::unique_ptr<CByteBlob> blob;
  };

  void Caught(const CTcpException& exception, const char* line);
  // The blob to the server for the peer's connection from the address; false, the blob kept, without one.
  bool OfferTo(std::unique_ptr<CByteBlob>& blob, uint32_t address);
  void OfferPending();
  void ReportProgress();

  std::deque<SPendingSend> m_Pending;
  int32_t m_Reported = 0;
  std::unique_ptr<CByteBlob> m_ReceivedFile;
  // The endpoint this handler holds a use of.
  const CSession* m_Using = nullptr;
};

// Keeps the endpoints when their last handler goes, until ReleaseTcpEndpoint, which deletes those no handler
// uses.
void KeepTcpEndpoint();
void ReleaseTcpEndpoint();

// Announces a file to the peer; runs on the peer alone.
class CStartFileTransfer : public CCommand
{
public:
  CStartFileTransfer();
  CStartFileTransfer(int32_t size, const CID& handler, int32_t checksum, const CString& name, int32_t type,
                     int32_t target);
  CStartFileTransfer(const CStartFileTransfer& other) = default;

  int32_t GetType() const override;
  bool IsControlCommand() const override { return true; }
  std::unique_ptr<CCommand> Clone(const CString& sourceName) const override { return CloneAs(*this, sourceName); }
  // A size from 0 to the largest file, a known variant and a plain file name.
  bool IsValid() const override;
  void Execute() override;

  // "size", "handler", "data", "name", "type".
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;

  int32_t GetSize() const { return m_Size; }
  const CID& GetHandler() const { return m_Handler; }
  int32_t GetChecksum() const { return m_Checksum; }
  const CString& GetName() const { return m_Name; }
  int32_t GetVariant() const { return m_Variant; }

private:
  int32_t m_Size = 0;
  CID m_Handler;
  int32_t m_Checksum = -1;
  CString m_Name;
  int32_t m_Variant = 0;
  int32_t m_Target = 0;
};

// One chunk of the command variant; runs on the peer alone.
class CSendChunk : public CCommand
{
public:
  CSendChunk();
  CSendChunk(const CByteBlob& data, const CID& handler);
  CSendChunk(const CSendChunk& other) = default;

  int32_t GetType() const override;
  bool IsControlCommand() const override { return true; }
  std::unique_ptr<CCommand> Clone(const CString& sourceName) const override { return CloneAs(*this, sourceName); }
  // Not empty, and no longer than a chunk.
  bool IsValid() const override;
  void Execute() override;

  // "data" as Base64 text, "handler".
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;

  const CByteBlob& GetData() const { return m_Data; }
  const CID& GetHandler() const { return m_Handler; }

private:
  CByteBlob m_Data;
  CID m_Handler;
};

// A machine's progress, run on every machine.
class CChunkReceived : public CCommand
{
public:
  CChunkReceived();
  // The progress is kept in thousandths, rounded to the nearest.
  CChunkReceived(int32_t user, float progress, bool done);
  CChunkReceived(const CChunkReceived& other) = default;

  int32_t GetType() const override;
  bool IsControlCommand() const override { return true; }
  std::unique_ptr<CCommand> Clone(const CString& sourceName) const override { return CloneAs(*this, sourceName); }
  // From the machine it reports for.
  bool IsValid() const override;
  void Execute() override;

  // "user", "up" (0.000 to 1.000), "announcedone".
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;

  int32_t GetUser() const { return m_User; }
  // In thousandths.
  int32_t GetProgress() const { return m_Progress; }
  bool IsDone() const { return m_Done; }

private:
  int32_t m_User = -1;
  int32_t m_Progress = 0;
  bool m_Done = false;
};

// bzip2 buffer to buffer (block size 9, work factor 30), at most 50,000,000 bytes out; false, out unchanged, on
// any failure.
bool CompressBlob(const CByteBlob& in, CByteBlob& out);
bool DecompressBlob(const CByteBlob& in, CByteBlob& out);

// "year-month-day hour:minute", optionally ":second", which is ignored; a missing piece gives 0.
void ParseDateTime(const CString& text, int32_t& year, int32_t& month, int32_t& day, int32_t& hour, int32_t& minute);
