/*
 * Carries a save from the host to the other players. On the host, Send compresses the save once
 * and gives each player list entry its own handler, which UpdateSending then drives until none is
 * left waiting. On a receiver, OnTransferStarted takes over the incoming handler and
 * UpdateReceiving polls it, ending in LoadReceived. The checksum of the file on disk travels
 * along, so a machine that already has the same file loads its own copy instead of the data.
 */
#include "frontend/gamesetup/savetransfer.h"

#include "core/exception.h"
#include "core/log.h"
#include "files/safename.h"
#include "files/virtualfilesystem.h"
#include "frontend/frontendview.h"
#include "frontend/gamesetup.h"
#include "frontend/humanitem.h"
#include "gui/fixedwindow.h"
#include "gui/listbox.h"
#include "gui/textbox.h"
#include "ingame/saving.h"
#include "log/logcategories.h"
#include "net/session.h"
#include "script/id.h"
#include "script/version.h"
#include "state/currentgamestate.h"
#include "state/savereader.h"
#include "system/systeminterface.h"
#include "text/localisedtext.h"

#include <memory>

namespace
{
CString Localised(const char* key) { return GetText(TEXT_TAG, key).ToString(GetDisplayGrammar()); }

// 0 for a file that is missing or cannot be read: such a machine receives the data.
int32_t LocalChecksum(const CString& name)
{
  if (name.IsEmpty() || !IsSafeFileName(name))
    return 0;
  try
  {
    return FileChecksum(GetSavePath(name));
  }
  catch (const CFileException&)
  {
    return 0;
  }
}
} // namespace

// Gives the endpoint back only if Send took it and Reset has not released it since.
CSaveTransfer::~CSaveTransfer()
{
  if (m_KeptEndpoint)
    ReleaseTcpEndpoint();
}

CSession* CSaveTransfer::GetSession() { return m_Room->GetSession(); }

// The name comes from the sending machine, so it is made into a file name and checked before any
// path is built from it. An empty result means refused, and callers must test for it.
CString CSaveTransfer::MakeReceivedName(const CString& name)
{
  CString fileName;
  if (!MakeSaveFileName(name, fileName) || fileName.IsEmpty() || !IsSafeFileName(fileName))
    return CString();
  return fileName;
}

// Failure to compress returns before any member changes, so an earlier save stays ready to send. A
// failed checksum comes later and empties m_Compressed, after which SendTo sends nothing.
bool CSaveTransfer::Send(const CByteBlob& raw, const CString& fileName)
{
  CSession* session = GetSession();
  if (session == nullptr)
    return false;
  const float start = GetTime();
  CByteBlob compressed;
  // An empty result is no save: the receivers would load nothing as if it were one.
  if (raw.IsEmpty() || !CompressBlob(raw, compressed) || compressed.IsEmpty())
  {
    KLOG(LOG_RANDOM) << "compression " << "the save " << fileName << " does not compress" << std::endl;
    m_Room->ShowNotice(Localised("COMPRESS_ERROR"));
    return false;
  }
  KLOG(LOG_MESSAGING_DEBUG) << "File compressed in " << GetTime() - start << " to size " << compressed.GetSize()
                            << " and base64 size " << compressed.ToBase64Text().GetLength() << std::endl;
  // Moved only after the log line above has read its size.
  m_Compressed = std::move(compressed);
  m_SentName = fileName;
  try
  {
    // Taken from the file on disk and not from raw, because receivers compare it with the checksum
    // of their own file. The save must therefore already be stored under this name.
    m_Checksum = FileChecksum(GetSavePath(fileName));
  }
  catch (const CFileException& exception)
  {
    KLOG(LOG_RANDOM) << "compression " << exception.GetText() << std::endl;
    m_Room->ShowNotice(Localised("COMPRESS_ERROR"));
    m_Compressed.Clear();
    return false;
  }
  KLOG(LOG_MESSAGING_DEBUG) << "Sending " << fileName << " with chksum " << m_Checksum << std::endl;
  // The endpoint stays between transfers, for players who join later.
  KeepTcpEndpoint();
  m_KeptEndpoint = true;
  m_Room->ShowNotice(Localised("TRANSERING_SAVE"));
  CGuiListbox* players = m_Room->GetPlayerList();
  for (int32_t index = 0; players != nullptr && index < players->GetItemCount(); ++index)
    if (auto* entry = dynamic_cast<CHumanItem*>(players->GetItem(index)))
      SendTo(*entry);
  return true;
}

