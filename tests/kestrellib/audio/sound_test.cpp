/*
 * Checks the global sound device, the sound definitions registered by name, and the sound random
 * generator. A recording device installed as the current one turns calls into short texts in the
 * fixture's list, which the tests compare with exact expected lists, so both the order and the
 * arguments count. Errors and debug lines are caught by a recording log in the same way. Device,
 * definition index and generator outlive a single test, so the fixture resets them; a test that
 * wants recorded loads must install its recorder before it registers definitions.
 */
#include "audio/sound.h"

#include "support/recordinglog.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace
{
// Records the calls that reach it, in order; loads succeed unless the file is "missing".
class RecordingSound : public CNullSound
{
public:
  // Both pointers are borrowed and must outlive the device, as the destructor still writes through
  // deleted. The device itself is deleted by the holder it is installed in.
  explicit RecordingSound(std::vector<std::string>* calls, bool* deleted = nullptr)
      : m_Calls(calls), m_Deleted(deleted)
  {
  }
  ~RecordingSound() override
  {
    if (m_Deleted != nullptr)
      *m_Deleted = true;
  }

  bool LoadSound(int32_t index, CString file, int32_t multiVoice) override
  {
    Record("Load " + std::to_string(index) + " " + file.GetString() + " " + std::to_string(multiVoice));
    return file != "missing";
  }
  void Play(int32_t index, int32_t loop, int32_t volume, int32_t extra) override
  {
    // The numbers are index, loop, volume and extra, so "Play 0 1 40 128" is sound 0 looped at
    // volume 40.
    Record("Play " + std::to_string(index) + " " + std::to_string(loop) + " " + std::to_string(volume) + " " +
           std::to_string(extra));
  }
  // This and SetMasterVolume call the CSound version by name, passing over CNullSound. PlayDefault
  // then goes on to Play, where it is recorded, and a master volume is really kept; CNullSound
  // ignores the volume.
  void PlayDefault(int32_t index) override { CSound::PlayDefault(index); }
  void SetMasterVolume(int32_t percent) override { CSound::SetMasterVolume(percent); }
  void SetFrequency(int32_t index, int32_t hertz) override
  {
    Record("Frequency " + std::to_string(index) + " " + std::to_string(hertz));
  }
  void SetPan(int32_t index, int32_t pan) override
  {
    Record("Pan " + std::to_string(index) + " " + std::to_string(pan));
  }
  void SetSoundVolume(float percent, int32_t index) override
  {
    // The cast drops a fraction, so expected texts hold whole percents: 80.0f is written as "80".
    Record("Volume " + std::to_string(index) + " " + std::to_string(static_cast<int>(percent)));
  }
  // The test for index >= 0 matters because an idle device has m_Playing at -1, the same number an
  // unknown name gets as its index. Without it an unknown sound would count as playing.
  bool IsPlaying(int32_t index) override { return index >= 0 && index == m_Playing; }

  // The one index reported as playing. Tests set it by hand; Play leaves it alone.
  int32_t m_Playing = -1;

private:
  void Record(const std::string& call) { m_Calls->push_back(call); }

  std::vector<std::string>* m_Calls;
  bool* m_Deleted;
};

// Gives each test an empty definition index, no installed device and a known seed. m_Log gathers
// the log output, and m_Calls is the list that recorders write to.
class SoundTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ClearSoundDevice();
    ClearSoundIndex();
    SeedSoundRandom(1);
  }
  void TearDown() override
  {
    // An installed recorder points at m_Calls, so it has to be deleted here, while the fixture's
    // members still exist.
    ClearSoundDevice();
    ClearSoundIndex();
  }

  // Gives the first line of each logged text in the category. A report of several lines therefore
  // shows up as one entry, and the rest of it has to be read from m_Log.Lines().
  std::vector<std::string> LogTexts(uint32_t category) const { return m_Log.FirstLines(category); }

  // Hands a new recorder to the holder, which owns it from then on. The returned pointer is good
  // until another device is installed or the device is cleared.
  RecordingSound* InstallRecorder()
  {
    auto* device = new RecordingSound(&m_Calls);
    SetSoundDevice(device);
    return device;
  }

  // Sets name and file and leaves the other fields at their defaults: multiVoice 1, pitch -1, pan
  // 0 and volume 100.
  static SSoundDefinition Definition(const char* name, const char* file)
  {
    SSoundDefinition d;
    d.name = name;
    d.file = file;
    return d;
  }

  RecordingLog m_Log;
  std::vector<std::string> m_Calls;
};
} // namespace

