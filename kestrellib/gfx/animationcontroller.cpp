/*
 * Turns the keys of an X file into time-sorted animation sets and plays them on the tracks of a
 * controller. A set samples the keys around a loop position into a local matrix; the controller
 * keeps a clock, a list of pending events and a position, speed and weight per track. Each advance
 * of the clock runs the due events, moves the enabled tracks, then samples and blends their sets
 * into caller-owned matrices matched by frame name. Setters and keyed events change the same track
 * descriptions, so their effect reaches the matrices at the next advance. Sets are shared by
 * reference counting between registrations, tracks and clones.
 */
#include "gfx/animationcontroller.h"

#include "gfx/devicebase.h"
#include "gfx/xfile.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace
{
// One key of any kind. Scales and positions use the first three values, rotations the first four
// as (w, x, y, z), matrices all sixteen row by row.
struct SKey
{
  // In seconds, already divided by the file's tick rate.
  double time;
  float values[16];
};

// The keys that move one frame. Each list is sorted by time, which the binary search in Bracket
// relies on; an empty list means that part is not animated.
struct SAnimation
{
  std::string frame;
  std::vector<SKey> rotations;
  std::vector<SKey> scales;
  std::vector<SKey> positions;
  std::vector<SKey> matrices;
};

// The keys around the time and the share of the way from the first to the second; one key gives it twice.
void Bracket(const std::vector<SKey>& keys, double time, const SKey*& from, const SKey*& to, float& share)
{
  // Finds the first key strictly later than the time, so from->time <= time < to->time in the
  // general case and the division below cannot be by zero, even when keys share a time. The list
  // must not be empty; GetTransform checks that before calling.
  const auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                      [](double t, const SKey& key) { return t < key.time; });
  // Before the first key the first value holds, and past the last key the last one does; nothing
  // is interpolated from the end of a loop back to its start.
  if (after == keys.begin())
  {
    from = to = &keys.front();
    share = 0.0f;
    return;
  }
  if (after == keys.end())
  {
    from = to = &keys.back();
    share = 0.0f;
    return;
  }
  from = &*(after - 1);
  to = &*after;
  // With keys at 1.0 and 3.0 seconds, a time of 1.5 gives 0.25.
  share = static_cast<float>((time - from->time) / (to->time - from->time));
}

void Lerp(const std::vector<SKey>& keys, double time, int count, float* out)
{
  const SKey* from = nullptr;
  const SKey* to = nullptr;
  float share = 0.0f;
  Bracket(keys, time, from, to, share);
  for (int i = 0; i < count; ++i)
    out[i] = from->values[i] + (to->values[i] - from->values[i]) * share;
}

// Keys hold (w, x, y, z); the answer (x, y, z, w), the shorter way round.
void Slerp(const std::vector<SKey>& keys, double time, float q[4])
{
  const SKey* from = nullptr;
  const SKey* to = nullptr;
  float share = 0.0f;
  Bracket(keys, time, from, to, share);
  // Reorders the stored (w, x, y, z) into (x, y, z, w).
  const float a[4] = {from->values[1], from->values[2], from->values[3], from->values[0]};
  float b[4] = {to->values[1], to->values[2], to->values[3], to->values[0]};
  float dot = a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3];
  // A quaternion and its negation are the same rotation. A negative dot product means the second
  // key lies on the far side, so it is negated to turn through the smaller angle.
  if (dot < 0.0f)
  {
    for (float& c : b)
      c = -c;
    dot = -dot;
  }
  float wa = 1.0f - share;
  float wb = share;
  // For nearly equal rotations the sine approaches zero and the division would lose precision, so
  // the plain linear weights set above are kept. Otherwise, at an angle of 90 degrees and a share
  // of 0.5, both weights are about 0.707.
  if (dot < 0.9995f)
  {
    const float angle = std::acos(std::min(dot, 1.0f));
    const float sine = std::sin(angle);
    wa = std::sin((1.0f - share) * angle) / sine;
    wb = std::sin(share * angle) / sine;
  }
  float length = 0.0f;
  for (int i = 0; i < 4; ++i)
  {
    q[i] = a[i] * wa + b[i] * wb;
    length += q[i] * q[i];
  }
  // Brings the result back to unit length, which the matrix formula in GetTransform assumes;
  // linear weights shorten it slightly. A zero length is left undivided.
  length = std::sqrt(length);
  for (int i = 0; i < 4 && length > 0.0f; ++i)
    q[i] /= length;
}