// Works from the data Send left in m_Compressed, so it can serve a single entry without
// compressing again.
void CSaveTransfer::SendTo(CHumanItem& entry)
{
  CSession* session = GetSession();
  const int32_t machine = entry.GetPlayer().GetMachineId();
  // This machine holds the file it read.
  if (session == nullptr || m_Compressed.IsEmpty() || machine == session->GetMachineId())
    return;
  auto transfer = std::make_unique<CTcpLargefileHandler>(CID(), machine);
  transfer->Attach(session);
  transfer->SetNameAndChecksum(m_SentName, m_Checksum);
  transfer->Send(m_Compressed);
  transfer->SendNextChunk();
  // Checked before the handler is moved into the entry, as transfer is null afterwards.
  if (!transfer->IsOk())
    ShowError(*transfer);
  entry.SetTransfer(std::move(transfer));
}

// Called on every update of a transfer; TakeErrorShown keeps one failure from raising its notice
// each time. It is asked only once the transfer has failed.
void CSaveTransfer::ShowError(CLargefileHandler& transfer) const
{
  if (!transfer.IsOk() && !transfer.TakeErrorShown())
    m_Room->ShowNotice(transfer.GetErrorText());
}

// True when no entry has an unfinished transfer, which includes an empty or missing list. A
// transfer that completes during this very call still counts as waiting, so the answer turns true
// one call later.
bool CSaveTransfer::UpdateSending()
{
  bool waiting = false;
  CGuiListbox* players = m_Room->GetPlayerList();
  CSession* session = GetSession();
  for (int32_t index = 0; players != nullptr && index < players->GetItemCount(); ++index)
  {
    auto* entry = dynamic_cast<CHumanItem*>(players->GetItem(index));
    CLargefileHandler* transfer = entry != nullptr ? entry->GetTransfer() : nullptr;
    if (transfer == nullptr || transfer->IsComplete() ||
        (session != nullptr && entry->GetPlayer().GetMachineId() == session->GetMachineId()))
      continue;
    transfer->Update();
    ShowError(*transfer);
    waiting = true;
  }
  return !waiting;
}

void CSaveTransfer::OnTransferStarted(CLargefileHandler* handler)
{
  if (handler == nullptr)
    return;
  // Files come from the host alone, whose own sends are its entries'.
  if (GetMultiplayerMode() != 2)
    return;
  // Takes ownership of the handler. Resetting the pointer to the handler it already holds would
  // delete that handler and leave it dangling, hence the comparison.
  if (m_Receiver.get() != handler)
    m_Receiver.reset(handler);
  const CString name = MakeReceivedName(handler->GetName());
  m_Room->SetReceivedSave(name);
  const int32_t local = LocalChecksum(name);
  // A local checksum of 0 stands for no readable file and must not count as a match, even if the
  // sender's checksum is 0 too.
  if (!name.IsEmpty() && local != 0 && handler->GetChecksum() == local)
  {
    // Complete without any data: the next UpdateReceiving goes straight on to LoadReceived, which
    // finds the same match and reads the local file.
    handler->SetComplete();
    handler->AnnounceDone();
    m_Room->ShowNotice(Localised("LOADING_LOCAL_SAVE"));
  }
  else
    m_Room->ShowNotice(Localised("TRANSERING_SAVE"));
}

void CSaveTransfer::OnProgress(int32_t user, float progress, bool done)
{
  CGuiListbox* players = m_Room->GetPlayerList();
  LocalisedText text = GetText(TEXT_TAG, "SAVE_PROG");
  // The cast cuts the fraction off: 0.999 shows as 99, so 100 does not appear early through
  // rounding.
  text.SetArgument("VALUE", static_cast<int32_t>(progress * 100.0f));
  const CString shown = CString(done ? "\xA7G" : "\xA7Y") + text.ToString(GetDisplayGrammar()) + "\xA7W";
  for (int32_t index = 0; players != nullptr && index < players->GetItemCount(); ++index)
  {
    auto* entry = dynamic_cast<CHumanItem*>(players->GetItem(index));
    if (entry == nullptr || entry->GetPlayer().GetMachineId() != user)
      continue;
    if (CFixedWindow* window = entry->GetWindow())
      if (CTextBox* box = window->GetTextBox("save_progress"))
        box->SetText(shown);
    // This is what lets UpdateSending stop waiting for the entry.
    if (done && entry->GetTransfer() != nullptr)
      entry->GetTransfer()->SetComplete();
  }
}

