// Summary property set: the stream's layout, round trips, olefile and gsf reading it,
// and tolerant reading of damaged streams.
#include "formats/property_set.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "formats/cfb.h"
#include "formats/tools/oracle.h"

using namespace quadrill;

namespace {

using Bytes = std::vector<uint8_t>;

uint32_t Get32(const Bytes &b, size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
void Put32(Bytes &b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

SummaryInfo Filled() {
  SummaryInfo s;
  s.title = "Кошка на крыше";
  s.subject = "Животные";
  s.author = "Иван Петров";
  s.keywords = "кот, крыша";
  s.comments = "Первая строка\nвторая";
  s.templateName = "Normal";
  s.lastAuthor = "Мария";
  s.revision = "7";
  s.editingTime = 36000000000ull;         // one hour
  s.lastPrinted = 133100000000000000ull;  // 2022
  s.created = 132000000000000000ull;      // 2019
  s.lastSaved = 133400000000000000ull;    // 2023
  s.pageCount = 1;
  s.wordCount = 42;
  s.charCount = 300;
  s.appName = "Quadrill";
  s.reserved = 5;
  return s;
}

const uint8_t kFmtid[16] = {0xE0, 0x85, 0x9F, 0xF2, 0xF9, 0x4F, 0x68, 0x10,
                            0xAB, 0x91, 0x08, 0x00, 0x2B, 0x27, 0xB3, 0xD9};

TEST(PropertySet, StreamLayout) {
  const Bytes b = WriteSummaryInformation(Filled());
  ASSERT_GE(b.size(), 48u);
  EXPECT_EQ(b[0] | b[1] << 8, 0xFFFE);
  EXPECT_EQ(b[2] | b[3] << 8, 0);
  EXPECT_EQ(Get32(b, 4) >> 16, 2u);
  EXPECT_TRUE(std::equal(kFmtid, kFmtid + 16, b.begin() + 8)) << "class id";
  EXPECT_EQ(Get32(b, 24), 1u);
  EXPECT_TRUE(std::equal(kFmtid, kFmtid + 16, b.begin() + 28)) << "format id";
  const size_t section = Get32(b, 44);
  ASSERT_EQ(section, 48u);
  EXPECT_EQ(Get32(b, section), b.size() - section);
  const uint32_t count = Get32(b, section + 4);

  const std::map<uint32_t, uint16_t> types = {
      {1, 2},   {2, 30},  {3, 30},  {4, 30},  {5, 30}, {6, 30}, {7, 30}, {8, 30},  {9, 30},
      {10, 64}, {11, 64}, {12, 64}, {13, 64}, {14, 3}, {15, 3}, {16, 3}, {18, 30}, {0x80000002, 3},
  };
  ASSERT_EQ(count, types.size());
  std::map<uint32_t, uint16_t> seen;
  for (uint32_t k = 0; k < count; ++k) {
    const uint32_t id = Get32(b, section + 8 + 8 * k), offset = Get32(b, section + 12 + 8 * k);
    EXPECT_EQ(offset % 4, 0u) << id;
    ASSERT_LT(section + offset + 4, b.size());
    seen[id] = static_cast<uint16_t>(b[section + offset] | b[section + offset + 1] << 8);
    if (id == 4) {  // the author, in code page 1251 with its terminating zero counted
      EXPECT_EQ(Get32(b, section + offset + 4), 12u);
      EXPECT_EQ(b[section + offset + 8], 0xC8);
      EXPECT_EQ(b[section + offset + 8 + 11], 0);
    }
    if (id == 1) {
      EXPECT_EQ(b[section + offset + 4] | b[section + offset + 5] << 8, 1251);
    }
  }
  EXPECT_EQ(seen, types);
}

TEST(PropertySet, RoundTrips) {
  SummaryInfo utf8 = Filled();
  utf8.codePage = static_cast<int16_t>(65001);
  for (const SummaryInfo &s : {SummaryInfo(), Filled(), utf8}) {
    SummaryInfo back;
    back.title = "stale";
    ASSERT_TRUE(ReadSummaryInformation(WriteSummaryInformation(s), back));
    EXPECT_EQ(back, s);
  }
}

TEST(PropertySet, OlefileAndGsfReadIt) {
  const SummaryInfo s = Filled();
  Bytes file;
  ASSERT_TRUE(WriteCompoundFile({{std::u16string(kSummaryStreamName), WriteSummaryInformation(s)}}, file));
  quadrill::testing::TempDir dir;
  const std::string path = dir.Write("summary.cfb", file);

  const std::string dump = quadrill::testing::Run(quadrill::testing::Python() + " " + quadrill::testing::ToolsDir() +
                                                  "/ole_dump.py " + path);
  const std::string expected_meta =
      "codepage 1251\n"
      "title Кошка на крыше\n"
      "subject Животные\n"
      "author Иван Петров\n"
      "keywords кот, крыша\n"
      "comments Первая строка\\x0aвторая\n"
      "template Normal\n"
      "last_saved_by Мария\n"
      "revision_number 7\n"
      "creating_application Quadrill\n"
      "last_printed 133100000000000000\n"
      "create_time 132000000000000000\n"
      "last_saved_time 133400000000000000\n"
      "total_edit_time 3600\n"
      "num_pages 1\n"
      "num_words 42\n"
      "num_chars 300\n";
  const size_t meta = dump.find("codepage");
  ASSERT_NE(meta, std::string::npos) << dump;
  EXPECT_EQ(dump.substr(meta), expected_meta);

  // gsf prints texts as C strings with octal escapes of their UTF-8 bytes.
  auto gsfProp = [&](const char *name) {
    std::string raw = quadrill::testing::Run("gsf props " + path + " " + name), out;
    const size_t q = raw.find('"');
    if (q == std::string::npos) return raw.substr(raw.find("= ") + 2, raw.find('\n') - raw.find("= ") - 2);
    for (size_t i = q + 1; i < raw.size() && raw[i] != '"'; ++i) {
      if (raw[i] != '\\') {
        out += raw[i];
      } else if (raw[i + 1] >= '0' && raw[i + 1] <= '7') {
        out += static_cast<char>(std::stoi(raw.substr(i + 1, 3), nullptr, 8));
        i += 3;
      } else {
        out += raw[++i] == 'n' ? '\n' : raw[i];
      }
    }
    return out;
  };
  EXPECT_EQ(gsfProp("dc:title"), s.title);
  EXPECT_EQ(gsfProp("dc:creator"), s.author);
  EXPECT_EQ(gsfProp("dc:description"), s.comments);
  EXPECT_EQ(gsfProp("msole:codepage"), "1251");
  EXPECT_EQ(gsfProp("meta:creation-date"), "2019-04-17T18:40:00Z");
}

TEST(PropertySet, ReadsDamagedStreamsTolerantly) {
  const Bytes good = WriteSummaryInformation(Filled());
  const size_t section = 48;
  // Offset of the value of the k-th property (k counts from 0, in id order).
  auto valueAt = [&](const Bytes &b, uint32_t k) { return section + Get32(b, section + 12 + 8 * k); };
  struct Case {
    const char *label;
    std::function<void(Bytes &)> damage;
    bool read;
    std::function<void(const SummaryInfo &)> check;
  };
  const SummaryInfo fresh;
  const Case cases[] = {
      {"empty", [](Bytes &b) { b.clear(); }, false, nullptr},
      {"header only", [](Bytes &b) { b.resize(28); }, false, nullptr},
      {"byte order", [](Bytes &b) { b[0] = 0xFF; }, false, nullptr},
      {"other format id", [](Bytes &b) { b[28] ^= 1; }, false, nullptr},
      {"section beyond the end", [](Bytes &b) { Put32(b, 44, 100000); }, false, nullptr},
      {"huge property count", [&](Bytes &b) { Put32(b, section + 4, 0x40000000); }, false, nullptr},
      {"cut in the middle of the values", [](Bytes &b) { b.resize(b.size() / 2); }, true,
       [&](const SummaryInfo &s) {
         EXPECT_EQ(s.title, "Кошка на крыше");
         EXPECT_EQ(s.appName, fresh.appName);
         EXPECT_EQ(s.charCount, fresh.charCount);
       }},
      {"title of the wrong type", [&](Bytes &b) { b[valueAt(b, 1)] = 3; }, true,
       [&](const SummaryInfo &s) {
         EXPECT_EQ(s.title, "");
         EXPECT_EQ(s.author, "Иван Петров");
       }},
      {"author with a huge length", [&](Bytes &b) { Put32(b, valueAt(b, 3) + 4, 0xFFFFFFF0); }, true,
       [&](const SummaryInfo &s) {
         EXPECT_EQ(s.author, "");
         EXPECT_EQ(s.subject, "Животные");
       }},
      {"value offset beyond the end", [&](Bytes &b) { Put32(b, section + 12 + 8 * 12, 0xFFFFFF00); }, true,
       [&](const SummaryInfo &s) {
         EXPECT_EQ(s.lastSaved, fresh.lastSaved);
         EXPECT_EQ(s.created, Filled().created);
       }},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.label);
    Bytes b = good;
    c.damage(b);
    SummaryInfo s = Filled();
    EXPECT_EQ(ReadSummaryInformation(b, s), c.read);
    if (c.check)
      c.check(s);
    else
      EXPECT_EQ(s, fresh);
  }
  // A text cut short by the end of the stream is never taken in part.
  const SummaryInfo full = Filled();
  for (size_t n = 0; n < good.size(); ++n) {
    SummaryInfo s;
    ReadSummaryInformation(Bytes(good.begin(), good.begin() + n), s);
    for (auto field : {&SummaryInfo::title, &SummaryInfo::subject, &SummaryInfo::author, &SummaryInfo::keywords,
                       &SummaryInfo::comments, &SummaryInfo::templateName, &SummaryInfo::lastAuthor,
                       &SummaryInfo::revision, &SummaryInfo::appName})
      EXPECT_TRUE(s.*field == fresh.*field || s.*field == full.*field) << n << ": " << s.*field;
  }
}

}  // namespace