class CAnimationSet final : public TRefCounted<ID3DXAnimationSet>
{
public:
  CAnimationSet(std::string name, std::vector<SAnimation> animations, double period)
      : m_Name(std::move(name)), m_Animations(std::move(animations)), m_Period(period)
  {
  }

  const char* GetName() override { return m_Name.c_str(); }
  double GetPeriod() override { return m_Period; }
  double GetPeriodicPosition(double position) override
  {
    // A set without keys, or with all its keys at time zero, has no loop to repeat.
    if (m_Period <= 0.0)
      return 0.0;
    // fmod keeps the sign of its input, so a track running backwards needs the shift: with a
    // period of 2, -0.5 becomes 1.5. A position of exactly one period wraps to 0.
    double at = std::fmod(position, m_Period);
    if (at < 0.0)
      at += m_Period;
    return at;
  }
  UINT GetNumAnimations() override { return static_cast<UINT>(m_Animations.size()); }
  const char* GetAnimationNameByIndex(UINT animation) override
  {
    return animation < m_Animations.size() ? m_Animations[animation].frame.c_str() : nullptr;
  }
  HRESULT GetTransform(double position, UINT index, Matrix4* transform) override
  {
    if (index >= m_Animations.size() || transform == nullptr)
      return D3DERR_INVALIDCALL;
    const SAnimation& animation = m_Animations[index];
    // Matrix keys take precedence: when there are any, the separate scale, rotation and position
    // keys are ignored. All sixteen elements are interpolated linearly.
    if (!animation.matrices.empty())
    {
      float values[16];
      Lerp(animation.matrices, position, 16, values);
      for (int i = 0; i < 16; ++i)
        transform->m[i / 4][i % 4] = values[i];
      return D3D_OK;
    }
    // Neutral values for the parts that have no keys, so an animation with only rotations neither
    // scales nor moves its frame.
    float scale[3] = {1.0f, 1.0f, 1.0f};
    float q[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    float move[3] = {0.0f, 0.0f, 0.0f};
    if (!animation.scales.empty())
      Lerp(animation.scales, position, 3, scale);
    if (!animation.rotations.empty())
      Slerp(animation.rotations, position, q);
    if (!animation.positions.empty())
      Lerp(animation.positions, position, 3, move);
    const float x = q[0], y = q[1], z = q[2], w = q[3];
    // Rows: the rotation of the quaternion for row vectors, each scaled, then the translation.
    const float rotation[3][3] = {{1 - 2 * (y * y + z * z), 2 * (x * y + z * w), 2 * (x * z - y * w)},
                                  {2 * (x * y - z * w), 1 - 2 * (x * x + z * z), 2 * (y * z + x * w)},
                                  {2 * (x * z + y * w), 2 * (y * z - x * w), 1 - 2 * (x * x + y * y)}};
    *transform = Matrix4();
    // Scaling whole rows applies the scale before the rotation for row vectors. The fourth column
    // keeps what a default Matrix4 holds.
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c)
        transform->m[r][c] = rotation[r][c] * scale[r];
    transform->m[3][0] = move[0];
    transform->m[3][1] = move[1];
    transform->m[3][2] = move[2];
    return D3D_OK;
  }

private:
  std::string m_Name;
  std::vector<SAnimation> m_Animations;
  double m_Period;
};

// The track owns one reference to its set, separate from the one held by the controller's list of
// sets; a set can play without being registered.
struct STrack
{
  ID3DXAnimationSet* set = nullptr;
  D3DXTRACK_DESC desc;
};

// A pending change of one track value. The order of the fields matters, since the Key methods fill
// them by position.
struct SEvent
{
  enum EKind
  {
    ENABLE,
    SPEED,
    WEIGHT,
  };
  UINT track;
  EKind kind;
  double start;
  double duration;
  float to;
  BOOL enable;
  D3DXTRANSITION_TYPE transition = D3DXTRANSITION_LINEAR;
  // Set at the first run at or after the start, when the value the track has at that moment is
  // stored in `from`.
  bool begun = false;
  float from = 0.0f;
};

// The name is copied, but the matrix belongs to the caller and must stay alive as long as this
// controller, or a clone of it, can still be advanced.
struct SOutput
{
  std::string name;
  Matrix4* matrix;
};