// Also FAILED when there is no handler. Since the handler is dropped after the load, a call after
// LOADED answers FAILED, so the caller has to stop polling at the first result other than WAITING.
CSaveTransfer::EReceived CSaveTransfer::UpdateReceiving()
{
  if (m_Receiver == nullptr)
    return FAILED;
  m_Receiver->Update();
  ShowError(*m_Receiver);
  if (!m_Receiver->IsComplete())
    return WAITING;
  // Executed before the load, so that what these commands change does not land on the freshly
  // loaded state.
  if (CSession* session = GetSession())
    session->ExecuteCommands();
  const EReceived result = LoadReceived();
  m_Receiver.reset();
  return result;
}

CSaveTransfer::EReceived CSaveTransfer::LoadReceived()
{
  const CString name = MakeReceivedName(m_Receiver->GetName());
  if (name.IsEmpty())
  {
    Fail("the save's name " + m_Receiver->GetName() + " is refused");
    return FAILED;
  }
  const CString path = GetSavePath(name);
  std::unique_ptr<CByteBlob> save;
  const int32_t local = LocalChecksum(name);
  // With an own copy, save stays null; each later use of it is under the opposite condition.
  const bool ownCopy = local != 0 && m_Receiver->GetChecksum() == local;
  if (!ownCopy)
  {
    const CByteBlob* data = m_Receiver->GetData();
    KLOG(LOG_MESSAGING_DEBUG) << "Received " << (data != nullptr ? data->GetSize() : 0) << std::endl;
    save = std::make_unique<CByteBlob>();
    // Nothing, or more than a save may be, is no save: it is neither loaded nor kept.
    if (data == nullptr || !DecompressBlob(*data, *save) || save->IsEmpty())
    {
      Fail("the received save " + name + " does not decompress");
      return FAILED;
    }
    // A save begins with its date; anything else would read as an empty game.
    SSaveHead head;
    // Tested before the game state is touched, so a refused save leaves the current game as it
    // was.
    if (!ReadSaveHead(*save, head))
    {
      Fail("the received save " + name + " is no save");
      return FAILED;
    }
  }
  SetRandomModeFlag(false);
  bool loaded = false;
  if (ownCopy)
    loaded = CCurrentGameState::GetInstance()->LoadSaveFile(VirtualFileSystem::GetRealPath(path));
  else
  {
    // The reader takes its blob over, while the original bytes are still needed for the file
    // written below.
    auto copy = std::make_unique<CByteBlob>(*save);
    const std::unique_ptr<ScriptReader> reader = MakeSaveReader(std::move(copy), "UNNAMED_SESSION");
    loaded = CCurrentGameState::GetInstance()->LoadSaveGame(*reader);
  }
  // Switched back before the result is looked at, so a load that reports failure restores the flag
  // too.
  SetRandomModeFlag(true);
  if (!loaded)
  {
    Fail("the received save " + name + " does not load");
    return FAILED;
  }
  if (!ownCopy)
  {
    // Stored only once it has loaded, so a save that fails to load does not replace a local file.
    // A failed write is merely logged, as the game is already in memory.
    try
    {
      VirtualFile file(path, FileStream::TYPE_BINARY, true);
      file.WriteData(save->GetData(), static_cast<int32_t>(save->GetSize()));
    }
    catch (const CException&)
    {
      KLOG(LOG_MESSAGING_DEBUG) << "failed to store game locally" << std::endl;
    }
    // Only for received data; OnTransferStarted makes the announcement for a matching local file.
    m_Receiver->AnnounceDone();
    m_Room->ShowNotice(Localised("SAVE_TRANSFER_DONE"));
  }
  return LOADED;
}

// The reason goes to the log alone; the player sees the same notice as for a failed compression.
void CSaveTransfer::Fail(const CString& reason)
{
  KLOG(LOG_RANDOM) << "compression " << reason << std::endl;
  m_Room->ShowNotice(Localised("COMPRESS_ERROR"));
}

void CSaveTransfer::Reset()
{
  m_Compressed.Clear();
  m_SentName = CString();
  m_Checksum = -1;
  m_Receiver.reset();
  if (m_KeptEndpoint)
    ReleaseTcpEndpoint();
  // Cleared so that the destructor does not release the endpoint a second time.
  m_KeptEndpoint = false;
}
