// The native puzzle file: the "Contents" stream (versions 1 to 5) inside a compound file.
#include "formats/native_format.h"

#include <algorithm>
#include <span>
#include <string_view>

#include "common/format_text.h"
#include "common/strings.h"
#include "formats/archive.h"
#include "formats/cfb.h"
#include "formats/foreign_common.h"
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
// out of range. The reader also keeps the reason in words.
enum class Fault { None, Format, Range };

std::string LineName(bool isRow, size_t index) {
  return FormatStr(isRow ? StrId::NativeRowN : StrId::NativeColumnN, {index + 1});
}

class ContentsReader {
 public:
  ContentsReader(std::span<const uint8_t> bytes, PuzzleFileData &d) : in_(bytes), d_(d), m_(d.model) {}

  // The reason of the last fault, for the message's details.
  const std::string &Reason() const { return reason_; }

  Fault Read(bool &versionNotice) {
    version_ = in_.UInt32();
    const uint32_t reserved = in_.UInt32();
    if (!in_.Ok()) return Truncated();
    if (version_ < 1 || version_ > kNewestVersion || reserved != 0) {
      versionNotice = true;
      reason_ = reserved != 0 ? FormatStr(StrId::NativeReservedWord, {reserved})
                              : FormatStr(StrId::NativeVersion, {version_});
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
    if (!in_.Ok()) return Truncated();
    d_.style.reservedStyleByte = 1;
    // Items no style may hold (a pen 40 pixels wide) fall back to the defaults, so that the
    // style can also become the default style.
    MakeStyleValid(d_.style);
    return Fault::None;
  }

 private:
  Fault ReadPuzzle() {
    const int32_t rowSlots = in_.Int32(), colSlots = in_.Int32(), width = in_.Int32(), height = in_.Int32();
    if (!in_.Ok()) return Truncated();
    // The checks of the foreign readers give the same limits and the same words.
    std::string error;
    if (!foreign::CheckSize(width, height, error) || !foreign::CheckClueAreas(rowSlots, colSlots, error))
      return Range(ReasonOf(error));
    m_.rowClueSlots = rowSlots;
    m_.colClueSlots = colSlots;
    m_.width = width;
    m_.height = height;
    m_.rowLines.assign(static_cast<size_t>(height), ClueLine{});
    m_.colLines.assign(static_cast<size_t>(width), ClueLine{});
    for (int isRow = 1; isRow >= 0; --isRow) {
      auto &lines = isRow ? m_.rowLines : m_.colLines;
      for (size_t i = 0; i < lines.size(); ++i)
        if (Fault f = ReadLine(lines[i], isRow, i); f != Fault::None) return f;
    }
    // A file whose lines hold more clues than its clue areas show gets areas that fit.
    for (const auto &line : m_.rowLines) m_.rowClueSlots = std::max(m_.rowClueSlots, line.Count());
    for (const auto &line : m_.colLines) m_.colClueSlots = std::max(m_.colClueSlots, line.Count());

    cells_ = static_cast<size_t>(width) * static_cast<size_t>(height);
    if (in_.UInt32() != 0 && !ReadGrid(m_.grid)) return Truncated();
    m_.solvingMode = in_.UInt32() != 0;
    if (!in_.Ok()) return Truncated();
    m_.ComputeFillPercent(false);
    if (in_.UInt32() != 0) {
      Grid extra;
      if (!ReadGrid(extra)) return Truncated();
      m_.snapshot.push_back(std::move(extra));
    }
    if (!in_.Ok()) return Truncated();
    // The marks of a game are the marking option's business, which the reader does not
    // know: the lines are checked without them, and the document marks by the option.
    if (m_.solvingMode)
      LineSolver::CheckAllLines(m_, false, false);
    else
      m_.ClearMarks();

    if (version_ >= 2 && !ReadGridList([&](Grid g) { m_.variants.push_back(std::move(g)); })) return Truncated();
    if (version_ >= 3) {
      if (!ReadGridList([&](Grid g) { m_.snapshot.push_back(std::move(g)); })) return Truncated();
      size_t total = 0;
      for (auto *lines : {&m_.rowLines, &m_.colLines})
        for (const auto &line : *lines) total += line.clues.size();
      const auto marks = in_.Take(total);
      if (!in_.Ok()) return Truncated();
      size_t k = 0;
      for (auto *lines : {&m_.rowLines, &m_.colLines})
        for (auto &line : *lines)
          for (auto &clue : line.clues) clue.done = marks[k++] != 0;
    }
    return Fault::None;
  }

  Fault ReadLine(ClueLine &line, bool isRow, size_t index) {
    const uint32_t n = in_.Count();
    if (!in_.Ok()) return Truncated();
    if (n > static_cast<uint32_t>(kMaxCluesPerLine))
      return Range(FormatStr(StrId::NativeLineTooManyClues, {LineName(isRow, index), n}));
    if (n * kClueBytes > in_.Remaining()) return Truncated();
    line.clues.reserve(n);
    for (uint32_t i = 0; i < n; ++i) {
      Clue c;
      c.number = in_.Int32();
      c.colour = in_.Byte();
      if (c.number < 1 || c.number > kMaxSide)
        return Range(FormatStr(StrId::NativeClueNumberRange, {LineName(isRow, index), c.number}));
      if (c.colour > kMaxClueColour)
        return Range(FormatStr(StrId::NativeClueColourRange, {LineName(isRow, index), c.colour}));
      line.clues.push_back(c);
    }
    return Fault::None;
  }

  Fault Truncated() {
    reason_ = Str(StrId::NativeTruncated);
    return Fault::Format;
  }
  Fault Range(std::string reason) {
    reason_ = std::move(reason);
    return Fault::Range;
  }
  // The reason inside "text (reason)".
  static std::string ReasonOf(const std::string &error) {
    const size_t open = error.find(" (");
    if (open == std::string::npos || error.back() != ')') return error;
    return error.substr(open + 2, error.size() - open - 3);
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
    // A time is a count of seconds spent; a negative one (a file from a clock set back, or
    // a damaged one) is read as none, so that nothing shows it as "0:00:-1".
    d_.elapsedSeconds = std::max<int64_t>(0, in_.Seconds32());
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
      r.seconds = std::max<int64_t>(0, in_.Seconds32());
      d_.achievements.push_back(std::move(r));
    }
  }