TEST_F(SoundTest, HolderAnswersANullDeviceUntilOneIsInstalled)
{
  CSound* first = GetSoundDevice();
  // The holder answers with a real object even when nothing was installed, so callers need no null
  // check.
  ASSERT_NE(dynamic_cast<CNullSound*>(first), nullptr);
  EXPECT_EQ(GetSoundDevice(), first);
  EXPECT_EQ(first->GetVolume(), 10000);
  EXPECT_TRUE(first->IsEnabled());
  EXPECT_FALSE(first->LoadSound(0, "a.wav", 1));
  EXPECT_FALSE(first->IsPlaying(0));
  EXPECT_FALSE(first->IsFading(0));
  // The null device ignores a master volume and stays at 10000, yet it does keep the enabled flag
  // set below.
  first->SetMasterVolume(50);
  EXPECT_EQ(first->GetVolume(), 10000);
  first->SetEnabled(false);
  EXPECT_FALSE(first->IsEnabled());

  bool deleted = false;
  auto* device = new RecordingSound(&m_Calls, &deleted);
  SetSoundDevice(device);
  EXPECT_EQ(GetSoundDevice(), device);
  // Installing the current device again keeps it.
  SetSoundDevice(device);
  // Deleting the old device without comparing pointers first would destroy the very device being
  // installed.
  EXPECT_FALSE(deleted);
  EXPECT_EQ(GetSoundDevice(), device);
  // A different device does replace the old one, and the holder deletes the recorder, which sets
  // the flag.
  SetSoundDevice(new CNullSound);
  EXPECT_TRUE(deleted);
}

TEST_F(SoundTest, ClearSoundDeviceDeletesTheDevice)
{
  bool deleted = false;
  SetSoundDevice(new RecordingSound(&m_Calls, &deleted));
  ClearSoundDevice();
  EXPECT_TRUE(deleted);
  // After a clear the holder answers with a null device again, not with a null pointer.
  EXPECT_NE(dynamic_cast<CNullSound*>(GetSoundDevice()), nullptr);
}

TEST_F(SoundTest, DefinitionsRegisterWithTheCurrentDevice)
{
  InstallRecorder();
  // Click leaves pitch at -1 and pan at 0, and those values send no Frequency or Pan call. It
  // therefore yields two calls, Load and Volume, while hint yields four.
  SSoundDefinition click = Definition("Click", "sound/click.wav");
  click.volume = 80;
  SSoundDefinition hint = Definition("hint", "sound/chime.wav");
  hint.multiVoice = 0;
  hint.pitch = 22050;
  hint.pan = -2000;
  RegisterSoundDefinition(click);
  RegisterSoundDefinition(hint);

  const std::vector<std::string> expected = {
      "Load 0 sound/click.wav 1", "Volume 0 80",    "Load 1 sound/chime.wav 0",
      "Volume 1 100",             "Frequency 1 22050", "Pan 1 -2000",
  };
  EXPECT_EQ(m_Calls, expected);
  EXPECT_EQ(GetSoundDefinitionCount(), 2);
  // The first number is the count of definitions so far, that is index + 1, not the voice type:
  // hint has multiVoice 0 and still logs 2. The second number is the volume.
  const std::vector<std::string> debug = {"Loaded sound sound/click.wav 1 80", "Loaded sound sound/chime.wav 2 100"};
  EXPECT_EQ(LogTexts(LOG_KERNEL_DEBUG), debug);
  EXPECT_TRUE(LogTexts(LOG_KESTREL_ERROR).empty());
}

