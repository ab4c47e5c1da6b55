// Compound files: our writer read back by our reader, olefile and gsf; the directory tree;
// version 4 files; damaged files refused with the right reason.
#include "formats/cfb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>

#include "common/format_text.h"
#include "common/strings.h"
#include "formats/tools/oracle.h"

using namespace quadrill;
using quadrill::testing::Crc32;
using quadrill::testing::Run;
using quadrill::testing::TempDir;

namespace {

constexpr uint32_t kEnd = 0xFFFFFFFE;
constexpr uint32_t kFree = 0xFFFFFFFF;
constexpr uint32_t kNone = 0xFFFFFFFF;

std::string Text(StrId id) {
  return std::string(Str(id));
}

// A reason given inside a part of the file ("каталог: сектор вне файла").
std::string In(StrId part, StrId reason) {
  return FormatStr(part, {Str(reason)});
}

uint32_t Get32(const std::vector<uint8_t> &b, size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
void Put32(std::vector<uint8_t> &b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
void Put16(std::vector<uint8_t> &b, size_t at, uint16_t v) {
  b[at] = static_cast<uint8_t>(v);
  b[at + 1] = static_cast<uint8_t>(v >> 8);
}

std::vector<uint8_t> Pattern(size_t size, uint8_t seed) {
  std::vector<uint8_t> v(size);
  for (size_t i = 0; i < size; ++i) v[i] = static_cast<uint8_t>(i * 31 + seed + (i >> 9));
  return v;
}

std::string Utf8(const std::u16string &s) {
  std::string out;
  for (char16_t c : s) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// A name as ole_dump.py prints it.
std::string Escaped(const std::u16string &s) {
  std::string out;
  for (char c : Utf8(s)) {
    char buf[8];
    if (static_cast<unsigned char>(c) < 0x20) {
      snprintf(buf, sizeof buf, "\\x%02x", c);
      out += buf;
    } else {
      out += c;
    }
  }
  return out;
}

std::vector<std::string> Lines(const std::string &text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Checks the file against our reader, olefile and gsf.
void ExpectEveryReaderSees(const std::vector<uint8_t> &file, const std::vector<CompoundStream> &streams) {
  CompoundFileReader reader;
  std::string why;
  ASSERT_TRUE(reader.Open(file, why)) << why;
  std::vector<std::u16string> names;
  for (const auto &s : streams) names.push_back(s.name);
  std::sort(names.begin(), names.end(), [](auto &a, auto &b) { return CompareCompoundNames(a, b) < 0; });
  EXPECT_EQ(reader.StreamNames(), names);
  for (const auto &s : streams) {
    std::vector<uint8_t> data;
    ASSERT_TRUE(reader.Read(s.name, data, why)) << why;
    EXPECT_TRUE(data == s.data) << Utf8(s.name) << ": " << data.size();
  }

  TempDir dir;
  const std::string path = dir.Write("file.cfb", file);
  std::vector<std::string> expected;
  for (const auto &s : streams) {
    char crc[16];
    snprintf(crc, sizeof crc, "%08x", Crc32(s.data));
    expected.push_back("stream " + Escaped(s.name) + " " + std::to_string(s.data.size()) + " " + crc);
  }
  int status = 0;
  auto seen =
      Lines(Run(quadrill::testing::Python() + " " + quadrill::testing::ToolsDir() + "/ole_dump.py " + path, &status));
  EXPECT_EQ(status, 0);
  std::sort(expected.begin(), expected.end());
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(seen, expected);

  std::vector<std::string> listed;
  for (const auto &line : Lines(Run("gsf list " + path, &status))) {
    std::istringstream fields(line);
    std::string kind, size, name;
    fields >> kind >> size;
    std::getline(fields >> std::ws, name);
    if (kind == "f" && name != "*root*") listed.push_back(name + " " + size);  // gsf lists a bare root as a file
  }
  EXPECT_EQ(status, 0);
  std::vector<std::string> wanted;
  for (const auto &s : streams) wanted.push_back(Utf8(s.name) + " " + std::to_string(s.data.size()));
  std::sort(listed.begin(), listed.end());
  std::sort(wanted.begin(), wanted.end());
  EXPECT_EQ(listed, wanted);
  for (const auto &s : streams) {
    const std::string out = Run("gsf cat " + path + " '" + Utf8(s.name) + "'", &status);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(std::vector<uint8_t>(out.begin(), out.end()) == s.data) << Utf8(s.name) << ": " << out.size();
  }
}

struct SizeCase {
  const char *label;
  std::vector<size_t> sizes;
};

TEST(CompoundFile, WrittenFilesReadBackEverywhere) {
  const std::vector<SizeCase> cases = {
      {"no streams", {}},
      {"empty stream", {0}},
      {"mini sector edges", {1, 63, 64, 65}},
      {"mini cutoff edges", {4095, 4096}},
      {"mixed", {334, 404, 5000, 0, 12000}},
      {"several directory sectors", {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 5000}},
      // More than 109 FAT sectors: the FAT list continues in DIFAT sectors.
      {"DIFAT", {8 << 20, 100}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.label);
    std::vector<CompoundStream> streams;
    for (size_t i = 0; i < c.sizes.size(); ++i) {
      std::u16string name = i == 0 ? u"Contents" : i == 1 ? u"\x05Data" : i == 2 ? u"Данные" : u"s";
      if (i > 2) name += static_cast<char16_t>(u'a' + i);
      streams.push_back({name, Pattern(c.sizes[i], static_cast<uint8_t>(i))});
    }
    std::vector<uint8_t> file;
    ASSERT_TRUE(WriteCompoundFile(streams, file));
    EXPECT_EQ(file.size() % 512, 0u);
    ExpectEveryReaderSees(file, streams);
  }
}

TEST(CompoundFile, NamesCompareLengthFirstThenCaseBlind) {
  struct Case {
    std::u16string a, b;
    int order;
  };
  const Case cases[] = {
      {u"b", u"aa", -1},         {u"abc", u"ABD", -1}, {u"Abc", u"aBC", 0}, {u"Contents", u"CONTENTS", 0},
      {u"яблоко", u"ЯБЛОКО", 0}, {u"ё", u"Ё", 0},      {u"Z", u"a", 1},     {u"\x05S", u"AB", -1},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(CompareCompoundNames(c.a, c.b), c.order) << Utf8(c.a) << " " << Utf8(c.b);
    EXPECT_EQ(CompareCompoundNames(c.b, c.a), -c.order);
  }
}

TEST(CompoundFile, RefusesNamesTheContainerCannotHold) {
  const std::vector<std::vector<std::u16string>> cases = {
      {u""}, {std::u16string(32, u'x')}, {u"a/b"}, {u"a\\b"}, {u"a:b"}, {u"a!b"}, {u"Same", u"SAME"},
  };
  for (const auto &names : cases) {
    std::vector<CompoundStream> streams;
    for (const auto &n : names) streams.push_back({n, {1, 2, 3}});
    std::vector<uint8_t> file;
    EXPECT_FALSE(WriteCompoundFile(streams, file)) << Utf8(names[0]);
  }
  std::vector<uint8_t> file;
  EXPECT_TRUE(WriteCompoundFile({{std::u16string(31, u'x'), {}}}, file));
}

// The sibling tree of the root: ordered by the container's name order, root black, no
// red node with a red child, the same number of black nodes on every path.
TEST(CompoundFile, DirectoryIsAValidRedBlackTree) {
  for (size_t n = 1; n <= 40; ++n) {
    SCOPED_TRACE(n);
    std::vector<CompoundStream> streams;
    for (size_t i = 0; i < n; ++i) {
      std::u16string name(1 + (i * 7) % 5, u'a');
      name += static_cast<char16_t>((i % 2 ? u'A' : u'a') + i % 26);
      name += static_cast<char16_t>(u'0' + i / 26);
      streams.push_back({name, {}});
    }
    std::vector<uint8_t> file;
    ASSERT_TRUE(WriteCompoundFile(streams, file));
    // Our writer keeps the directory chain contiguous, which the FAT confirms.
    const uint32_t dirStart = Get32(file, 48);
    auto entry = [&](uint32_t id) { return 512 + dirStart * 512 + id * 128; };
    for (uint32_t s = dirStart; Get32(file, 512 + s * 4) != kEnd; ++s) ASSERT_EQ(Get32(file, 512 + s * 4), s + 1);

    auto nameOf = [&](uint32_t id) {
      std::u16string name;
      for (size_t at = entry(id); file[at] || file[at + 1]; at += 2)
        name += static_cast<char16_t>(file[at] | (file[at + 1] << 8));
      return name;
    };
    std::vector<std::u16string> inOrder;
    int blackHeight = -1;
    bool valid = true;
    std::function<void(uint32_t, int, bool)> walk = [&](uint32_t id, int blacks, bool parentRed) {
      if (id == kNone) {
        if (blackHeight < 0) blackHeight = blacks;
        valid = valid && blackHeight == blacks;
        return;
      }
      const bool red = file[entry(id) + 67] == 0;
      valid = valid && !(red && parentRed);
      walk(Get32(file, entry(id) + 68), blacks + (red ? 0 : 1), red);
      inOrder.push_back(nameOf(id));
      walk(Get32(file, entry(id) + 72), blacks + (red ? 0 : 1), red);
    };
    const uint32_t top = Get32(file, entry(0) + 76);
    EXPECT_EQ(file[entry(top) + 67], 1) << "the tree's root is black";
    walk(top, 0, false);
    EXPECT_TRUE(valid);
    ASSERT_EQ(inOrder.size(), n);
    for (size_t i = 1; i < n; ++i) EXPECT_LT(CompareCompoundNames(inOrder[i - 1], inOrder[i]), 0);
  }
}

// A version 4 file laid out by hand: 4096-byte sectors, FAT, directory, mini FAT, mini
// stream, then a large stream of two sectors.
std::vector<uint8_t> Version4File(const std::vector<uint8_t> &small, const std::vector<uint8_t> &large) {
  const size_t ss = 4096;
  std::vector<uint8_t> f(ss * 7, 0);
  const uint8_t sig[] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
  std::copy(std::begin(sig), std::end(sig), f.begin());
  Put16(f, 24, 0x3E);
  Put16(f, 26, 4);
  Put16(f, 28, 0xFFFE);
  Put16(f, 30, 12);
  Put16(f, 32, 6);
  Put32(f, 40, 1);
  Put32(f, 44, 1);
  Put32(f, 48, 1);
  Put32(f, 56, 4096);
  Put32(f, 60, 2);
  Put32(f, 64, 1);
  Put32(f, 68, kEnd);
  for (int k = 0; k < 109; ++k) Put32(f, 76 + 4 * k, k == 0 ? 0 : kFree);
  auto sector = [&](uint32_t s) { return ss * (s + 1); };
  const uint32_t fat[] = {0xFFFFFFFD, kEnd, kEnd, kEnd, 5, kEnd};
  for (uint32_t k = 0; k < ss / 4; ++k) Put32(f, sector(0) + 4 * k, k < 6 ? fat[k] : kFree);
  const size_t miniSectors = (small.size() + 63) / 64;
  for (uint32_t k = 0; k < ss / 4; ++k)
    Put32(f, sector(2) + 4 * k, k + 1 < miniSectors ? k + 1 : k + 1 == miniSectors ? kEnd : kFree);
  std::copy(small.begin(), small.end(), f.begin() + sector(3));
  std::copy(large.begin(), large.end(), f.begin() + sector(4));
  auto putEntry = [&](uint32_t id, std::u16string name, uint8_t type, uint8_t colour, uint32_t left, uint32_t child,
                      uint32_t start, uint64_t size) {
    const size_t at = sector(1) + id * 128;
    for (size_t i = 0; i < name.size(); ++i) Put16(f, at + 2 * i, name[i]);
    Put16(f, at + 64, static_cast<uint16_t>(2 * name.size() + 2));
    f[at + 66] = type;
    f[at + 67] = colour;
    Put32(f, at + 68, left);
    Put32(f, at + 72, kNone);
    Put32(f, at + 76, child);
    Put32(f, at + 116, start);
    Put32(f, at + 120, static_cast<uint32_t>(size));
    Put32(f, at + 124, static_cast<uint32_t>(size >> 32));
  };
  for (uint32_t id = 3; id < ss / 128; ++id)
    for (size_t at : {68, 72, 76}) Put32(f, sector(1) + id * 128 + at, kNone);
  putEntry(0, u"Root Entry", 5, 1, kNone, 1, 3, miniSectors * 64);
  putEntry(1, u"Small", 2, 1, 2, kNone, 0, small.size());
  putEntry(2, u"Large", 2, 0, kNone, kNone, 4, large.size());
  return f;
}

TEST(CompoundFile, ReadsVersion4) {
  const auto small = Pattern(700, 1), large = Pattern(5000, 2);
  const auto file = Version4File(small, large);
  ExpectEveryReaderSees(file, {{u"Small", small}, {u"Large", large}});
}

// A file of ours with a mini stream and a large stream, and where its parts are.
struct Sample {
  std::vector<uint8_t> file;
  uint32_t dirStart = 0, miniFatStart = 0, largeStart = 0;
  size_t Entry(uint32_t id) const { return 512 + dirStart * 512 + id * 128; }
  size_t Fat(uint32_t s) const { return 512 + s * 4; }
};

Sample MakeSample() {
  Sample s;
  EXPECT_TRUE(WriteCompoundFile({{u"Contents", Pattern(1000, 1)}, {u"Large", Pattern(200000, 2)}}, s.file));
  s.dirStart = Get32(s.file, 48);
  s.miniFatStart = Get32(s.file, 60);
  s.largeStart = Get32(s.file, s.Entry(2) + 116);
  return s;
}

TEST(CompoundFile, DamagedFilesGiveErrors) {
  struct Case {
    const char *label;
    std::function<void(Sample &)> damage;
    const char *stream;  // nullptr: Open itself fails
    std::string reason;  // the whole reason, in the interface's words
  };
  const Case cases[] = {
      {"cut to 100 bytes", [](Sample &s) { s.file.resize(100); }, nullptr, Text(StrId::CfbNoHeader)},
      {"header only", [](Sample &s) { s.file.resize(512); }, nullptr, Text(StrId::CfbFatCountRange)},
      {"signature", [](Sample &s) { s.file[3] ^= 1; }, nullptr, Text(StrId::CfbNoHeader)},
      {"version 5", [](Sample &s) { Put16(s.file, 26, 5); }, nullptr, Text(StrId::CfbUnsupportedVersion)},
      {"version 3 with 4096-byte sectors", [](Sample &s) { Put16(s.file, 30, 12); }, nullptr,
       Text(StrId::CfbUnsupportedVersion)},
      {"byte order", [](Sample &s) { Put16(s.file, 28, 0xFEFF); }, nullptr, Text(StrId::CfbUnsupportedVersion)},
      {"mini sector shift", [](Sample &s) { Put16(s.file, 32, 7); }, nullptr, Text(StrId::CfbUnsupportedMiniSector)},
      {"mini cutoff", [](Sample &s) { Put32(s.file, 56, 1 << 20); }, nullptr, Text(StrId::CfbUnsupportedMiniSector)},
      {"no FAT", [](Sample &s) { Put32(s.file, 44, 0); }, nullptr, Text(StrId::CfbFatCountRange)},
      {"huge FAT count", [](Sample &s) { Put32(s.file, 44, 0xFFFFFFFF); }, nullptr, Text(StrId::CfbFatCountRange)},
      {"FAT sector out of range", [](Sample &s) { Put32(s.file, 76, 0xFFFFFF00); }, nullptr,
       Text(StrId::CfbFatSectorOutOfRange)},
      {"FAT list wants a DIFAT that is missing", [](Sample &s) { Put32(s.file, 44, 110); }, nullptr,
       Text(StrId::CfbDifatBroken)},
      {"DIFAT pointing at itself",
       [](Sample &s) {
         Put32(s.file, 44, 109 + 127 * 2);
         Put32(s.file, 68, s.largeStart);
         Put32(s.file, 72, 1000);
         Put32(s.file, 512 + (s.largeStart + 1) * 512 - 4, s.largeStart);
       },
       nullptr, Text(StrId::CfbDifatLoops)},
      {"directory start out of range", [](Sample &s) { Put32(s.file, 48, 5000); }, nullptr,
       In(StrId::CfbInDirectory, StrId::CfbSectorOutOfRange)},
      {"directory chain loops", [](Sample &s) { Put32(s.file, s.Fat(s.dirStart), s.dirStart); }, nullptr,
       In(StrId::CfbInDirectory, StrId::CfbChainLoops)},
      {"root entry not a root", [](Sample &s) { s.file[s.Entry(0) + 66] = 1; }, nullptr, Text(StrId::CfbNoRootEntry)},
      {"name length 66", [](Sample &s) { Put16(s.file, s.Entry(1) + 64, 66); }, nullptr,
       Text(StrId::CfbEntryNameTooLong)},
      {"root child out of range", [](Sample &s) { Put32(s.file, s.Entry(0) + 76, 77); }, nullptr,
       Text(StrId::CfbLinkOutOfRange)},
      {"sibling loops",
       [](Sample &s) {
         Put32(s.file, s.Entry(1) + 68, 1);
         Put32(s.file, s.Entry(2) + 68, 1);
       },
       nullptr, Text(StrId::CfbTreeLoops)},
      {"tree links a free entry", [](Sample &s) { Put32(s.file, s.Entry(1) + 72, 3); }, nullptr,
       Text(StrId::CfbTreeLinksUnused)},
      {"mini FAT out of range", [](Sample &s) { Put32(s.file, 60, 0x7FFFFFFF); }, nullptr,
       In(StrId::CfbInMiniFat, StrId::CfbSectorOutOfRange)},
      {"mini FAT loops", [](Sample &s) { Put32(s.file, s.Fat(s.miniFatStart), s.miniFatStart); }, nullptr,
       In(StrId::CfbInMiniFat, StrId::CfbChainLoops)},
      {"huge large stream", [](Sample &s) { Put32(s.file, s.Entry(2) + 120, 0xFFFFFFF0); }, "Large",
       Text(StrId::CfbStreamLargerThanFile)},
      {"cut inside the large stream", [](Sample &s) { s.file.resize(s.file.size() - 2 * 512); }, "Large",
       Text(StrId::CfbSectorOutOfRange)},
      {"cut one byte into the last sector of the large stream", [](Sample &s) { s.file.resize(s.file.size() - 511); },
       "Large", Text(StrId::CfbStreamCutShort)},
      {"cut off the last byte of the large stream",
       [](Sample &s) { s.file.resize(s.file.size() - (512 - 200000 % 512) - 1); }, "Large",
       Text(StrId::CfbStreamCutShort)},
      {"large chain loops", [](Sample &s) { Put32(s.file, s.Fat(s.largeStart + 3), s.largeStart + 1); }, "Large",
       Text(StrId::CfbChainLoops)},
      {"large chain ends early", [](Sample &s) { Put32(s.file, s.Fat(s.largeStart + 3), kEnd); }, "Large",
       Text(StrId::CfbChainTooShort)},
      {"large chain runs into a free sector", [](Sample &s) { Put32(s.file, s.Fat(s.largeStart), kFree); }, "Large",
       Text(StrId::CfbSectorOutOfRange)},
      {"huge mini stream", [](Sample &s) { Put32(s.file, s.Entry(0) + 120, 0x7FFFFFFF); }, "Contents",
       In(StrId::CfbInMiniStream, StrId::CfbStreamLargerThanFile)},
      {"mini stream chain loops",
       [](Sample &s) { Put32(s.file, s.Fat(Get32(s.file, s.Entry(0) + 116)), Get32(s.file, s.Entry(0) + 116)); },
       "Contents", In(StrId::CfbInMiniStream, StrId::CfbChainLoops)},
      {"mini chain loops", [](Sample &s) { Put32(s.file, 512 + s.miniFatStart * 512 + 4, 0); }, "Contents",
       In(StrId::CfbInMiniChain, StrId::CfbChainLoops)},
      {"mini chain beyond the mini stream", [](Sample &s) { Put32(s.file, s.Entry(1) + 116, 64); }, "Contents",
       In(StrId::CfbInMiniChain, StrId::CfbSectorOutOfRange)},
      {"missing stream", [](Sample &) {}, "Nothing", Text(StrId::CfbNoSuchStream)},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.label);
    Sample s = MakeSample();
    c.damage(s);
    CompoundFileReader reader;
    std::string why;
    const bool opened = reader.Open(s.file, why);
    if (!c.stream) {
      EXPECT_FALSE(opened);
    } else {
      ASSERT_TRUE(opened) << why;
      std::vector<uint8_t> data;
      std::u16string name(c.stream, c.stream + strlen(c.stream));
      EXPECT_FALSE(reader.Read(name, data, why));
    }
    EXPECT_EQ(why, c.reason);
  }
}

// A file that ends inside the mini stream: every stream in it is damaged, also one
// whose own mini sectors are all there. 18 mini sectors fill 128 bytes of the last
// regular sector; the padding after them may be missing.
TEST(CompoundFile, MiniStreamCutShortIsAnError) {
  std::vector<uint8_t> file;
  ASSERT_TRUE(WriteCompoundFile({{u"First", Pattern(100, 1)}, {u"Last", Pattern(1000, 2)}}, file));
  for (size_t cut : {384, 385, 511}) {
    SCOPED_TRACE(cut);
    const std::vector<uint8_t> shorter(file.begin(), file.end() - static_cast<std::ptrdiff_t>(cut));
    CompoundFileReader reader;
    std::string why;
    ASSERT_TRUE(reader.Open(shorter, why)) << why;
    for (const char16_t *name : {u"First", u"Last"}) {
      std::vector<uint8_t> data;
      if (cut == 384) {
        EXPECT_TRUE(reader.Read(name, data, why)) << why;
        EXPECT_EQ(data, name[0] == u'F' ? Pattern(100, 1) : Pattern(1000, 2));
      } else {
        EXPECT_FALSE(reader.Read(name, data, why));
        EXPECT_EQ(why, In(StrId::CfbInMiniStream, StrId::CfbStreamCutShort));
      }
    }
  }
}

TEST(CompoundFile, ToleratesWhatVersion3WritersLeave) {
  Sample s = MakeSample();
  Put32(s.file, s.Entry(1) + 124, 0xDEADBEEF);  // high half of a version 3 size
  s.file.resize(s.file.size() - 100);           // last sector cut short
  CompoundFileReader reader;
  std::string why;
  ASSERT_TRUE(reader.Open(s.file, why)) << why;
  std::vector<uint8_t> data;
  ASSERT_TRUE(reader.Read(u"CONTENTS", data, why)) << why;
  EXPECT_EQ(data, Pattern(1000, 1));
  ASSERT_TRUE(reader.Read(u"Large", data, why)) << why;
  EXPECT_EQ(data, Pattern(200000, 2));
}

}  // namespace
