// The default-style blob ("DefStyle" with its length in "Length"): encoding and the group-wise reader.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "formats/puzzle_style.h"

namespace quadrill {

inline constexpr std::string_view kDefaultStyleValue = "DefStyle";
inline constexpr std::string_view kDefaultStyleLengthValue = "Length";
// Fields 1-9 (the lines and the font); a blob shorter than this holds no style.
inline constexpr size_t kDefaultStyleBaseBytes = 129;
inline constexpr size_t kDefaultStyleBlobBytes = 223;

// Fields 1-19; the palette field carries the whole palette, of which the reader takes
// only entry 0, as the cell colour of black-and-white puzzles (monoCellColor). The
// default style dialog therefore puts its cell colour into entry 0 before saving.
std::vector<uint8_t> EncodeDefaultStyle(const PuzzleStyle &style, const std::array<uint32_t, kPaletteSize> &palette);

// Reads fields 1-9, then each later group only while bytes remain. A group is taken
// whole or not at all: one that is cut short or holds values no writer of ours
// produces (a colour above 0xFFFFFF, a highlight period outside 2..15, an unknown pen
// style) ends the reading, and it and the following groups keep their values. Returns
// false, changing nothing, when fields 1-9 cannot be taken. For a black-and-white
// puzzle the cell colour becomes palette entry 0 and the mono inversion flag the first
// invertNumbers entry; palette entries 1-15 are never taken.
bool DecodeDefaultStyle(std::span<const uint8_t> blob, bool blackAndWhite, PuzzleStyle &style,
                        std::array<uint32_t, kPaletteSize> &palette);

}  // namespace quadrill
