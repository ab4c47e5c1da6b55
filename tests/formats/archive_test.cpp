// Archive encodings: exact bytes of every form, reading them back, and reads past the end.
#include "formats/archive.h"

#include <gtest/gtest.h>

#include <functional>

using namespace quadrill;

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Concat(Bytes head, const std::string &tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

std::string Repeat(const std::string &unit, size_t n) {
  std::string s;
  for (size_t i = 0; i < n; ++i) s += unit;
  return s;
}

TEST(Archive, CountForms) {
  const std::pair<uint32_t, Bytes> cases[] = {
      {0, {0, 0}},
      {80, {80, 0}},
      {0xFFFE, {0xFE, 0xFF}},
      {0xFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0, 0}},
      {0x12345678, {0xFF, 0xFF, 0x78, 0x56, 0x34, 0x12}},
  };
  for (const auto &[value, bytes] : cases) {
    ArchiveWriter w;
    w.Count(value);
    EXPECT_EQ(w.Data(), bytes) << value;
    ArchiveReader r(bytes);
    EXPECT_EQ(r.Count(), value);
    EXPECT_TRUE(r.Ok());
    EXPECT_EQ(r.Remaining(), 0u);
  }
}

TEST(Archive, StringLengthForms) {
  const std::string a254(254, 'a'), a255(255, 'b'), aFFFD(0xFFFD, 'c'), aFFFE(0xFFFE, 'd');
  const std::string cyr300 = Repeat("Ж", 300);  // 300 characters, one byte each on disk
  const std::pair<std::string, Bytes> cases[] = {
      {"", {0}},
      {"Кот", {3, 0xCA, 0xEE, 0xF2}},
      {a254, Concat({254}, a254)},
      {a255, Concat({0xFF, 0xFF, 0x00}, a255)},
      {cyr300, Concat({0xFF, 0x2C, 0x01}, std::string(300, '\xC6'))},
      {aFFFD, Concat({0xFF, 0xFD, 0xFF}, aFFFD)},
      {aFFFE, Concat({0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0, 0}, aFFFE)},
  };
  for (const auto &[text, bytes] : cases) {
    ArchiveWriter w;
    w.String(text);
    EXPECT_TRUE(w.Data() == bytes) << text.size();
    ArchiveReader r(bytes);
    EXPECT_EQ(r.String(), text);
    EXPECT_TRUE(r.Ok());
    EXPECT_EQ(r.Remaining(), 0u);
  }
}

TEST(Archive, ReadsTheWideStringForm) {
  Bytes longForm = {0xFF, 0xFE, 0xFF, 0xFF, 0x2C, 0x01};
  for (int i = 0; i < 300; ++i) longForm.insert(longForm.end(), {0x16, 0x04});  // "Ж"
  const std::pair<Bytes, std::string> cases[] = {
      {{0xFF, 0xFE, 0xFF, 0}, ""},
      // "Aя€" and a character the code page lacks.
      {{0xFF, 0xFE, 0xFF, 4, 'A', 0, 0x4F, 0x04, 0xAC, 0x20, 0x2D, 0x4E}, "Aя€?"},
      {longForm, Repeat("Ж", 300)},
  };
  for (const auto &[bytes, text] : cases) {
    ArchiveReader r(bytes);
    EXPECT_EQ(r.String(), text);
    EXPECT_TRUE(r.Ok());
    EXPECT_EQ(r.Remaining(), 0u);
  }
}

TEST(Archive, TimesAndTheirLimits) {
  struct Case {
    bool date;
    int64_t value;
    bool written;
    Bytes bytes;
  };
  const Case cases[] = {
      {false, 0, true, {0, 0, 0, 0}},
      {false, -1, true, {0xFF, 0xFF, 0xFF, 0xFF}},
      {false, 0x7FFFFFFF, true, {0xFF, 0xFF, 0xFF, 0x7F}},
      {false, -0x80000000LL, true, {0, 0, 0, 0x80}},
      {false, 0x80000000LL, false, {}},  // would come back negative
      {false, 1LL << 32, false, {}},
      {true, 1700000000, true, {0x00, 0xF1, 0x53, 0x65}},
      {true, 0xFFFFFFFFLL, true, {0xFF, 0xFF, 0xFF, 0xFF}},  // early 2106
      {true, -1, false, {}},
      {true, 1LL << 32, false, {}},
  };
  for (const auto &c : cases) {
    ArchiveWriter w;
    EXPECT_EQ(c.date ? w.Time32(c.value) : w.Seconds32(c.value), c.written) << c.value;
    EXPECT_EQ(w.Data(), c.bytes) << c.value;
    if (!c.written) continue;
    ArchiveReader r(c.bytes);
    EXPECT_EQ(c.date ? r.Time32() : r.Seconds32(), c.value);
  }
}

