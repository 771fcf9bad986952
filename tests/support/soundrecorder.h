// Test helper: a sound device that plays nothing and notes the index of every sound played at the device volume.
#pragma once

#include "audio/sound.h"

#include <cstdint>
#include <vector>

class CSoundRecorder : public CNullSound
{
public:
  explicit CSoundRecorder(std::vector<int32_t>* played) : m_Played(played) {}
  void PlayDefault(int32_t index) override { m_Played->push_back(index); }

private:
  std::vector<int32_t>* m_Played;
};