TEST_F(SoundTest, ReadSoundsGivesEachEntryItsIndexInFileOrder)
{
  InstallRecorder();
  // Entries vary on purpose. In hint the file comes last, yet Load is still the first call, so an
  // entry is registered once it has been read whole. In loud, "Single" with a capital stays
  // multi-voice (1), 0x20 is read as 32, and pan 0 with pitch -1 adds no calls.
  GetSoundDevice()->ReadSounds(*MakeReader("Click = { file = \"click.wav\" volume = 80 }\n"
                                           "hint = {\n"
                                           "\tvoicetype = \"single\"\n"
                                           "\tpitch = 22050\n"
                                           "\tpan = -2000\n"
                                           "\tfile = \"chime.wav\"\n"
                                           "}\n"
                                           "empty = { }\n"
                                           "loud = { file = \"boom.wav\" voicetype = \"Single\"\n"
                                           "\tvolume = 0x20 pan = 0 pitch = -1 }\n",
                                           false, "interface/sound.sfx"));
  // The engine's configurator takes the file as written.
  const std::vector<std::string> expected = {
      "Load 0 click.wav 1", "Volume 0 80",  "Load 1 chime.wav 0", "Volume 1 100",      "Frequency 1 22050",
      "Pan 1 -2000",        "Load 2  1",    "Volume 2 100",       "Load 3 boom.wav 1", "Volume 3 32",
  };
  EXPECT_EQ(m_Calls, expected);
  // Lookups ignore case, and the entry with no members holds index 2, so loud is 3.
  EXPECT_EQ(GetSoundIndex("click", true), 0);
  EXPECT_EQ(GetSoundIndex("HINT", true), 1);
  EXPECT_EQ(GetSoundIndex("empty", true), 2);
  EXPECT_EQ(GetSoundIndex("loud", true), 3);
  EXPECT_EQ(GetSoundDefinitionCount(), 4);
  EXPECT_TRUE(LogTexts(LOG_KESTREL_ERROR).empty());
}

// A bad member is reported with the entry's file and line; the entry still becomes its sound, so the later
// entries keep their indexes.
TEST_F(SoundTest, ReadSoundsReportsBadMembersAndKeepsTheIndexes)
{
  InstallRecorder();
  // Covers a bad value, an unknown member with a block of its own, a member that is no entry, and
  // a repeated name. A value that does not convert leaves its default in place, so a still gets
  // volume 100 and b gets no Pan call.
  GetSoundDevice()->ReadSounds(*MakeReader("a = { file = \"a.wav\" volume = loud colour = { 1 2 } }\n"
                                           "b = { file = \"b.wav\" pan = left }\n"
                                           "stray = 5\n"
                                           "a = { file = \"again.wav\" }\n"
                                           "c = { file = \"c.wav\" }\n",
                                           false, "interface/sound.sfx"));
  EXPECT_EQ(GetSoundIndex("a", true), 0);
  EXPECT_EQ(GetSoundIndex("b", true), 1);
  // The second a uses up index 2 although its name is refused, so c is 3. The stray member uses no
  // index; otherwise c would be 4.
  EXPECT_EQ(GetSoundIndex("c", true), 3);
  EXPECT_EQ(GetSoundDefinitionCount(), 4);
  const std::vector<std::string> expected = {
      "Load 0 a.wav 1",     "Volume 0 100", "Load 1 b.wav 1", "Volume 1 100",
      "Load 2 again.wav 1", "Volume 2 100", "Load 3 c.wav 1", "Volume 3 100",
  };
  EXPECT_EQ(m_Calls, expected);

  const std::vector<std::string> errors = LogTexts(LOG_KESTREL_ERROR);
  // Stops the test here if the count is off, since the lines below index into the list.
  ASSERT_EQ(errors.size(), 4u);
  EXPECT_EQ(errors[0], "Error: \"Malformed token: loud, near line: 1");
  EXPECT_EQ(errors[1], "Error: \"Malformed token: left, near line: 2");
  EXPECT_EQ(errors[2], "Duplicate sound: a");
  // The member that is no entry is reported once the file is read.
  EXPECT_EQ(errors[3], "Error: \"Malformed token: 5, near line: 3");
  // Finds the first error with its whole text. The complaint about colour and the file name are
  // further lines of the same report as the bad volume, so LogTexts does not show them.
  std::string first;
  for (const SLoggedLine& line : m_Log.Lines())
    if (line.category == LOG_KESTREL_ERROR && first.empty())
      first = line.text;
  EXPECT_NE(first.find("Unexpected token: colour, near line: 1"), std::string::npos) << first;
  EXPECT_NE(first.find("in file: \"interface/sound.sfx\""), std::string::npos) << first;
}

