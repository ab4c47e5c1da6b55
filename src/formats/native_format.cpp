// The native puzzle file: the "Contents" stream (versions 1 to 5) inside a compound file.
#include "formats/native_format.h"

#include <algorithm>
#include <span>
#include <string_view>

#include "formats/archive.h"
#include "formats/cfb.h"
#include "formats/property_set.h"
#include "model/line_solver.h"

namespace quadrill {

namespace {

constexpr uint32_t kWrittenVersion = 5;
constexpr uint32_t kNewestVersion = 5;
constexpr std::u16string_view kContentsName = u"Contents";
constexpr size_t kClueBytes = 5;
constexpr size_t kMinAchievementBytes = 1 + 4 + 4;
constexpr int kMaxClueColour = 14;
constexpr int kMinHighlightPeriod = 2;
constexpr int kMaxHighlightPeriod = 15;
constexpr int kDefaultHighlightPeriod = 5;

// Why a read stopped: the stream's shape (ended early, unknown version) or a value
// out of range.
enum class Fault { None, Format, Range };

bool ValidClue(const Clue &c) {
  return c.number >= 1 && c.number <= kMaxSide && c.colour <= kMaxClueColour;
}

class ContentsReader {
 public:
  ContentsReader(std::span<const uint8_t> bytes, PuzzleFileData &d) : in_(bytes), d_(d), m_(d.model) {}

  Fault Read(bool &versionNotice) {
    version_ = in_.UInt32();
    const uint32_t reserved = in_.UInt32();
    if (!in_.Ok()) return Fault::Format;
    if (version_ < 1 || version_ > kNewestVersion || reserved != 0) {
      versionNotice = true;
      return Fault::Format;
    }
    if (Fault f = ReadPuzzle(); f != Fault::None) return f;
    ReadStyle();
    if (version_ >= 2) ReadTimeAndAchievements();
    if (version_ >= 3) d_.style.cursorColor = in_.Colour();
    if (version_ >= 4) d_.style.crossColor = in_.Colour();
    if (version_ >= 5) {
      d_.style.numbersGradientColor = in_.Colour();
      d_.style.numbersGradient = in_.Byte();
    } else {
      d_.style.numbersGradient = 1;
      d_.style.numbersGradientColor = 0xFFFFFF;
    }
    if (!in_.Ok()) return Fault::Format;
    d_.style.reservedStyleByte = 1;
    // Items no style may hold (a pen 40 pixels wide) fall back to the defaults, so that the
    // style can also become the default style.
    MakeStyleValid(d_.style);
    return Fault::None;
  }

 private:
  Fault ReadPuzzle() {
    const int32_t rowSlots = in_.Int32(), colSlots = in_.Int32(), width = in_.Int32(), height = in_.Int32();
    if (!in_.Ok()) return Fault::Format;
    if (width < 1 || width > kMaxSide || height < 1 || height > kMaxSide || rowSlots < 0 || rowSlots > kMaxClueSlots ||
        colSlots < 0 || colSlots > kMaxClueSlots)
      return Fault::Range;
    m_.rowClueSlots = rowSlots;
    m_.colClueSlots = colSlots;
    m_.width = width;
    m_.height = height;
    m_.rowLines.assign(static_cast<size_t>(height), ClueLine{});
    m_.colLines.assign(static_cast<size_t>(width), ClueLine{});
    for (auto *lines : {&m_.rowLines, &m_.colLines})
      for (auto &line : *lines)
        if (Fault f = ReadLine(line); f != Fault::None) return f;
    // A file whose lines hold more clues than its clue areas show gets areas that fit.
    for (const auto &line : m_.rowLines) m_.rowClueSlots = std::max(m_.rowClueSlots, line.Count());
    for (const auto &line : m_.colLines) m_.colClueSlots = std::max(m_.colClueSlots, line.Count());

    cells_ = static_cast<size_t>(width) * static_cast<size_t>(height);
    if (in_.UInt32() != 0 && !ReadGrid(m_.grid)) return Fault::Format;
    m_.solvingMode = in_.UInt32() != 0;
    if (!in_.Ok()) return Fault::Format;
    m_.ComputeFillPercent(false);
    if (in_.UInt32() != 0) {
      Grid extra;
      if (!ReadGrid(extra)) return Fault::Format;
      m_.snapshot.push_back(std::move(extra));
    }
    if (!in_.Ok()) return Fault::Format;
    // The marks of a game are the marking option's business, which the reader does not
    // know: the lines are checked without them, and the document marks by the option.
    if (m_.solvingMode)
      LineSolver::CheckAllLines(m_, false, false);
    else
      m_.ClearMarks();

    if (version_ >= 2 && !ReadGridList([&](Grid g) { m_.variants.push_back(std::move(g)); })) return Fault::Format;
    if (version_ >= 3) {
      if (!ReadGridList([&](Grid g) { m_.snapshot.push_back(std::move(g)); })) return Fault::Format;
      size_t total = 0;
      for (auto *lines : {&m_.rowLines, &m_.colLines})
        for (const auto &line : *lines) total += line.clues.size();
      const auto marks = in_.Take(total);
      if (!in_.Ok()) return Fault::Format;
      size_t k = 0;
      for (auto *lines : {&m_.rowLines, &m_.colLines})
        for (auto &line : *lines)
          for (auto &clue : line.clues) clue.done = marks[k++] != 0;
    }
    return Fault::None;
  }

