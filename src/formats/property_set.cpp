// Serialized property set: header, one section of typed values, summary property ids.
#include "formats/property_set.h"

#include <algorithm>
#include <array>
#include <string>

#include "formats/codepage1251.h"

namespace quadrill {

namespace {

// {F29F85E0-4FF9-1068-AB91-08002B27B3D9} in its stored byte order.
constexpr std::array<uint8_t, 16> kSummaryFmtid = {0xE0, 0x85, 0x9F, 0xF2, 0xF9, 0x4F, 0x68, 0x10,
                                                   0xAB, 0x91, 0x08, 0x00, 0x2B, 0x27, 0xB3, 0xD9};
// Operating-system kind 2 in the high word; no Windows version to put in the low word.
constexpr uint32_t kSystemIdentifier = 0x00020000;

constexpr uint16_t kVtI2 = 2;
constexpr uint16_t kVtI4 = 3;
constexpr uint16_t kVtLpstr = 30;
constexpr uint16_t kVtLpwstr = 31;
constexpr uint16_t kVtFiletime = 64;

constexpr uint16_t kCodePage1251 = 1251;
constexpr uint16_t kCodePageUtf16 = 1200;
constexpr uint16_t kCodePageUtf8 = 65001;

constexpr uint32_t kPidCodePage = 1;
constexpr uint32_t kPidReserved = 0x80000002;

constexpr size_t kHeaderBytes = 28;
constexpr size_t kSectionListEntryBytes = 20;

std::string SummaryInfo::*TextField(uint32_t id) {
  switch (id) {
    case 2:
      return &SummaryInfo::title;
    case 3:
      return &SummaryInfo::subject;
    case 4:
      return &SummaryInfo::author;
    case 5:
      return &SummaryInfo::keywords;
    case 6:
      return &SummaryInfo::comments;
    case 7:
      return &SummaryInfo::templateName;
    case 8:
      return &SummaryInfo::lastAuthor;
    case 9:
      return &SummaryInfo::revision;
    case 18:
      return &SummaryInfo::appName;
    default:
      return nullptr;
  }
}

uint64_t SummaryInfo::*TimeField(uint32_t id) {
  switch (id) {
    case 10:
      return &SummaryInfo::editingTime;
    case 11:
      return &SummaryInfo::lastPrinted;
    case 12:
      return &SummaryInfo::created;
    case 13:
      return &SummaryInfo::lastSaved;
    default:
      return nullptr;
  }
}

int32_t SummaryInfo::*CountField(uint32_t id) {
  switch (id) {
    case 14:
      return &SummaryInfo::pageCount;
    case 15:
      return &SummaryInfo::wordCount;
    case 16:
      return &SummaryInfo::charCount;
    case kPidReserved:
      return &SummaryInfo::reserved;
    default:
      return nullptr;
  }
}

void Put(std::vector<uint8_t> &out, uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

uint64_t Get(std::span<const uint8_t> b, size_t at, int bytes) {
  uint64_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | b[at + static_cast<size_t>(i)];
  return v;
}

bool ValidUtf8(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    const auto b = static_cast<uint8_t>(text[i]);
    const size_t extra = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : 4;
    if (extra == 4 || text.size() - i <= extra) return false;
    for (size_t k = 1; k <= extra; ++k)
      if ((static_cast<uint8_t>(text[i + k]) & 0xC0) != 0x80) return false;
    i += extra + 1;
  }
  return true;
}

// A UTF-8 text from the file, kept when it is well formed, else taken through code page
// 1251 the way every text of ours ends up.
std::string CleanUtf8(std::string_view text) {
  return ValidUtf8(text) ? std::string(text) : Cp1251ToUtf8(Utf8ToCp1251(text));
}

}  // namespace

std::vector<uint8_t> WriteSummaryInformation(const SummaryInfo &info) {
  const bool utf8 = static_cast<uint16_t>(info.codePage) == kCodePageUtf8;
  std::vector<uint32_t> ids;
  for (uint32_t id = 1; id <= 16; ++id) ids.push_back(id);
  ids.push_back(18);
  ids.push_back(kPidReserved);

  // Values first, so that the offsets are known when the section head is written.
  std::vector<uint8_t> values;
  std::vector<uint32_t> offsets;
  const size_t headBytes = 8 + 8 * ids.size();
  for (uint32_t id : ids) {
    offsets.push_back(static_cast<uint32_t>(headBytes + values.size()));
    if (id == kPidCodePage) {
      Put(values, kVtI2, 4);
      Put(values, utf8 ? kCodePageUtf8 : kCodePage1251, 4);  // the 2-byte value and its padding
    } else if (auto text = TextField(id)) {
      const std::string bytes = utf8 ? info.*text : Utf8ToCp1251(info.*text);
      Put(values, kVtLpstr, 4);
      Put(values, bytes.size() + 1, 4);
      values.insert(values.end(), bytes.begin(), bytes.end());
      values.push_back(0);
      while (values.size() % 4 != 0) values.push_back(0);
    } else if (auto time = TimeField(id)) {
      Put(values, kVtFiletime, 4);
      Put(values, info.*time, 8);
    } else if (auto count = CountField(id)) {
      Put(values, kVtI4, 4);
      Put(values, static_cast<uint32_t>(info.*count), 4);
    }
  }

  std::vector<uint8_t> out;
  Put(out, 0xFFFE, 2);
  Put(out, 0, 2);
  Put(out, kSystemIdentifier, 4);
  out.insert(out.end(), kSummaryFmtid.begin(), kSummaryFmtid.end());  // class identifier
  Put(out, 1, 4);
  out.insert(out.end(), kSummaryFmtid.begin(), kSummaryFmtid.end());
  Put(out, kHeaderBytes + kSectionListEntryBytes, 4);
  Put(out, headBytes + values.size(), 4);
  Put(out, ids.size(), 4);
  for (size_t i = 0; i < ids.size(); ++i) {
    Put(out, ids[i], 4);
    Put(out, offsets[i], 4);
  }
  out.insert(out.end(), values.begin(), values.end());
  return out;
}

bool ReadSummaryInformation(std::span<const uint8_t> stream, SummaryInfo &info) {
  info = SummaryInfo();
  if (stream.size() < kHeaderBytes || Get(stream, 0, 2) != 0xFFFE || Get(stream, 2, 2) > 1) return false;
  const uint64_t sets = Get(stream, 24, 4);
  std::span<const uint8_t> section;
  for (uint64_t k = 0; k < sets; ++k) {
    const size_t at = kHeaderBytes + static_cast<size_t>(k) * kSectionListEntryBytes;
    if (at + kSectionListEntryBytes > stream.size()) return false;
    if (!std::equal(kSummaryFmtid.begin(), kSummaryFmtid.end(), stream.begin() + static_cast<std::ptrdiff_t>(at)))
      continue;
    const uint64_t offset = Get(stream, at + 16, 4);
    if (offset + 8 > stream.size()) return false;
    section = stream.subspan(static_cast<size_t>(offset));
    break;
  }
  if (section.empty()) return false;
  // The section's own size is not trusted beyond the stream's end.
  section = section.first(static_cast<size_t>(std::min<uint64_t>(Get(section, 0, 4), section.size())));
  if (section.size() < 8) return false;
  const uint64_t count = Get(section, 4, 4);
  if (8 + 8 * count > section.size()) return false;

  // The type and the value of property k, or an empty span when it does not fit.
  auto value = [&](uint64_t k, uint16_t &type) -> std::span<const uint8_t> {
    const uint64_t at = Get(section, static_cast<size_t>(12 + 8 * k), 4);
    if (at + 4 > section.size()) return {};
    type = static_cast<uint16_t>(Get(section, static_cast<size_t>(at), 2));
    return section.subspan(static_cast<size_t>(at + 4));
  };
  uint16_t codePage = kCodePage1251;
  for (uint64_t k = 0; k < count; ++k) {
    uint16_t type = 0;
    const auto v = value(k, type);
    if (Get(section, static_cast<size_t>(8 + 8 * k), 4) == kPidCodePage && type == kVtI2 && v.size() >= 2)
      codePage = static_cast<uint16_t>(Get(v, 0, 2));
  }
  info.codePage = static_cast<int16_t>(codePage);

  for (uint64_t k = 0; k < count; ++k) {
    const auto id = static_cast<uint32_t>(Get(section, static_cast<size_t>(8 + 8 * k), 4));
    uint16_t type = 0;
    const auto v = value(k, type);
    if (v.size() < 4) continue;
    if (auto text = TextField(id); text && (type == kVtLpstr || type == kVtLpwstr)) {
      const uint64_t units = Get(v, 0, 4);
      const bool wide = type == kVtLpwstr || codePage == kCodePageUtf16;
      const uint64_t bytes = type == kVtLpwstr ? units * 2 : units;
      if (bytes > v.size() - 4) continue;
      const auto raw = v.subspan(4, static_cast<size_t>(bytes));
      if (wide) {
        std::u16string s;
        for (size_t i = 0; i + 1 < raw.size(); i += 2) {
          const auto u = static_cast<char16_t>(raw[i] | (raw[i + 1] << 8));
          if (u == 0) break;
          s.push_back(u);
        }
        info.*text = Cp1251ToUtf8(Utf16ToCp1251(s));
      } else {
        std::string s(reinterpret_cast<const char *>(raw.data()), raw.size());
        s = s.substr(0, s.find('\0'));
        info.*text = codePage == kCodePageUtf8 ? CleanUtf8(s) : Cp1251ToUtf8(s);
      }
    } else if (auto time = TimeField(id); time && type == kVtFiletime && v.size() >= 8) {
      info.*time = Get(v, 0, 8);
    } else if (auto number = CountField(id); number && type == kVtI4) {
      info.*number = static_cast<int32_t>(Get(v, 0, 4));
    }
  }
  return true;
}

}  // namespace quadrill
