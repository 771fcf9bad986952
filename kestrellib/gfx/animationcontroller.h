// Keyframed animation of frame hierarchies, shaped like the D3DX 9 animation interfaces the drawing code is
// written against: animation sets of an X file (scale, rotation and translation keys a frame, or whole matrices),
// and a controller that plays sets on tracks, each with its own position, speed and weight, changed at once or
// by keyed events over time, and writes the blended pose into the matrices registered as its outputs.
#pragma once

#include "gfx/device.h"

#include <cstdint>

struct SXFileAnimationSet;

class ID3DXAnimationSet : public IUnknown
{
public:
  virtual const char* GetName() = 0;
  // Seconds of one loop.
  virtual double GetPeriod() = 0;
  // The position within the loop of a track position (it repeats).
  virtual double GetPeriodicPosition(double position) = 0;
  virtual UINT GetNumAnimations() = 0;
  // The frame an animation moves; null past the animations.
  virtual const char* GetAnimationNameByIndex(UINT animation) = 0;
  // The frame's local matrix at the periodic position.
  virtual HRESULT GetTransform(double periodicPosition, UINT animation, Matrix4* transform) = 0;
};

enum D3DXTRANSITION_TYPE : DWORD
{
  D3DXTRANSITION_LINEAR = 0,
  D3DXTRANSITION_EASEINEASEOUT = 1,
};

struct D3DXTRACK_DESC
{
  float Weight = 1.0f;
  float Speed = 1.0f;
  double Position = 0.0;
  BOOL Enable = FALSE;
};

class ID3DXAnimationController : public IUnknown
{
public:
  virtual UINT GetMaxNumAnimationOutputs() = 0;
  virtual UINT GetMaxNumAnimationSets() = 0;
  virtual UINT GetMaxNumTracks() = 0;
  virtual UINT GetMaxNumEvents() = 0;
  // The matrix the pose of the frame of that name is written into; D3DERR_INVALIDCALL when the outputs are full.
  virtual HRESULT RegisterAnimationOutput(const char* name, Matrix4* matrix) = 0;
  // D3DERR_INVALIDCALL when the sets are full or the set is registered already.
  virtual HRESULT RegisterAnimationSet(ID3DXAnimationSet* set) = 0;
  virtual UINT GetNumAnimationSets() = 0;
  // With a reference for the caller.
  virtual HRESULT GetAnimationSet(UINT index, ID3DXAnimationSet** set) = 0;
  virtual HRESULT SetTrackAnimationSet(UINT track, ID3DXAnimationSet* set) = 0;
  virtual HRESULT GetTrackAnimationSet(UINT track, ID3DXAnimationSet** set) = 0;
  virtual HRESULT SetTrackEnable(UINT track, BOOL enable) = 0;
  virtual HRESULT SetTrackSpeed(UINT track, float speed) = 0;
  virtual HRESULT SetTrackWeight(UINT track, float weight) = 0;
  virtual HRESULT SetTrackPosition(UINT track, double position) = 0;
  virtual HRESULT GetTrackDesc(UINT track, D3DXTRACK_DESC* desc) = 0;
  // Keyed events: from the global time `start` the value moves to the new one over `duration` seconds, at an even
  // pace or eased in and out (an enable switches at `start`). D3DERR_INVALIDCALL when the events are full or the
  // transition is neither.
  virtual HRESULT KeyTrackEnable(UINT track, BOOL enable, double start) = 0;
  virtual HRESULT KeyTrackSpeed(UINT track, float speed, double start, double duration,
                                D3DXTRANSITION_TYPE transition) = 0;
  virtual HRESULT KeyTrackWeight(UINT track, float weight, double start, double duration,
                                 D3DXTRANSITION_TYPE transition) = 0;
  virtual HRESULT UnkeyAllTrackEvents(UINT track) = 0;
  // Moves the global time and every enabled track by its speed, runs the events due, and writes the outputs:
  // each the weighted blend of the enabled tracks whose set moves its frame (an output no track moves keeps its
  // matrix). The callback handler is not used (null).
  virtual HRESULT AdvanceTime(double seconds, void* callbackHandler) = 0;
  virtual double GetTime() = 0;
  virtual HRESULT ResetTime() = 0;
  // The same outputs, sets (each shared, with a reference), tracks and pending events within the new maxima.
  virtual HRESULT CloneAnimationController(UINT maxOutputs, UINT maxSets, UINT maxTracks, UINT maxEvents,
                                           ID3DXAnimationController** clone) = 0;
};

HRESULT D3DXCreateAnimationController(UINT maxOutputs, UINT maxSets, UINT maxTracks, UINT maxEvents,
                                      ID3DXAnimationController** controller);
// A set of the X file's keys, timed by the file's ticks a second; its period is the time of its last key.
HRESULT CreateAnimationSetFromXFile(const SXFileAnimationSet& source, uint32_t ticksPerSecond, ID3DXAnimationSet** set);
