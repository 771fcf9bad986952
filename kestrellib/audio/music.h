// CMusic: the one music device, its null device and holder. The play state, the stored volume and the
// current file list belong to the class, shared by every device.
#pragma once

#include "audio/filelist.h"
#include "core/string.h"

#include <cstdint>

class CMusic
{
public:
  enum EPlayState : int32_t
  {
    STATE_STOPPED = 0,
    STATE_RUNNING = 1,
    STATE_PAUSED = 2,
  };

  // Every new device starts stopped.
  CMusic();
  CMusic(const CMusic&) = delete;
  CMusic& operator=(const CMusic&) = delete;
  virtual ~CMusic() = default;

  // The current list becomes a copy of the folder and files, at position 0.
  virtual void SetFileList(CFileList list);
  // Opens the file and plays it from its beginning; the play state stays as it is. False when the file
  // could not be played.
  virtual bool Play(CString file) = 0;
  // Runs stopped or paused music with the stored volume; the state becomes running.
  virtual bool Start() = 0;
  // Stops and rewinds running or paused music; the state becomes stopped.
  virtual bool Stop() = 0;
  // Pauses running music; runs stopped or paused music.
  virtual bool TogglePause() = 0;
  // Stores and applies a level in hundredths of a decibel, -10000 (silent) to 0 (full).
  virtual bool SetVolume(int32_t level) = 0;
  virtual bool SetVolumeFraction(float fraction) = 0;
  virtual int32_t GetVolume() = 0;
  // -10000 (left) to 10000 (right).
  virtual bool SetBalance(int32_t balance) = 0;
  virtual int32_t GetBalance() = 0;
  // True once when the file being played has reached its end since the last call, while the state is
  // running; the state still says running afterwards.
  virtual bool PollEvents() = 0;
  // Plays the current list's next file (after the last, the first again); nothing for an empty list.
  virtual void PlayNext() = 0;
  // Plays the current list's first file and leaves the position.
  virtual void PlayFirst() = 0;
  // The state is running.
  virtual bool IsPlaying() = 0;

  // PlayNext when the file has ended or the music is stopped.
  void PlayNextWhenDone();

  static int32_t GetPlayState() { return PlayState(); }
  static int32_t GetStoredVolume() { return StoredVolume(); }
  static const CFileList& GetFileList() { return FileList(); }

protected:
  static int32_t& PlayState();
  static int32_t& StoredVolume();
  static CFileList& FileList();

  // The list steps of PlayNext and PlayFirst, through Play.
  void PlayNextInList();
  void PlayFirstInList();
};

// Plays nothing: the volume answers -10000, the balance 0, every other operation false.
class CNullMusic : public CMusic
{
public:
  bool Play(CString) override { return false; }
  bool Start() override { return false; }
  bool Stop() override { return false; }
  bool TogglePause() override { return false; }
  bool SetVolume(int32_t) override { return false; }
  bool SetVolumeFraction(float) override { return false; }
  int32_t GetVolume() override { return -10000; }
  bool SetBalance(int32_t) override { return false; }
  int32_t GetBalance() override { return 0; }
  bool PollEvents() override { return false; }
  void PlayNext() override {}
  void PlayFirst() override {}
  bool IsPlaying() override { return false; }
};

// The current device; installs a CNullMusic when none is.
CMusic* GetMusicDevice();
// Takes ownership; a different current device is deleted.
void SetMusicDevice(CMusic* device);
// Deletes the current device and empties the holder.
void ClearMusicDevice();
