// The document-summary property set stream ("\x05SummaryInformation") of a compound file.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "formats/puzzle_file.h"

namespace quadrill {

inline constexpr std::u16string_view kSummaryStreamName = u"\x05SummaryInformation";

// The stream of one property set with one section: code page (2-byte integer), the
// texts in that code page, the file times, the counts and property 0x80000002. Texts go
// out in code page 1251, or as UTF-8 when the summary's code page says 65001.
std::vector<uint8_t> WriteSummaryInformation(const SummaryInfo &info);

// Reads what it can: a property that is missing or of an unexpected type keeps its
// fresh value. False (with `info` fresh) when the stream holds no summary section.
bool ReadSummaryInformation(std::span<const uint8_t> stream, SummaryInfo &info);

}  // namespace quadrill
