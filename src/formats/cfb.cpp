// Compound File Binary: sector layout, FAT and DIFAT, directory tree, mini stream.
//
// The writer puts everything in one pass, in this sector order: FAT, DIFAT, directory,
// mini FAT, mini stream, then the large streams, each chain contiguous. The reader
// accepts any layout and trusts no number it reads: sector numbers are checked against
// the file's sector count, chains against a visited set, sizes against the file size.
#include "formats/cfb.h"

#include <algorithm>
#include <array>

#include "common/format_text.h"
#include "common/strings.h"

namespace quadrill {

namespace {

constexpr std::array<uint8_t, 8> kSignature = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
constexpr uint32_t kMaxRegSect = 0xFFFFFFFA;
constexpr uint32_t kDifSect = 0xFFFFFFFC;
constexpr uint32_t kFatSect = 0xFFFFFFFD;
constexpr uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr uint32_t kFreeSect = 0xFFFFFFFF;
constexpr uint32_t kNoStream = 0xFFFFFFFF;
// Chain() length that follows a chain to its end instead of to a stream's size.
constexpr uint64_t kWholeChain = UINT64_MAX;

constexpr uint32_t kHeaderBytes = 512;
constexpr uint32_t kHeaderDifatEntries = 109;
constexpr uint32_t kEntryBytes = 128;
constexpr uint32_t kMiniSectorSize = 64;
constexpr uint32_t kMiniCutoff = 4096;
constexpr uint32_t kWriteSectorSize = 512;
constexpr size_t kMaxNameUnits = 31;

constexpr uint8_t kTypeStorage = 1;
constexpr uint8_t kTypeStream = 2;
constexpr uint8_t kTypeRoot = 5;
constexpr uint8_t kRed = 0;
constexpr uint8_t kBlack = 1;

uint16_t Get16(std::span<const uint8_t> b, size_t at) {
  return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}
uint32_t Get32(std::span<const uint8_t> b, size_t at) {
  return static_cast<uint32_t>(b[at]) | (static_cast<uint32_t>(b[at + 1]) << 8) |
         (static_cast<uint32_t>(b[at + 2]) << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
uint64_t Get64(std::span<const uint8_t> b, size_t at) {
  return static_cast<uint64_t>(Get32(b, at)) | (static_cast<uint64_t>(Get32(b, at + 4)) << 32);
}

void Put16(std::vector<uint8_t> &b, size_t at, uint16_t v) {
  b[at] = static_cast<uint8_t>(v);
  b[at + 1] = static_cast<uint8_t>(v >> 8);
}
void Put32(std::vector<uint8_t> &b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}
void Put64(std::vector<uint8_t> &b, size_t at, uint64_t v) {
  Put32(b, at, static_cast<uint32_t>(v));
  Put32(b, at + 4, static_cast<uint32_t>(v >> 32));
}

// The container compares names case-blind; Latin-1 and Cyrillic letters are the ones
// our texts can hold besides ASCII.
char16_t UpperUnit(char16_t c) {
  if ((c >= u'a' && c <= u'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7) || (c >= 0x430 && c <= 0x44F))
    return static_cast<char16_t>(c - 0x20);
  if (c >= 0x450 && c <= 0x45F) return static_cast<char16_t>(c - 0x50);
  return c;
}

uint64_t CeilDiv(uint64_t a, uint64_t b) {
  return (a + b - 1) / b;
}

// Directory tree of the writer: a balanced search tree over the names, built from the
// middle, so that every null link is at depth h - 1 or h. Colouring the nodes of the
// deepest level red when that level is not full gives equal black counts on every path.
struct TreeLinks {
  uint32_t left = kNoStream, right = kNoStream;
  uint8_t colour = kBlack;
};

uint32_t BuildTree(const std::vector<uint32_t> &sorted, size_t lo, size_t hi, int depth, std::vector<TreeLinks> &links,
                   std::vector<int> &depths) {
  if (lo >= hi) return kNoStream;
  const size_t mid = lo + (hi - lo) / 2;
  const uint32_t id = sorted[mid];
  depths[id] = depth;
  links[id].left = BuildTree(sorted, lo, mid, depth + 1, links, depths);
  links[id].right = BuildTree(sorted, mid + 1, hi, depth + 1, links, depths);
  return id;
}

bool ValidName(std::u16string_view name) {
  if (name.empty() || name.size() > kMaxNameUnits) return false;
  return std::none_of(name.begin(), name.end(),
                      [](char16_t c) { return c == u'/' || c == u'\\' || c == u':' || c == u'!'; });
}

void PutEntry(std::vector<uint8_t> &file, size_t at, std::u16string_view name, uint8_t type, const TreeLinks &links,
              uint32_t child, uint32_t start, uint64_t size) {
  for (size_t i = 0; i < name.size(); ++i) Put16(file, at + 2 * i, name[i]);
  Put16(file, at + 64, static_cast<uint16_t>((name.size() + 1) * 2));
  file[at + 66] = type;
  file[at + 67] = links.colour;
  Put32(file, at + 68, links.left);
  Put32(file, at + 72, links.right);
  Put32(file, at + 76, child);
  Put32(file, at + 116, start);
  Put64(file, at + 120, size);
}

}  // namespace

bool HasCompoundSignature(std::span<const uint8_t> bytes) {
  return bytes.size() >= kSignature.size() && std::equal(kSignature.begin(), kSignature.end(), bytes.begin());
}

int CompareCompoundNames(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  for (size_t i = 0; i < a.size(); ++i) {
    const char16_t x = UpperUnit(a[i]), y = UpperUnit(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}

bool WriteCompoundFile(const std::vector<CompoundStream> &streams, std::vector<uint8_t> &file) {
  const size_t n = streams.size();
  for (size_t i = 0; i < n; ++i) {
    if (!ValidName(streams[i].name)) return false;
    for (size_t j = 0; j < i; ++j)
      if (CompareCompoundNames(streams[i].name, streams[j].name) == 0) return false;
  }

  // Mini sectors for the small streams, regular sectors for the others.
  std::vector<uint32_t> start(n, kEndOfChain);
  std::vector<uint32_t> miniFat;
  uint64_t bigSectors = 0;
  for (size_t i = 0; i < n; ++i) {
    const uint64_t size = streams[i].data.size();
    if (size == 0) continue;
    if (size < kMiniCutoff) {
      start[i] = static_cast<uint32_t>(miniFat.size());
      const uint64_t count = CeilDiv(size, kMiniSectorSize);
      for (uint64_t k = 1; k < count; ++k) miniFat.push_back(static_cast<uint32_t>(miniFat.size() + 1));
      miniFat.push_back(kEndOfChain);
    } else {
      bigSectors += CeilDiv(size, kWriteSectorSize);
    }
  }
  const uint64_t perSector = kWriteSectorSize / 4;
  const uint64_t miniStreamBytes = miniFat.size() * uint64_t{kMiniSectorSize};
  const uint64_t dirSectors = CeilDiv((n + 1) * uint64_t{kEntryBytes}, kWriteSectorSize);
  const uint64_t miniFatSectors = CeilDiv(miniFat.size(), perSector);
  const uint64_t miniStreamSectors = CeilDiv(miniStreamBytes, kWriteSectorSize);
  const uint64_t dataSectors = dirSectors + miniFatSectors + miniStreamSectors + bigSectors;

  // The FAT must also describe its own sectors and those of the DIFAT.
  uint64_t fatSectors = 1, difatSectors = 0;
  for (;;) {
    difatSectors = fatSectors > kHeaderDifatEntries ? CeilDiv(fatSectors - kHeaderDifatEntries, perSector - 1) : 0;
    if (fatSectors * perSector >= dataSectors + fatSectors + difatSectors) break;
    ++fatSectors;
  }
  const uint64_t totalSectors = fatSectors + difatSectors + dataSectors;
  if (totalSectors >= kMaxRegSect) return false;

  std::vector<uint32_t> fat(fatSectors * perSector, kFreeSect);
  uint32_t next = 0;
  for (uint64_t k = 0; k < fatSectors; ++k) fat[next++] = kFatSect;
  const uint32_t firstDifat = difatSectors ? next : kEndOfChain;
  for (uint64_t k = 0; k < difatSectors; ++k) fat[next++] = kDifSect;
  auto chain = [&](uint64_t count) {
    if (count == 0) return kEndOfChain;
    const uint32_t first = next;
    for (uint64_t k = 1; k < count; ++k, ++next) fat[next] = next + 1;
    fat[next++] = kEndOfChain;
    return first;
  };
  const uint32_t firstDir = chain(dirSectors);
  const uint32_t firstMiniFat = chain(miniFatSectors);
  const uint32_t firstMini = chain(miniStreamSectors);
  for (size_t i = 0; i < n; ++i)
    if (streams[i].data.size() >= kMiniCutoff) start[i] = chain(CeilDiv(streams[i].data.size(), kWriteSectorSize));

  file.assign(kHeaderBytes + totalSectors * kWriteSectorSize, 0);
  auto sectorAt = [](uint64_t s) { return kHeaderBytes + s * kWriteSectorSize; };

  std::copy(kSignature.begin(), kSignature.end(), file.begin());
  Put16(file, 24, 0x003E);
  Put16(file, 26, 3);
  Put16(file, 28, 0xFFFE);
  Put16(file, 30, 9);
  Put16(file, 32, 6);
  Put32(file, 44, static_cast<uint32_t>(fatSectors));
  Put32(file, 48, firstDir);
  Put32(file, 56, kMiniCutoff);
  Put32(file, 60, firstMiniFat);
  Put32(file, 64, static_cast<uint32_t>(miniFatSectors));
  Put32(file, 68, firstDifat);
  Put32(file, 72, static_cast<uint32_t>(difatSectors));
  for (uint32_t k = 0; k < kHeaderDifatEntries; ++k) Put32(file, 76 + 4 * k, k < fatSectors ? k : kFreeSect);

  for (size_t k = 0; k < fat.size(); ++k) Put32(file, sectorAt(0) + 4 * k, fat[k]);
  for (uint64_t d = 0; d < difatSectors; ++d) {
    const size_t at = sectorAt(firstDifat + d);
    for (uint64_t k = 0; k + 1 < perSector; ++k) {
      const uint64_t fatIndex = kHeaderDifatEntries + d * (perSector - 1) + k;
      Put32(file, at + 4 * k, fatIndex < fatSectors ? static_cast<uint32_t>(fatIndex) : kFreeSect);
    }
    Put32(file, at + 4 * (perSector - 1),
          d + 1 < difatSectors ? static_cast<uint32_t>(firstDifat + d + 1) : kEndOfChain);
  }

  // Directory: the root first, then the streams in the given order.
  std::vector<uint32_t> sorted(n);
  for (size_t i = 0; i < n; ++i) sorted[i] = static_cast<uint32_t>(i + 1);
  std::sort(sorted.begin(), sorted.end(),
            [&](uint32_t a, uint32_t b) { return CompareCompoundNames(streams[a - 1].name, streams[b - 1].name) < 0; });
  std::vector<TreeLinks> links(n + 1);
  std::vector<int> depths(n + 1, 0);
  const uint32_t treeRoot = BuildTree(sorted, 0, n, 1, links, depths);
  const int height = n ? *std::max_element(depths.begin(), depths.end()) : 0;
  if (n + 1 != (size_t{1} << height))
    for (size_t i = 1; i <= n; ++i)
      if (depths[i] == height) links[i].colour = kRed;

  const size_t dir = sectorAt(firstDir);
  for (uint64_t k = 0; k < dirSectors * (kWriteSectorSize / kEntryBytes); ++k) {
    const size_t at = dir + k * kEntryBytes;
    Put32(file, at + 68, kNoStream);
    Put32(file, at + 72, kNoStream);
    Put32(file, at + 76, kNoStream);
  }
  PutEntry(file, dir, u"Root Entry", kTypeRoot, TreeLinks{}, treeRoot, miniStreamBytes ? firstMini : kEndOfChain,
           miniStreamBytes);
  for (size_t i = 0; i < n; ++i)
    PutEntry(file, dir + (i + 1) * kEntryBytes, streams[i].name, kTypeStream, links[i + 1], kNoStream, start[i],
             streams[i].data.size());

  if (miniFatSectors) {
    const size_t at = sectorAt(firstMiniFat);
    for (uint64_t k = 0; k < miniFatSectors * perSector; ++k)
      Put32(file, at + 4 * k, k < miniFat.size() ? miniFat[k] : kFreeSect);
  }
  for (size_t i = 0; i < n; ++i) {
    const auto &data = streams[i].data;
    if (data.empty()) continue;
    const size_t at =
        data.size() < kMiniCutoff ? sectorAt(firstMini) + size_t{start[i]} * kMiniSectorSize : sectorAt(start[i]);
    std::copy(data.begin(), data.end(), file.begin() + static_cast<std::ptrdiff_t>(at));
  }
  return true;
}

// --- Reader -------------------------------------------------------------------------

std::span<const uint8_t> CompoundFileReader::Sector(uint32_t s) const {
  // The last sector may be cut short (some writers leave off the padding after the last
  // stream); the callers decide whether what they need is there.
  const uint64_t at = (uint64_t{s} + 1) * sectorSize_;
  if (at >= file_.size()) return {};
  return file_.subspan(static_cast<size_t>(at),
                       static_cast<size_t>(std::min<uint64_t>(sectorSize_, file_.size() - at)));
}

bool CompoundFileReader::Chain(const std::vector<uint32_t> &table, uint64_t limit, uint32_t start, uint64_t want,
                               std::vector<uint32_t> &out, std::string &why) const {
  out.clear();
  const uint64_t bound = std::min<uint64_t>(limit, table.size());
  std::vector<bool> seen(static_cast<size_t>(bound), false);
  uint32_t s = start;
  while (out.size() < want) {
    if (s == kEndOfChain) {
      if (want == kWholeChain) return true;
      why = Str(StrId::CfbChainTooShort);
      return false;
    }
    if (s >= bound) {
      why = Str(StrId::CfbSectorOutOfRange);
      return false;
    }
    if (seen[s]) {
      why = Str(StrId::CfbChainLoops);
      return false;
    }
    seen[s] = true;
    out.push_back(s);
    s = table[s];
  }
  return true;
}

bool CompoundFileReader::ReadRegular(uint32_t start, uint64_t size, std::vector<uint8_t> &out, std::string &why) const {
  if (size > sectorCount_ * sectorSize_) {
    why = Str(StrId::CfbStreamLargerThanFile);
    return false;
  }
  std::vector<uint32_t> sectors;
  if (!Chain(fat_, sectorCount_, start, CeilDiv(size, sectorSize_), sectors, why)) return false;
  out.assign(static_cast<size_t>(size), 0);
  for (size_t k = 0; k < sectors.size(); ++k) {
    const auto bytes = Sector(sectors[k]);
    const size_t at = k * sectorSize_;
    const size_t count = std::min<size_t>(sectorSize_, out.size() - at);
    // Only the padding after a stream's last byte may be missing: a stream the file
    // ends inside is damaged, and reading its tail as zeros would lose data silently.
    if (bytes.size() < count) {
      out.clear();
      why = Str(StrId::CfbStreamCutShort);
      return false;
    }
    std::copy_n(bytes.begin(), count, out.begin() + static_cast<std::ptrdiff_t>(at));
  }
  return true;
}

bool CompoundFileReader::LoadMiniStream(std::string &why) const {
  if (miniLoaded_) return true;
  const Entry &root = entries_[0];
  if (!ReadRegular(root.start, root.size, miniStream_, why)) {
    why = FormatStr(StrId::CfbInMiniStream, {why});
    return false;
  }
  miniLoaded_ = true;
  return true;
}

bool CompoundFileReader::Open(std::span<const uint8_t> file, std::string &why) {
  *this = CompoundFileReader();
  file_ = file;
  if (file.size() < kHeaderBytes || !HasCompoundSignature(file)) {
    why = Str(StrId::CfbNoHeader);
    return false;
  }
  const uint16_t major = Get16(file, 26), shift = Get16(file, 30);
  if (Get16(file, 28) != 0xFFFE || !((major == 3 && shift == 9) || (major == 4 && shift == 12))) {
    why = Str(StrId::CfbUnsupportedVersion);
    return false;
  }
  if (Get16(file, 32) != 6 || Get32(file, 56) != kMiniCutoff) {
    why = Str(StrId::CfbUnsupportedMiniSector);
    return false;
  }
  sectorSize_ = 1u << shift;
  sectorCount_ = file.size() > sectorSize_ ? CeilDiv(file.size() - sectorSize_, sectorSize_) : 0;
  const uint32_t perSector = sectorSize_ / 4;

  // FAT sectors: the first 109 listed in the header, the others in the DIFAT chain.
  const uint32_t fatCount = Get32(file, 44);
  if (fatCount == 0 || fatCount > sectorCount_) {
    why = Str(StrId::CfbFatCountRange);
    return false;
  }
  std::vector<uint32_t> fatSectors;
  for (uint32_t k = 0; k < std::min(fatCount, kHeaderDifatEntries); ++k) fatSectors.push_back(Get32(file, 76 + 4 * k));
  uint32_t difat = Get32(file, 68);
  const uint32_t difatCount = Get32(file, 72);
  std::vector<bool> seen;
  for (uint64_t steps = 0; fatSectors.size() < fatCount; ++steps) {
    if (steps >= difatCount || difat >= sectorCount_) {
      why = Str(StrId::CfbDifatBroken);
      return false;
    }
    seen.resize(static_cast<size_t>(sectorCount_), false);
    if (seen[difat]) {
      why = Str(StrId::CfbDifatLoops);
      return false;
    }
    seen[difat] = true;
    const auto bytes = Sector(difat);
    if (bytes.size() < sectorSize_) {
      why = Str(StrId::CfbDifatCutShort);
      return false;
    }
    for (uint32_t k = 0; k + 1 < perSector && fatSectors.size() < fatCount; ++k)
      fatSectors.push_back(Get32(bytes, 4 * k));
    difat = Get32(bytes, 4 * (perSector - 1));
  }
  fat_.reserve(size_t{fatCount} * perSector);
  for (uint32_t s : fatSectors) {
    const auto bytes = Sector(s);
    if (s >= sectorCount_ || bytes.size() < sectorSize_) {
      why = Str(StrId::CfbFatSectorOutOfRange);
      return false;
    }
    for (uint32_t k = 0; k < perSector; ++k) fat_.push_back(Get32(bytes, 4 * k));
  }

  if (!ReadDirectory(why)) return false;

  const uint32_t miniFatStart = Get32(file, 60);
  if (miniFatStart != kEndOfChain && miniFatStart != kFreeSect) {
    std::vector<uint32_t> sectors;
    if (!Chain(fat_, sectorCount_, miniFatStart, kWholeChain, sectors, why)) {
      why = FormatStr(StrId::CfbInMiniFat, {why});
      return false;
    }
    for (uint32_t s : sectors) {
      const auto bytes = Sector(s);
      for (uint32_t k = 0; k < perSector; ++k)
        miniFat_.push_back(4 * k + 4 <= bytes.size() ? Get32(bytes, 4 * k) : kFreeSect);
    }
  }
  return ReadTree(why);
}

bool CompoundFileReader::ReadDirectory(std::string &why) {
  std::vector<uint32_t> sectors;
  if (!Chain(fat_, sectorCount_, Get32(file_, 48), kWholeChain, sectors, why)) {
    why = FormatStr(StrId::CfbInDirectory, {why});
    return false;
  }
  const bool version3 = sectorSize_ == 512;
  for (uint32_t s : sectors) {
    const auto bytes = Sector(s);
    for (size_t at = 0; at + kEntryBytes <= bytes.size(); at += kEntryBytes) {
      const auto raw = bytes.subspan(at, kEntryBytes);
      Entry e;
      e.type = raw[66];
      if (e.type == kTypeStorage || e.type == kTypeStream || e.type == kTypeRoot) {
        const uint16_t nameBytes = Get16(raw, 64);
        if (nameBytes > 64 || nameBytes % 2 != 0) {
          why = Str(StrId::CfbEntryNameTooLong);
          return false;
        }
        for (size_t i = 0; i + 1 < nameBytes / 2u; ++i) e.name.push_back(static_cast<char16_t>(Get16(raw, 2 * i)));
        e.left = Get32(raw, 68);
        e.right = Get32(raw, 72);
        e.child = Get32(raw, 76);
        e.start = Get32(raw, 116);
        // Version 3 writers may leave garbage in the high half of the size.
        e.size = version3 ? Get32(raw, 120) : Get64(raw, 120);
      }
      entries_.push_back(std::move(e));
    }
  }
  if (entries_.empty() || entries_[0].type != kTypeRoot) {
    why = Str(StrId::CfbNoRootEntry);
    return false;
  }
  return true;
}

bool CompoundFileReader::ReadTree(std::string &why) {
  std::vector<bool> seen(entries_.size(), false);
  seen[0] = true;
  std::vector<uint32_t> pending{entries_[0].child};
  while (!pending.empty()) {
    const uint32_t id = pending.back();
    pending.pop_back();
    if (id == kNoStream) continue;
    if (id >= entries_.size()) {
      why = Str(StrId::CfbLinkOutOfRange);
      return false;
    }
    if (seen[id]) {
      why = Str(StrId::CfbTreeLoops);
      return false;
    }
    seen[id] = true;
    const Entry &e = entries_[id];
    if (e.type != kTypeStream && e.type != kTypeStorage) {
      why = Str(StrId::CfbTreeLinksUnused);
      return false;
    }
    if (e.type == kTypeStream) streams_.push_back(id);
    pending.push_back(e.left);
    pending.push_back(e.right);
  }
  std::sort(streams_.begin(), streams_.end(),
            [&](uint32_t a, uint32_t b) { return CompareCompoundNames(entries_[a].name, entries_[b].name) < 0; });
  return true;
}

std::vector<std::u16string> CompoundFileReader::StreamNames() const {
  std::vector<std::u16string> names;
  for (uint32_t id : streams_) names.push_back(entries_[id].name);
  return names;
}

bool CompoundFileReader::Has(std::u16string_view name) const {
  return std::any_of(streams_.begin(), streams_.end(),
                     [&](uint32_t id) { return CompareCompoundNames(entries_[id].name, name) == 0; });
}

bool CompoundFileReader::Read(std::u16string_view name, std::vector<uint8_t> &out, std::string &why) const {
  const auto it = std::find_if(streams_.begin(), streams_.end(),
                               [&](uint32_t id) { return CompareCompoundNames(entries_[id].name, name) == 0; });
  if (it == streams_.end()) {
    why = Str(StrId::CfbNoSuchStream);
    return false;
  }
  const Entry &e = entries_[*it];
  if (e.size == 0) {
    out.clear();
    return true;
  }
  if (e.size >= kMiniCutoff) return ReadRegular(e.start, e.size, out, why);
  if (!LoadMiniStream(why)) return false;
  std::vector<uint32_t> sectors;
  if (!Chain(miniFat_, miniStream_.size() / kMiniSectorSize, e.start, CeilDiv(e.size, kMiniSectorSize), sectors, why)) {
    why = FormatStr(StrId::CfbInMiniChain, {why});
    return false;
  }
  out.assign(static_cast<size_t>(e.size), 0);
  for (size_t k = 0; k < sectors.size(); ++k) {
    const size_t at = k * kMiniSectorSize;
    const size_t count = std::min<size_t>(kMiniSectorSize, out.size() - at);
    std::copy_n(miniStream_.begin() + static_cast<std::ptrdiff_t>(size_t{sectors[k]} * kMiniSectorSize), count,
                out.begin() + static_cast<std::ptrdiff_t>(at));
  }
  return true;
}

}  // namespace quadrill