// Both sides are folded: "Click" is found as "click" and "CLICK", and "army_Selected" as
// "ARMY_selected".
TEST_F(SoundTest, NamesMatchWithoutRegardToCase)
{
  RegisterSoundDefinition(Definition("Click", "click.wav"));
  RegisterSoundDefinition(Definition("army_Selected", "select.wav"));
  EXPECT_EQ(GetSoundIndex("click", true), 0);
  EXPECT_EQ(GetSoundIndex("CLICK", true), 0);
  EXPECT_EQ(GetSoundIndex("ARMY_selected", true), 1);
  EXPECT_TRUE(LogTexts(LOG_KESTREL_ERROR).empty());
}

TEST_F(SoundTest, UnknownNamesAnswerMinusOneAndWarnOnlyWhenAsked)
{
  RegisterSoundDefinition(Definition("click", "click.wav"));
  // With the flag false a missing name is answered quietly; the same lookup with true below gives
  // the same -1 and logs an error.
  EXPECT_EQ(GetSoundIndex("boom", false), -1);
  EXPECT_TRUE(LogTexts(LOG_KESTREL_ERROR).empty());
  EXPECT_EQ(GetSoundIndex("boom", true), -1);
  EXPECT_EQ(GetSoundIndex("", true), -1);
  const std::vector<std::string> expected = {"Sound boom not found.", "Sound  not found."};
  EXPECT_EQ(LogTexts(LOG_KESTREL_ERROR), expected);
}

TEST_F(SoundTest, ADuplicateKeepsItsFirstIndexAndStillUsesOne)
{
  // Each of these definitions makes two calls, Load and Volume, so m_Calls[2] below is the Load of
  // the second definition. The duplicate test ignores case too, which is why "CLICK" is refused.
  InstallRecorder();
  RegisterSoundDefinition(Definition("click", "a.wav"));
  RegisterSoundDefinition(Definition("CLICK", "b.wav"));
  RegisterSoundDefinition(Definition("hint", "c.wav"));
  const std::vector<std::string> errors = {"Duplicate sound: CLICK"};
  EXPECT_EQ(LogTexts(LOG_KESTREL_ERROR), errors);
  EXPECT_EQ(GetSoundIndex("click", true), 0);
  EXPECT_EQ(GetSoundIndex("hint", true), 2);
  // The duplicate's file still loads under its own index.
  EXPECT_EQ(m_Calls[2], "Load 1 b.wav 1");
  EXPECT_EQ(GetSoundDefinitionCount(), 3);
}

// The recorder answers false for the file "missing". If a failed load gave its index back, click
// would become 0 and later sounds would shift.
TEST_F(SoundTest, AFailedLoadStillUsesItsIndex)
{
  InstallRecorder();
  RegisterSoundDefinition(Definition("gone", "missing"));
  RegisterSoundDefinition(Definition("click", "click.wav"));
  EXPECT_EQ(GetSoundIndex("gone", true), 0);
  EXPECT_EQ(GetSoundIndex("click", true), 1);
}

