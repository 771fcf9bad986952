// CClock: the engine's clock interface, in seconds. Made by the system object's clock factory.
#pragma once

class CClock
{
public:
  virtual ~CClock() = default;
  virtual void Start() = 0;
  virtual void Reset() = 0;
  // Keeps the whole seconds read so far; the clock stops.
  virtual void Pause() = 0;
  virtual void Resume() = 0;
  virtual double GetTime() = 0;
  virtual bool IsRunning() = 0;
};
