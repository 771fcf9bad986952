// kestrel_soundgen: writes the sample world's sound effects and music into a data folder: the wave files
// under sound/, their definitions in interface/sound.sfx and a short tune as music/ww3.mp3
// (wave data: the music device tells formats by their content, and the start-up asks for this name).
//
//   kestrel_soundgen <data folder>
//
// Every file is 8-bit mono at 11,025 Hz and a fraction of a second long; the output is the same on every run.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
// A list of tones goes through Render, which turns it into one run of unsigned 8-bit samples, then
// through Wave, which puts the header in front, and WriteFile stores the result. Render and Wave
// share RATE, so the samples made per second and the rate named in the header stay equal; a
// separate number in either place would shift pitch and length. The text files take a shorter
// path, from WriteText into the same WriteFile. main gathers the results in one flag and turns it
// into the exit code.
constexpr int RATE = 11025;
constexpr double PI = 3.14159265358979323846;

// main fills this by position, so the field order matters: {1800.0, 0.03, true, true} is hertz,
// seconds, square, decay. Swapping the two bools would still compile and change the sounds.
struct STone
{
  // A sine keeps its own pitch only below half of RATE, about 5,512 Hz.
  double hertz;
  double seconds;
  // A square wave when set, else a sine.
  bool square;
  // The level falls to silence over the tone when set.
  bool decay;
};

// Low byte first, as wave files need; bits above the lowest 16 are dropped.
void Put16(std::vector<uint8_t>& out, uint32_t value)
{
  out.push_back(static_cast<uint8_t>(value));
  out.push_back(static_cast<uint8_t>(value >> 8));
}

// The low half goes first, so 11025 (0x2B11) becomes the bytes 11 2B 00 00.
void Put32(std::vector<uint8_t>& out, uint32_t value)
{
  Put16(out, value & 0xFFFFu);
  Put16(out, value >> 16);
}

// Copies exactly four characters without the terminator, so a shorter code must be padded, as "fmt
// " is with its space.
void PutCode(std::vector<uint8_t>& out, const char* code) { out.insert(out.end(), code, code + 4); }

// Tones are joined end to end with no gap. Each starts again at phase zero, and the edge ramp
// hides the jump between neighbours.
std::vector<uint8_t> Render(const std::vector<STone>& tones)
{
  std::vector<uint8_t> samples;
  for (const STone& tone : tones)
  {
    // The fraction is cut off: 0.03 s gives 330.75, so 330 samples. A count of zero adds nothing
    // and never reaches the divisions by count below.
    const int count = static_cast<int>(tone.seconds * RATE);
    for (int i = 0; i < count; ++i)
    {
      // The position within the current cycle, from 0 up to but not including 1. At 1800 Hz,
      // sample 3 is at 0.49 and still in the high half of a square wave, while sample 4 is at 0.65
      // and in the low half.
      const double phase = std::fmod(tone.hertz * i / RATE, 1.0);
      double value = tone.square ? (phase < 0.5 ? 1.0 : -1.0) : std::sin(2.0 * PI * phase);
      // A short ramp at both ends keeps the tone from clicking.
      const double edge = std::min({1.0, i / 40.0, (count - i) / 40.0});
      // Falls in a straight line from 1 at the first sample to 1 / count at the last.
      const double level = tone.decay ? 1.0 - static_cast<double>(i) / count : 1.0;
      // All factors are at most 1, so value stays within -0.6 to 0.6 and the byte below within 52
      // to 204, with 128 as silence. Raising 0.6 above 1 could push the result out of the byte's
      // range and wrap it.
      value *= 0.6 * edge * level;
      samples.push_back(static_cast<uint8_t>(std::lround(128.0 + 127.0 * value)));
    }
  }
  return samples;
}

std::vector<uint8_t> Wave(const std::vector<uint8_t>& samples)
{
  const uint32_t size = static_cast<uint32_t>(samples.size());
  std::vector<uint8_t> out;
  PutCode(out, "RIFF");
  // Counts everything after this field: "WAVE", the 24-byte format chunk, the 8-byte data header,
  // the samples and the pad byte. The chime has 661 + 992 = 1653 samples, which gives 1690.
  Put32(out, 4 + 24 + 8 + size + (size & 1u));
  PutCode(out, "WAVE");
  PutCode(out, "fmt ");
  // The length of the six format fields that follow, so it must change if one is added.
  Put32(out, 16);
  Put16(out, 1); // PCM
  Put16(out, 1); // mono
  Put32(out, RATE);
  // Bytes per second, equal to RATE only because a sample is one byte on one channel; the next two
  // fields, bytes per frame and bits per sample, depend on the same fact.
  Put32(out, RATE);
  Put16(out, 1);
  Put16(out, 8);
  PutCode(out, "data");
  // The pad byte is left out here, though the total above includes it.
  Put32(out, size);
  out.insert(out.end(), samples.begin(), samples.end());
  // Chunks are padded to an even length.
  if (size & 1u)
    out.push_back(0);
  return out;
}