  Fault ReadLine(ClueLine &line) {
    const uint32_t n = in_.Count();
    if (!in_.Ok()) return Fault::Format;
    if (n > static_cast<uint32_t>(kMaxCluesPerLine)) return Fault::Range;
    if (n * kClueBytes > in_.Remaining()) return Fault::Format;
    line.clues.reserve(n);
    for (uint32_t i = 0; i < n; ++i) {
      Clue c;
      c.number = in_.Int32();
      c.colour = in_.Byte();
      if (!ValidClue(c)) return Fault::Range;
      line.clues.push_back(c);
    }
    return Fault::None;
  }

  bool ReadGrid(Grid &g) {
    const auto bytes = in_.Take(cells_);
    if (!in_.Ok()) return false;
    g.assign(bytes.begin(), bytes.end());
    return true;
  }

  template <typename Push>
  bool ReadGridList(Push push) {
    const uint32_t k = in_.UInt32();
    if (!in_.Ok() || uint64_t{k} * cells_ > in_.Remaining()) return false;
    for (uint32_t i = 0; i < k; ++i) {
      Grid g;
      if (!ReadGrid(g)) return false;
      push(std::move(g));
    }
    return true;
  }

  void ReadStyle() {
    PuzzleStyle &s = d_.style;
    for (auto &c : m_.palette) c = in_.Colour();
    s.palette = m_.palette;
    for (auto &b : s.invertNumbers) b = in_.Byte();
    s.reservedStyleByte = in_.Byte();
    s.highlightLines = in_.Byte();
    s.highlightPeriod = in_.Int32();
    // The views divide by the period; no file of ours holds one outside 2..15.
    if (s.highlightPeriod < kMinHighlightPeriod || s.highlightPeriod > kMaxHighlightPeriod) {
      s.highlightPeriod = kDefaultHighlightPeriod;
      s.highlightLines = 0;
    }
    s.frameLine = in_.Line();
    s.gridLine = in_.Line();
    s.highlightLine = in_.Line();
    s.pictureFrameLine = in_.Line();
    s.numbersFont = in_.Font();
  }

  void ReadTimeAndAchievements() {
    PuzzleStyle &s = d_.style;
    s.textColor1 = in_.Colour();
    s.textColor2 = in_.Colour();
    s.numbersBackColor = in_.Colour();
    s.backgroundColor = in_.Colour();
    d_.elapsedSeconds = in_.Seconds32();
    const uint32_t k = in_.UInt32();
    if (!in_.Ok() || k > in_.Remaining() / kMinAchievementBytes) {
      in_.Fail();
      return;
    }
    d_.achievements.reserve(k);
    for (uint32_t i = 0; i < k && in_.Ok(); ++i) {
      AchievementRecord r;
      r.name = in_.String();
      r.date = in_.Time32();
      r.seconds = in_.Seconds32();
      d_.achievements.push_back(std::move(r));
    }
  }