class CAnimationController final : public TRefCounted<ID3DXAnimationController>
{
public:
  CAnimationController(UINT outputs, UINT sets, UINT tracks, UINT events)
      : m_MaxOutputs(outputs), m_MaxSets(sets), m_MaxEvents(events), m_Tracks(tracks)
  {
  }
  ~CAnimationController() override
  {
    for (STrack& track : m_Tracks)
      if (track.set != nullptr)
        track.set->Release();
    for (ID3DXAnimationSet* set : m_Sets)
      set->Release();
  }

  UINT GetMaxNumAnimationOutputs() override { return m_MaxOutputs; }
  UINT GetMaxNumAnimationSets() override { return m_MaxSets; }
  UINT GetMaxNumTracks() override { return static_cast<UINT>(m_Tracks.size()); }
  UINT GetMaxNumEvents() override { return m_MaxEvents; }

  HRESULT RegisterAnimationOutput(const char* name, Matrix4* matrix) override
  {
    // Names are not checked for duplicates: two outputs of the same name each receive the pose.
    if (name == nullptr || matrix == nullptr || m_Outputs.size() >= m_MaxOutputs)
      return D3DERR_INVALIDCALL;
    m_Outputs.push_back({name, matrix});
    return D3D_OK;
  }
  HRESULT RegisterAnimationSet(ID3DXAnimationSet* set) override
  {
    if (set == nullptr || m_Sets.size() >= m_MaxSets || std::find(m_Sets.begin(), m_Sets.end(), set) != m_Sets.end())
      return D3DERR_INVALIDCALL;
    set->AddRef();
    m_Sets.push_back(set);
    return D3D_OK;
  }
  UINT GetNumAnimationSets() override { return static_cast<UINT>(m_Sets.size()); }
  HRESULT GetAnimationSet(UINT index, ID3DXAnimationSet** set) override
  {
    if (set == nullptr || index >= m_Sets.size())
      return D3DERR_INVALIDCALL;
    *set = m_Sets[index];
    (*set)->AddRef();
    return D3D_OK;
  }
  HRESULT SetTrackAnimationSet(UINT track, ID3DXAnimationSet* set) override
  {
    if (track >= m_Tracks.size())
      return D3DERR_INVALIDCALL;
    // The new set gains its reference before the old one loses its own, so setting the same set
    // again cannot destroy it in between. A null set empties the track.
    if (set != nullptr)
      set->AddRef();
    if (m_Tracks[track].set != nullptr)
      m_Tracks[track].set->Release();
    m_Tracks[track].set = set;
    return D3D_OK;
  }
  HRESULT GetTrackAnimationSet(UINT track, ID3DXAnimationSet** set) override
  {
    if (track >= m_Tracks.size() || set == nullptr)
      return D3DERR_INVALIDCALL;
    *set = m_Tracks[track].set;
    if (*set != nullptr)
      (*set)->AddRef();
    return D3D_OK;
  }
  HRESULT SetTrackEnable(UINT track, BOOL enable) override { return Change(track, [&](D3DXTRACK_DESC& d) { d.Enable = enable; }); }
  HRESULT SetTrackSpeed(UINT track, float speed) override { return Change(track, [&](D3DXTRACK_DESC& d) { d.Speed = speed; }); }
  HRESULT SetTrackWeight(UINT track, float weight) override
  {
    return Change(track, [&](D3DXTRACK_DESC& d) { d.Weight = weight; });
  }
  HRESULT SetTrackPosition(UINT track, double position) override
  {
    return Change(track, [&](D3DXTRACK_DESC& d) { d.Position = position; });
  }
  HRESULT GetTrackDesc(UINT track, D3DXTRACK_DESC* desc) override
  {
    if (track >= m_Tracks.size() || desc == nullptr)
      return D3DERR_INVALIDCALL;
    *desc = m_Tracks[track].desc;
    return D3D_OK;
  }
  HRESULT KeyTrackEnable(UINT track, BOOL enable, double start) override
  {
    return Key({track, SEvent::ENABLE, start, 0.0, 0.0f, enable});
  }
  HRESULT KeyTrackSpeed(UINT track, float speed, double start, double duration,
                        D3DXTRANSITION_TYPE transition) override
  {
    return Key({track, SEvent::SPEED, start, duration, speed, FALSE, transition});
  }
  HRESULT KeyTrackWeight(UINT track, float weight, double start, double duration,
                         D3DXTRANSITION_TYPE transition) override
  {
    return Key({track, SEvent::WEIGHT, start, duration, weight, FALSE, transition});
  }
  HRESULT UnkeyAllTrackEvents(UINT track) override
  {
    if (track >= m_Tracks.size())
      return D3DERR_INVALIDCALL;
    std::erase_if(m_Events, [track](const SEvent& event) { return event.track == track; });
    return D3D_OK;
  }

