// CGamePlaySettings: the two numbers that choose how a game plays, the difficulty and the game mode, and the
// game's rule on compressing past years' statistics. The game setup screen sets them (through a command in a
// session), saves carry them and "gameplaysettings.txt" may preset them: the numbers as the list (difficulty,
// mode) of the key "setgameplayoptions", the rule as "statistics_compression". The rule is the host's, so that
// every machine keeps and saves the same records whatever each player's own settings say.
#pragma once

#include "script/persistent.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CGamePlaySettings : public CPersistent
{
public:
  enum EDifficulty : int32_t
  {
    DIFFICULTY_VERY_EASY = 0,
    DIFFICULTY_EASY = 1,
    DIFFICULTY_NORMAL = 2,
    DIFFICULTY_HARD = 3,
    DIFFICULTY_VERY_HARD = 4,
  };
  enum EMode : int32_t
  {
    MODE_STANDARD = 0,
    MODE_ARCADE = 1,
  };

  int32_t GetDifficulty() const { return m_Difficulty; }
  int32_t GetMode() const { return m_Mode; }
  bool IsArcade() const { return m_Mode == MODE_ARCADE; }

  // (difficulty, mode).
  std::vector<int32_t> GetValues() const { return {m_Difficulty, m_Mode}; }
  // Whether the yearly update merges past years' progress records and a country's block writes past years'
  // losses as yearly averages; on unless the host turned it off.
  bool IsStatisticsCompression() const { return m_StatisticsCompression; }
  void SetStatisticsCompression(bool on) { m_StatisticsCompression = on; }
  // The difficulty from the first number, the mode from the second when there is one; further numbers are
  // ignored. A number outside its range (difficulty 0 to 4, mode 0 or 1) is refused with an error line and
  // leaves its setting as it was: the list may come from a file, a save or a peer.
  void SetValues(const std::vector<int32_t>& values);

  // "setgameplayoptions" with the list, "statistics_compression".
  void WriteMembers(ScriptWriter& writer) const override;
  // "setgameplayoptions": the list's whole numbers, handed to SetValues; an empty list changes nothing.
  // "statistics_compression": yes or no.
  void ReadMember(ScriptReader& reader, int32_t key) override;

private:
  // Position 0 is the difficulty, 1 the mode.
  void SetValue(size_t position, int32_t value);

  int32_t m_Difficulty = DIFFICULTY_NORMAL;
  int32_t m_Mode = MODE_STANDARD;
  bool m_StatisticsCompression = true;
};