TEST(Archive, LineStyleAndFontRecordLayout) {
  ArchiveWriter w;
  w.Line(LineStyle{2, 4, 0x00B8928F});
  FontRecord f;
  f.height = -9;
  f.weight = 700;
  f.italic = 1;
  f.charSet = 204;
  f.pitchAndFamily = 0x22;
  w.Font(f);
  const Bytes &b = w.Data();
  ASSERT_EQ(b.size(), kLineStyleBytes + kFontRecordBytes);
  EXPECT_EQ(Bytes(b.begin(), b.begin() + 12), (Bytes{2, 0, 0, 0, 4, 0, 0, 0, 0x8F, 0x92, 0xB8, 0}));
  const uint8_t *font = b.data() + 12;
  EXPECT_EQ(Bytes(font, font + 4), (Bytes{0xF7, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(font[16] | font[17] << 8, 700);
  EXPECT_EQ(font[20], 1);
  EXPECT_EQ(font[23], 204);
  EXPECT_EQ(font[27], 0x22);
  EXPECT_EQ(std::string(reinterpret_cast<const char *>(font + 28)), "Arial");
  EXPECT_EQ(font[59], 0);

  ArchiveReader r(b);
  EXPECT_EQ(r.Line(), (LineStyle{2, 4, 0x00B8928F}));
  EXPECT_EQ(r.Font(), f);
  EXPECT_TRUE(r.Ok());
}

TEST(Archive, FontNameAlwaysEndsInZero) {
  FontRecord f;
  f.faceName.fill('x');
  ArchiveWriter w;
  w.Font(f);
  ArchiveReader r(w.Data());
  const FontRecord back = r.Font();
  EXPECT_EQ(std::string(back.faceName.data()), std::string(31, 'x'));
}

TEST(Archive, ReadsPastTheEndFailAndStayFailed) {
  using Read = std::function<void(ArchiveReader &)>;
  const std::pair<Bytes, Read> cases[] = {
      {{1, 2, 3}, [](ArchiveReader &r) { EXPECT_EQ(r.UInt32(), 0u); }},
      {{1}, [](ArchiveReader &r) { EXPECT_EQ(r.Count(), 0u); }},
      {{0xFF, 0xFF, 1, 2}, [](ArchiveReader &r) { EXPECT_EQ(r.Count(), 0u); }},
      {{}, [](ArchiveReader &r) { EXPECT_EQ(r.Byte(), 0); }},
      {{5, 'a', 'b'}, [](ArchiveReader &r) { EXPECT_EQ(r.String(), ""); }},
      {{0xFF, 0x10}, [](ArchiveReader &r) { EXPECT_EQ(r.String(), ""); }},
      // A length of 4 GB is refused before anything is allocated for it.
      {{0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 'a'}, [](ArchiveReader &r) { EXPECT_EQ(r.String(), ""); }},
      {{0xFF, 0xFE, 0xFF, 2, 'a', 0}, [](ArchiveReader &r) { EXPECT_EQ(r.String(), ""); }},
      // Two wide markers in a row are malformed.
      {{0xFF, 0xFE, 0xFF, 0xFF, 0xFE, 0xFF, 0}, [](ArchiveReader &r) { EXPECT_EQ(r.String(), ""); }},
      {Bytes(11),
       [](ArchiveReader &r) {
         EXPECT_EQ(r.Line(), (LineStyle{0, 0, 0}));
       }},
      {Bytes(59), [](ArchiveReader &r) { r.Font(); }},
      {Bytes(9), [](ArchiveReader &r) { EXPECT_TRUE(r.Take(10).empty()); }},
  };
  for (const auto &[bytes, read] : cases) {
    SCOPED_TRACE(bytes.size());
    ArchiveReader r(bytes);
    read(r);
    EXPECT_FALSE(r.Ok());
    const size_t at = r.Position();
    EXPECT_EQ(r.Byte(), 0);  // even a byte that is there is not read after a failure
    EXPECT_EQ(r.Position(), at);
    EXPECT_FALSE(r.Ok());
  }
}

}  // namespace
