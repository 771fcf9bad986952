// CClock: the engine's clock interface, in seconds. Made by the system object's clock factory.
#pragma once

class CClock
{
public:
  virtual ~CClock() = default;
  // Runs on from the offset kept by Pause (0 after Reset).
  virtual void Start() = 0;
  // Reads 0 and stops.
  virtual void Reset() = 0;
  // Keeps the whole seconds read so far; the clock stops.
  virtual void Pause() = 0;
  virtual void Resume() = 0;
  virtual double GetTime() = 0;
  virtual bool IsRunning() = 0;
};

// The clock of the null system: never runs, always reads 0.
class CNullClock : public CClock
{
public:
  void Start() override {}
  void Reset() override {}
  void Pause() override {}
  void Resume() override {}
  double GetTime() override { return 0.0; }
  bool IsRunning() override { return false; }
};