  HRESULT AdvanceTime(double seconds, void*) override
  {
    m_Time += seconds;
    // Events run before the tracks move, so a speed or enable that becomes due applies to the
    // whole of this step. Disabled tracks keep their position.
    RunEvents();
    for (STrack& track : m_Tracks)
      if (track.desc.Enable)
        track.desc.Position += seconds * track.desc.Speed;
    WriteOutputs();
    return D3D_OK;
  }
  double GetTime() override { return m_Time; }
  HRESULT ResetTime() override
  {
    // Only the clock goes back. Track positions stay, and pending events keep their start times,
    // so one keyed for 5.0 waits until the clock reaches 5.0 again.
    m_Time = 0.0;
    return D3D_OK;
  }

  HRESULT CloneAnimationController(UINT maxOutputs, UINT maxSets, UINT maxTracks, UINT maxEvents,
                                   ID3DXAnimationController** clone) override
  {
    if (clone == nullptr)
      return D3DERR_INVALIDCALL;
    *clone = nullptr;
    // Outputs, sets and pending events must all fit or the clone is refused, whereas surplus
    // tracks are dropped together with their events. The event check counts those of dropped
    // tracks too.
    if (maxOutputs < m_Outputs.size() || maxSets < m_Sets.size() || maxEvents < m_Events.size())
      return D3DERR_INVALIDCALL;
    auto* made = new CAnimationController(maxOutputs, maxSets, maxTracks, maxEvents);
    // Copies the matrix pointers, so the clone writes into the same matrices as this controller
    // until other ones are registered.
    made->m_Outputs = m_Outputs;
    for (ID3DXAnimationSet* set : m_Sets)
      made->RegisterAnimationSet(set);
    for (UINT t = 0; t < maxTracks && t < m_Tracks.size(); ++t)
    {
      made->SetTrackAnimationSet(t, m_Tracks[t].set);
      made->m_Tracks[t].desc = m_Tracks[t].desc;
    }
    // Copied directly rather than through the Key methods, with `begun` and `from` intact, so a
    // transition already under way continues from the same starting value.
    for (const SEvent& event : m_Events)
      if (event.track < maxTracks)
        made->m_Events.push_back(event);
    made->m_Time = m_Time;
    *clone = made;
    return D3D_OK;
  }

private:
  template <class Apply> HRESULT Change(UINT track, Apply apply)
  {
    if (track >= m_Tracks.size())
      return D3DERR_INVALIDCALL;
    apply(m_Tracks[track].desc);
    return D3D_OK;
  }
  HRESULT Key(const SEvent& event)
  {
    // Finished events leave the list during AdvanceTime, so a full list gets room again once some
    // have run out.
    if (event.track >= m_Tracks.size() || m_Events.size() >= m_MaxEvents)
      return D3DERR_INVALIDCALL;
    if (event.transition != D3DXTRANSITION_LINEAR && event.transition != D3DXTRANSITION_EASEINEASEOUT)
      return D3DERR_INVALIDCALL;
    m_Events.push_back(event);
    return D3D_OK;
  }

  // Ease in and out leaves and reaches the new value at rest (no slope at either end), so a cross-fade starts
  // and ends without a visible jolt; it passes the half way at half the time like the linear one.
  static double Eased(double share, D3DXTRANSITION_TYPE transition)
  {
    if (transition == D3DXTRANSITION_EASEINEASEOUT)
      return share * share * (3.0 - 2.0 * share);
    return share;
  }

  // Applies the due events in the order they were keyed, not by start time; when two change the
  // same value in one step, the later keyed one wins. Unfinished events are gathered in a new list
  // that replaces the old one.
  void RunEvents()
  {
    std::vector<SEvent> left;
    for (SEvent& event : m_Events)
    {
      if (event.start > m_Time)
      {
        left.push_back(event);
        continue;
      }
      D3DXTRACK_DESC& desc = m_Tracks[event.track].desc;
      if (event.kind == SEvent::ENABLE)
      {
        desc.Enable = event.enable;
        continue;
      }
      float& value = event.kind == SEvent::SPEED ? desc.Speed : desc.Weight;
      // The starting value is taken when the event begins rather than when it is keyed, so it
      // picks up whatever earlier events or setters left.
      if (!event.begun)
      {
        event.begun = true;
        event.from = value;
      }
      // An event keyed at 1.0 for 2 seconds has a share of 0.25 at 1.5: from 0 to 1 the value is
      // then 0.25 when linear and about 0.156 when eased. Without a positive duration it reaches
      // its target at once. The cap at 1.0 stops a long step from overshooting.
      const double share = event.duration > 0.0 ? std::min((m_Time - event.start) / event.duration, 1.0) : 1.0;
      value = event.from + (event.to - event.from) * static_cast<float>(Eased(share, event.transition));
      if (share < 1.0)
        left.push_back(event);
    }
    m_Events = std::move(left);
  }