// The null device refuses to load, as the first test shows, yet the name is registered all the
// same. Playing by name must then pass quietly.
TEST_F(SoundTest, DefinitionsReadIntoTheNullDeviceStillFillTheIndex)
{
  RegisterSoundDefinition(Definition("click", "click.wav"));
  EXPECT_EQ(GetSoundIndex("click", true), 0);
  GetSoundDevice()->PlayDefaultByName("click");
  EXPECT_FALSE(GetSoundDevice()->IsPlayingByName("click"));
}

TEST_F(SoundTest, PlayPatternsByName)
{
  RecordingSound* device = InstallRecorder();
  RegisterSoundDefinition(Definition("click", "click.wav"));
  // Drops the Load and Volume calls of the registration, so that the list holds plays alone.
  m_Calls.clear();
  device->SetMasterVolume(40);
  EXPECT_EQ(device->GetVolume(), 40);

  // PlayByName plays only an idle sound; PlayDefaultByName plays in any case.
  device->PlayByName("click");
  // Marks sound 0 as busy by hand. The PlayByName that follows must add nothing, which leaves
  // three plays: the first PlayByName, PlayDefaultByName and PlayLoop.
  device->m_Playing = 0;
  device->PlayByName("click");
  EXPECT_TRUE(device->IsPlayingByName("CLICK"));
  device->PlayDefaultByName("click");
  device->PlayLoop(0, 1);
  const std::vector<std::string> expected = {"Play 0 0 40 128", "Play 0 0 40 128", "Play 0 1 40 128"};
  EXPECT_EQ(m_Calls, expected);

  m_Calls.clear();
  // An unknown name becomes index -1, which is not playing, so the call still reaches Play with
  // -1. A device's Play must therefore cope with a negative index. The error is logged once,
  // although the name is used for both the idle check and the play.
  device->PlayByName("nothing");
  EXPECT_EQ(m_Calls, std::vector<std::string>{"Play -1 0 40 128"});
  EXPECT_EQ(LogTexts(LOG_KESTREL_ERROR), std::vector<std::string>{"Sound nothing not found."});
}

TEST_F(SoundTest, SoundGeneratorIsSeedable15Bit)
{
  SeedSoundRandom(1);
  // These are the first values of the Windows C runtime's rand after srand(1). Its rule is state *
  // 214013 + 2531011, then bits 16 to 30: 1 gives 2745024, and 2745024 >> 16 is 41.
  EXPECT_EQ(DrawSoundRandom(), 41);
  EXPECT_EQ(DrawSoundRandom(), 18467);
  EXPECT_EQ(DrawSoundRandom(), 6334);
  SeedSoundRandom(12345);
  std::vector<int32_t> first;
  for (int i = 0; i < 1000; ++i)
  {
    first.push_back(DrawSoundRandom());
    // Fifteen bits give 0 to 32767, both ends included.
    EXPECT_GE(first.back(), 0);
    EXPECT_LE(first.back(), 32767);
  }
  SeedSoundRandom(12345);
  for (int i = 0; i < 1000; ++i)
    ASSERT_EQ(DrawSoundRandom(), first[static_cast<size_t>(i)]);
}