  ArchiveReader in_;
  std::string reason_;
  PuzzleFileData &d_;
  PuzzleModel &m_;
  uint32_t version_ = 0;
  size_t cells_ = 0;
};

// Whether every file written from this model opens again: the reader's limits hold and
// every grid has the model's size. When not, `error` says why.
bool Writable(const PuzzleModel &m, std::string &error) {
  if (!foreign::CheckWritable(m, error)) return false;
  const size_t cells = static_cast<size_t>(m.width) * static_cast<size_t>(m.height);
  for (const auto &g : m.variants)
    if (g.size() != cells) return foreign::FailSave(error, Str(StrId::FmtVariantSizeMismatch));
  for (const auto &g : m.snapshot)
    if (g.size() != cells) return foreign::FailSave(error, Str(StrId::NativeSnapshotSizeMismatch));
  return true;
}

bool WriteContents(const PuzzleFileData &d, std::vector<uint8_t> &bytes, std::string &error) {
  const PuzzleModel &m = d.model;
  const PuzzleStyle &s = d.style;
  if (!Writable(m, error)) return false;
  if (m.variants.size() > UINT32_MAX || m.snapshot.size() > UINT32_MAX || d.achievements.size() > UINT32_MAX)
    return foreign::FailSave(error, Str(StrId::FileTooLarge));
  const auto timeOutOfRange = [&] { return foreign::FailSave(error, Str(StrId::NativeTimeOutOfRange)); };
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
  if (!w.Seconds32(d.elapsedSeconds)) return timeOutOfRange();
  w.UInt32(static_cast<uint32_t>(d.achievements.size()));
  for (const auto &r : d.achievements) {
    w.String(r.name);
    if (!w.Time32(r.date) || !w.Seconds32(r.seconds)) return timeOutOfRange();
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
    if (!file.Open(bytes, why)) return foreign::Fail(error, foreign::Failure::Generic, why);
    if (!file.Read(kContentsName, storedContents, why))
      return foreign::Fail(error, foreign::Failure::Generic, FormatStr(StrId::CfbInStream, {"Contents", why}));
    contents = storedContents;
    hasSummaryStream = file.Has(kSummaryStreamName) && file.Read(kSummaryStreamName, summary, why);
  }

  bool notice = false;
  ContentsReader reader(contents, d);
  const Fault fault = reader.Read(notice);
  if (versionNotice) *versionNotice = notice;
  if (fault != Fault::None)
    return foreign::Fail(error, fault == Fault::Range ? foreign::Failure::Generic : foreign::Failure::UnknownFormat,
                         reader.Reason());
  d.hasSummary = hasSummaryStream && ReadSummaryInformation(summary, d.summary);
  out = std::move(d);
  return true;
}

bool WriteNativePuzzle(PuzzleFileData &data, std::vector<uint8_t> &bytes, std::string &error) {
  std::vector<uint8_t> contents, file;
  if (!WriteContents(data, contents, error)) return false;
  if (!WriteCompoundFile({{std::u16string(kContentsName), std::move(contents)},
                          {std::u16string(kSummaryStreamName), WriteSummaryInformation(data.summary)}},
                         file))
    return foreign::FailSave(error, Str(StrId::NativeContainerFailed));
  bytes = std::move(file);
  data.style.reservedStyleByte = 1;
  return true;
}

}  // namespace quadrill