  // Samples the enabled tracks for each output and stores their average by weight, element by
  // element.
  void WriteOutputs()
  {
    for (const SOutput& output : m_Outputs)
    {
      Matrix4 sum;
      for (auto& row : sum.m)
        for (float& element : row)
          element = 0.0f;
      float total = 0.0f;
      bool moved = false;
      for (STrack& track : m_Tracks)
      {
        if (!track.desc.Enable || track.set == nullptr)
          continue;
        for (UINT a = 0; a < track.set->GetNumAnimations(); ++a)
        {
          // Frames are matched by exact name, and the first match in a set ends the search, so a
          // track counts at most once per output.
          if (output.name != track.set->GetAnimationNameByIndex(a))
            continue;
          Matrix4 pose;
          track.set->GetTransform(track.set->GetPeriodicPosition(track.desc.Position), a, &pose);
          moved = true;
          total += track.desc.Weight;
          for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
              sum.m[r][c] += pose.m[r][c] * track.desc.Weight;
          break;
        }
      }
      // Leaves the matrix as it was when no track moves the frame or the weights do not add up to
      // more than zero, which also avoids a division by zero.
      if (!moved || total <= 0.0f)
        continue;
      // Dividing by the total means weights need not add up to 1: elements 2 and 6 with weights 1
      // and 3 give (2 + 18) / 4 = 5.
      for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
          output.matrix->m[r][c] = sum.m[r][c] / total;
    }
  }

  UINT m_MaxOutputs;
  UINT m_MaxSets;
  UINT m_MaxEvents;
  std::vector<SOutput> m_Outputs;
  // Holds one reference per set, released in the destructor.
  std::vector<ID3DXAnimationSet*> m_Sets;
  // Sized once in the constructor; its size is the track limit that the index checks use.
  std::vector<STrack> m_Tracks;
  std::vector<SEvent> m_Events;
  double m_Time = 0.0;
};
} // namespace

HRESULT D3DXCreateAnimationController(UINT maxOutputs, UINT maxSets, UINT maxTracks, UINT maxEvents,
                                      ID3DXAnimationController** controller)
{
  if (controller == nullptr)
    return D3DERR_INVALIDCALL;
  *controller = new CAnimationController(maxOutputs, maxSets, maxTracks, maxEvents);
  return D3D_OK;
}

HRESULT CreateAnimationSetFromXFile(const SXFileAnimationSet& source, uint32_t ticksPerSecond, ID3DXAnimationSet** set)
{
  if (set == nullptr || ticksPerSecond == 0)
    return D3DERR_INVALIDCALL;
  std::vector<SAnimation> animations;
  // The latest key time over all animations and kinds of key, so every frame of the set loops with
  // the same period.
  double last = 0.0;
  const auto convert = [&](const std::vector<SXFileAnimationKey>& from, std::vector<SKey>& to)
  {
    for (const SXFileAnimationKey& key : from)
    {
      // At 4800 ticks per second, a key at tick 2400 lands at 0.5 seconds. Values the file does
      // not give stay zero, and those past sixteen are dropped.
      SKey made{static_cast<double>(key.time) / ticksPerSecond, {}};
      std::copy(key.values.begin(), key.values.begin() + std::min<size_t>(key.values.size(), 16), made.values);
      to.push_back(made);
      last = std::max(last, made.time);
    }
    // The sort is stable, so keys with equal times keep their file order, and from that time on
    // Bracket starts from the last of them.
    std::stable_sort(to.begin(), to.end(), [](const SKey& a, const SKey& b) { return a.time < b.time; });
  };
  for (const SXFileAnimation& animation : source.animations)
  {
    SAnimation made;
    made.frame = animation.frame;
    convert(animation.rotations, made.rotations);
    convert(animation.scales, made.scales);
    convert(animation.positions, made.positions);
    convert(animation.matrices, made.matrices);
    animations.push_back(std::move(made));
  }
  *set = new CAnimationSet(source.name, std::move(animations), last);
  return D3D_OK;
}