TEST_F(SoundTest, PlayOneOfDrawsOnEveryCall)
{
  RecordingSound* device = InstallRecorder();
  SeedSoundRandom(7);
  std::vector<std::string> expected;
  for (int i = 0; i < 20; ++i)
  {
    // Works out the expected choices from the same seed: one draw per call, modulo the number of
    // arguments. The draws must stay in the order of the calls further down, 5, 4, 3, 2. With r5 =
    // 3, for example, PlayOneOf5 must play 13, its fourth argument. Volume 10000 is the starting
    // one, as no master volume is set.
    const int32_t r5 = DrawSoundRandom() % 5;
    const int32_t r4 = DrawSoundRandom() % 4;
    const int32_t r3 = DrawSoundRandom() % 3;
    const int32_t r2 = DrawSoundRandom() % 2;
    expected.push_back("Play " + std::to_string(10 + r5) + " 0 10000 128");
    expected.push_back("Play " + std::to_string(20 + r4) + " 0 10000 128");
    expected.push_back("Play " + std::to_string(30 + r3) + " 0 10000 128");
    expected.push_back("Play " + std::to_string(40 + r2) + " 0 10000 128");
  }
  // Seeds again so that the device sees the same sequence the expected list was built from.
  SeedSoundRandom(7);
  for (int i = 0; i < 20; ++i)
  {
    device->PlayOneOf5(10, 11, 12, 13, 14);
    device->PlayOneOf4(20, 21, 22, 23);
    device->PlayOneOf3(30, 31, 32);
    device->PlayOneOf2(40, 41);
  }
  EXPECT_EQ(m_Calls, expected);

  // The null device draws too, so the sequence does not depend on the device.
  SetSoundDevice(new CNullSound);
  // PlayOneOf2 on the null device should use up one number, so afterNull is the second draw from
  // seed 7. The check seeds again, throws the first draw away and compares the second.
  SeedSoundRandom(7);
  GetSoundDevice()->PlayOneOf2(1, 2);
  const int32_t afterNull = DrawSoundRandom();
  SeedSoundRandom(7);
  DrawSoundRandom();
  EXPECT_EQ(afterNull, DrawSoundRandom());
}

TEST_F(SoundTest, PlayOneOf2WithEqualArgumentsAlwaysPlaysThatSound)
{
  // Equal arguments hide which one was drawn, so the result holds for whatever seed is in use.
  RecordingSound* device = InstallRecorder();
  for (int i = 0; i < 10; ++i)
    device->PlayOneOf2(3, 3);
  EXPECT_EQ(m_Calls, std::vector<std::string>(10, "Play 3 0 10000 128"));
}

// Unlike sound names, the voice type is compared exactly: a capital letter or a trailing space
// already gives 1.
TEST(SoundDefinitionValuesTest, VoiceTypeIsSingleOnlyForExactlySingle)
{
  EXPECT_EQ(VoiceTypeFromText("single"), 0);
  for (const char* text : {"Single", "SINGLE", "multi", "", "single "})
    EXPECT_EQ(VoiceTypeFromText(text), 1) << text;
  EXPECT_EQ(SSoundDefinition().multiVoice, 1);
  EXPECT_EQ(SSoundDefinition().pitch, -1);
  EXPECT_EQ(SSoundDefinition().pan, 0);
  EXPECT_EQ(SSoundDefinition().volume, 100);
}

// The prefix chooses the base, so "010" is octal 8 and "0x10" is 16. Leading blanks are skipped,
// reading stops at the first character that does not fit, and values out of range are held at the
// int32_t limits.
TEST(SoundDefinitionValuesTest, IntegersConvertLikePercentI)
{
  struct SCase
  {
    const char* text;
    bool converts;
    int32_t value;
  };
  const SCase cases[] = {
      {"80", true, 80},        {"-2000", true, -2000},       {"+5", true, 5},
      {"0x10", true, 16},      {"010", true, 8},             {"  7", true, 7},
      {"12abc", true, 12},     {"99999999999", true, INT32_MAX}, {"-99999999999", true, INT32_MIN},
      {"abc", false, 0},       {"", false, 0},               {"-", false, 0},
  };
  for (const SCase& c : cases)
  {
    // 1234 is a marker: when nothing converts, the caller's value must be left as it was.
    // ReadSounds shows the same rule, where a bad volume keeps its default.
    int32_t value = 1234;
    EXPECT_EQ(ParseSoundInteger(c.text, value), c.converts) << c.text;
    EXPECT_EQ(value, c.converts ? c.value : 1234) << c.text;
  }
}
