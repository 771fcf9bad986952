// The start-up object that the sound and music devices create before they open the audio output. This
// platform's audio needs no per-thread start-up, so the object does nothing; it keeps the devices' order of
// creation and the one process-wide holder.
#pragma once

class CComStartup
{
public:
  // Whether start-up was done by this object and must be undone at exit: never on this platform.
  bool IsInitialisedByUs() const { return false; }
};

// The process-wide object, created on first use.
CComStartup* GetComStartup();
