/*
 * Keeps the one music device and the state that outlives it, and steps through the current file
 * list by calling the device's own Play. The state sits in function-local statics, so it is ready
 * at first use whatever the order of static initialisation.
 */
#include "audio/music.h"

#include <memory>
#include <utility>

namespace
{
std::unique_ptr<CMusic>& Holder()
{
  static std::unique_ptr<CMusic> device;
  return device;
}
} // namespace

CMusic::CMusic() { PlayState() = STATE_STOPPED; }

int32_t& CMusic::PlayState()
{
  static int32_t state = STATE_STOPPED;
  return state;
}

int32_t& CMusic::StoredVolume()
{
  static int32_t volume = 0;
  return volume;
}

CFileList& CMusic::FileList()
{
  static CFileList list;
  return list;
}

void CMusic::SetFileList(CFileList list) { FileList() = list; }

void CMusic::PlayNextWhenDone()
{
  if (PollEvents() || PlayState() == STATE_STOPPED)
    PlayNext();
}

void CMusic::PlayNextInList()
{
  CFileList& list = FileList();
  if (list.IsEmpty())
    return;
  // The position moves on even when Play fails, so the next call tries the following file.
  Play(list.GetFileName(list.NextPosition()));
}

void CMusic::PlayFirstInList()
{
  const CFileList& list = FileList();
  if (list.IsEmpty())
    return;
  Play(list.GetFileName(0));
}

CMusic* GetMusicDevice()
{
  std::unique_ptr<CMusic>& holder = Holder();
  if (!holder)
    holder = std::make_unique<CNullMusic>();
  return holder.get();
}

void SetMusicDevice(CMusic* device)
{
  std::unique_ptr<CMusic>& holder = Holder();
  // Resetting the holder to the pointer it already owns would delete the device and keep a
  // dangling pointer.
  if (holder.get() != device)
    holder.reset(device);
}

void ClearMusicDevice() { Holder().reset(); }
