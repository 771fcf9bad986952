// What an effect (gfx/effect.h) asks of the device's back end: the programs of its passes, its parameters'
// values in them, and a line in the device's record for each call (kept by the recording back end only).
// A device makes one back end per effect (CDeviceBase::CreateEffectBackEnd).
#pragma once

#include "gfx/device.h"
#include "gfx/effectparser.h"

#include <string>
#include <vector>

// A parameter's value as the effect holds it.
struct SEffectValue
{
  // As SEffectParameter::initial.
  std::vector<uint32_t> words;
  // Of a sampler: the texture the effect was given (it holds a reference), and whether it was given one.
  IDirect3DBaseTexture9* texture = nullptr;
  bool textureSet = false;
  // Set since the value last went to a program.
  bool changed = true;
};

class CEffectBackEnd
{
public:
  virtual ~CEffectBackEnd() = default;

  // Makes the programs of every pass, the passes numbered across the techniques in file order; false with
  // the compiler's or linker's text. The source outlives the back end.
  virtual bool Build(const SEffectSource& source, std::string& error) = 0;
  // The pass's program draws from now on, with every value handed to it.
  virtual void BeginPass(size_t pass, const std::vector<SEffectValue>& values) = 0;
  // The values marked changed go to the program of the pass begun.
  virtual void Commit(const std::vector<SEffectValue>& values) = 0;
  // The device draws with its own programs again.
  virtual void EndPass() = 0;

  // Whether Record keeps anything, so that effects build no lines for nothing.
  virtual bool IsRecording() const { return false; }
  // Whether Record only counts the calls, so that effects build no arguments for nothing.
  virtual bool IsCounting() const { return false; }
  // A call on the effect: "call(#number, arguments) = answer", with the result's name when it failed.
  virtual void Record(const char* call, const std::string& arguments, const std::string& answer, HRESULT result) {}
  // The record's name of a texture ("#3", "null").
  virtual std::string NameOf(IDirect3DBaseTexture9* texture) { return {}; }
};