// Creates missing parent folders first, since opening a stream does not. If the open fails, the
// write does nothing and the answer is false.
bool WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
{
  std::filesystem::create_directories(path.parent_path());
  // Binary mode keeps Windows from expanding line feeds, which would corrupt samples and double
  // the carriage return in WriteText's lines.
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

// Every line, the last included, ends in CR LF.
bool WriteText(const std::filesystem::path& path, const std::vector<std::string>& lines)
{
  std::string text;
  for (const std::string& line : lines)
    text += line + "\r\n";
  return WriteFile(path, std::vector<uint8_t>(text.begin(), text.end()));
}
} // namespace

int main(int argc, char** argv)
{
  if (argc != 2)
  {
    std::fprintf(stderr, "usage: kestrel_soundgen <data folder>\n");
    return 2;
  }
  const std::filesystem::path data = argv[1];
  bool ok = true;
  // &= does not short-circuit, so a false result does not stop the later files from being written.
  ok &= WriteFile(data / "sound" / "click.wav", Wave(Render({{1800.0, 0.03, true, true}})));
  ok &= WriteFile(data / "sound" / "chime.wav",
                  Wave(Render({{880.0, 0.06, false, false}, {1320.0, 0.09, false, true}})));
  ok &= WriteFile(data / "sound" / "buzz.wav", Wave(Render({{180.0, 0.12, true, false}})));
  ok &= WriteFile(data / "music" / "ww3.mp3", Wave(Render({{392.0, 0.15, false, false},
                                                            {494.0, 0.15, false, false},
                                                            {587.0, 0.15, false, false},
                                                            {784.0, 0.15, false, true}})));
  ok &= WriteFile(data / "music" / "fields.mp3", Wave(Render({{330.0, 0.2, false, false}, {262.0, 0.3, false, true}})));
  // The ramps bring both 196 Hz tones down to near silence, so they sound as two beats. The music
  // file names are repeated in songs.txt below and must change together.
  ok &= WriteFile(data / "music" / "march.mp3", Wave(Render({{196.0, 0.1, true, false},
                                                              {196.0, 0.1, true, false},
                                                              {294.0, 0.2, true, true}})));
  // The song list: the march only while the country is at war.
  ok &= WriteText(data / "music" / "songs.txt", {
                                                   "# Songs of the sample world.",
                                                   "song = {",
                                                   "\tname = \"ww3.mp3\"",
                                                   "\tchance = { days = 1 }",
                                                   "}",
                                                   "song = {",
                                                   "\tname = \"fields.mp3\"",
                                                   "\tchance = { days = 1 }",
                                                   "}",
                                                   "song = {",
                                                   "\tname = \"march.mp3\"",
                                                   "\tchance = {",
                                                   "\t\tdays = 2",
                                                   "\t\tmodifier = { factor = 0 war = no }",
                                                   "\t}",
                                                   "}",
                                               });
  // Files are named relative to the folder "sound"; the game resolves them there (or in a mod's).
  ok &= WriteText(data / "interface" / "sound.sfx", {
                                                        "# Sound effects of the sample world.",
                                                        "click = {",
                                                        "\tfile = \"click.wav\"",
                                                        "\tvolume = 80",
                                                        "}",
                                                        "hint = {",
                                                        "\tfile = \"chime.wav\"",
                                                        "\tvoicetype = \"single\"",
                                                        "}",
                                                        "diplomaticsuccess = {",
                                                        "\tfile = \"chime.wav\"",
                                                        "\tpitch = 16000",
                                                        "}",
                                                        "diplomaticfailure = {",
                                                        "\tfile = \"buzz.wav\"",
                                                        "\tvolume = 70",
                                                        "}",
                                                        "army_selected = {",
                                                        "\tfile = \"click.wav\"",
                                                        "\tpan = -2000",
                                                        "}",
                                                        "diplomaticoffer = {",
                                                        "\tfile = \"chime.wav\"",
                                                        "\tpitch = 20000",
                                                        "}",
                                                        "army_move = {",
                                                        "\tfile = \"click.wav\"",
                                                        "\tpitch = 8000",
                                                        "}",
                                                        "navy_move = {",
                                                        "\tfile = \"chime.wav\"",
                                                        "\tpitch = 8000",
                                                        "}",
                                                        "air_move = {",
                                                        "\tfile = \"chime.wav\"",
                                                        "\tpitch = 24000",
                                                        "}",
                                                        "error = {",
                                                        "\tfile = \"buzz.wav\"",
                                                        "}",
                                                    });
  // Exit code 1 means a failed write, 2 a wrong call.
  if (!ok)
  {
    std::fprintf(stderr, "kestrel_soundgen: could not write into %s\n", argv[1]);
    return 1;
  }
  return 0;
}