  ArchiveReader in_;
  PuzzleFileData &d_;
  PuzzleModel &m_;
  uint32_t version_ = 0;
  size_t cells_ = 0;
};

// Whether every file written from this model opens again: the reader's limits hold and
// every grid has the model's size.
bool Writable(const PuzzleModel &m) {
  if (m.width < 1 || m.width > kMaxSide || m.height < 1 || m.height > kMaxSide || m.rowClueSlots < 0 ||
      m.rowClueSlots > kMaxClueSlots || m.colClueSlots < 0 || m.colClueSlots > kMaxClueSlots)
    return false;
  if (m.rowLines.size() != static_cast<size_t>(m.height) || m.colLines.size() != static_cast<size_t>(m.width))
    return false;
  for (const auto *lines : {&m.rowLines, &m.colLines})
    for (const auto &line : *lines) {
      if (line.Count() > kMaxCluesPerLine) return false;
      for (const auto &c : line.clues)
        if (!ValidClue(c)) return false;
    }
  const size_t cells = static_cast<size_t>(m.width) * static_cast<size_t>(m.height);
  if (m.HasGrid() && m.grid.size() != cells) return false;
  for (const auto &g : m.variants)
    if (g.size() != cells) return false;
  for (const auto &g : m.snapshot)
    if (g.size() != cells) return false;
  return true;
}

bool WriteContents(const PuzzleFileData &d, std::vector<uint8_t> &bytes) {
  const PuzzleModel &m = d.model;
  const PuzzleStyle &s = d.style;
  if (!Writable(m) || m.variants.size() > UINT32_MAX || m.snapshot.size() > UINT32_MAX ||
      d.achievements.size() > UINT32_MAX)
    return false;
  ArchiveWriter w;
  w.UInt32(kWrittenVersion);
  w.UInt32(0);
  w.Int32(m.rowClueSlots);
  w.Int32(m.colClueSlots);
  w.Int32(m.width);
  w.Int32(m.height);
  for (const auto *lines : {&m.rowLines, &m.colLines})
    for (const auto &line : *lines) {
      w.Count(static_cast<uint32_t>(line.clues.size()));
      for (const auto &c : line.clues) {
        w.Int32(c.number);
        w.Byte(c.colour);
      }
    }
  w.UInt32(m.HasGrid() ? 1 : 0);
  w.Bytes(m.grid);
  w.UInt32(m.solvingMode ? 1 : 0);
  w.UInt32(0);  // the extra snapshot grid of old files
  w.UInt32(static_cast<uint32_t>(m.variants.size()));
  for (const auto &g : m.variants) w.Bytes(g);
  w.UInt32(static_cast<uint32_t>(m.snapshot.size()));
  for (const auto &g : m.snapshot) w.Bytes(g);
  for (const auto *lines : {&m.rowLines, &m.colLines})
    for (const auto &line : *lines)
      for (const auto &c : line.clues) w.Byte(c.done ? 1 : 0);

  for (uint32_t c : m.palette) w.Colour(c);
  w.StyleLines(s);

  w.Colour(s.textColor1);
  w.Colour(s.textColor2);
  w.Colour(s.numbersBackColor);
  w.Colour(s.backgroundColor);
  if (!w.Seconds32(d.elapsedSeconds)) return false;
  w.UInt32(static_cast<uint32_t>(d.achievements.size()));
  for (const auto &r : d.achievements) {
    w.String(r.name);
    if (!w.Time32(r.date) || !w.Seconds32(r.seconds)) return false;
  }
  w.Colour(s.cursorColor);
  w.Colour(s.crossColor);
  w.Colour(s.numbersGradientColor);
  w.Byte(s.numbersGradient);
  bytes = w.Release();
  return true;
}

}  // namespace

bool IsCompoundFile(const std::vector<uint8_t> &bytes) {
  return HasCompoundSignature(bytes);
}

bool ReadNativePuzzle(const std::vector<uint8_t> &bytes, PuzzleFileData &out, std::string &error, bool *versionNotice) {
  if (versionNotice) *versionNotice = false;
  // Fields the file may lack keep the document's style; the model's settings that no
  // file carries stay as they were.
  PuzzleFileData d;
  d.style = out.style;
  d.model.searchEnabled = out.model.searchEnabled;
  d.model.variantLimit = out.model.variantLimit;

  std::vector<uint8_t> storedContents, summary;
  std::span<const uint8_t> contents(bytes);
  bool hasSummaryStream = false;
  if (IsCompoundFile(bytes)) {
    CompoundFileReader file;
    std::string why;
    if (!file.Open(bytes, why) || !file.Read(kContentsName, storedContents, why)) {
      error = Str(StrId::ErrCannotOpen);
      return false;
    }
    contents = storedContents;
    hasSummaryStream = file.Has(kSummaryStreamName) && file.Read(kSummaryStreamName, summary, why);
  }

  bool notice = false;
  const Fault fault = ContentsReader(contents, d).Read(notice);
  if (versionNotice) *versionNotice = notice;
  if (fault != Fault::None) {
    error = Str(fault == Fault::Range ? StrId::ErrCannotOpen : StrId::ErrUnknownFormat);
    return false;
  }
  d.hasSummary = hasSummaryStream && ReadSummaryInformation(summary, d.summary);
  out = std::move(d);
  return true;
}

bool WriteNativePuzzle(PuzzleFileData &data, std::vector<uint8_t> &bytes, std::string &error) {
  std::vector<uint8_t> contents, file;
  if (!WriteContents(data, contents) ||
      !WriteCompoundFile({{std::u16string(kContentsName), std::move(contents)},
                          {std::u16string(kSummaryStreamName), WriteSummaryInformation(data.summary)}},
                         file)) {
    error = Str(StrId::ErrCannotSave);
    return false;
  }
  bytes = std::move(file);
  data.style.reservedStyleByte = 1;
  return true;
}

}  // namespace quadrill
