// The public ".non" text format of puzzle collections, with the colour extension.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "formats/puzzle_file.h"

namespace quadrill {

// Reads a .non file: the size, the clues of every row and column, the optional picture
// ("goal") and the attribution keys, which go to the summary (title -> title, by ->
// author, catalogue -> subject, copyright -> comments, license -> keywords). Colours named
// by "color" lines are mapped to the nearest free palette entries of data.model's palette;
// colour letters without a "color" line take the palette's colours from entry 1 on. A goal
// may use colour letters: '0' and a background-coloured letter are empty, others filled.
// Fills `data` only on success; on failure `error` holds one line.
bool ReadNon(std::span<const uint8_t> bytes, PuzzleFileData &data, std::string &error);

// Writes the clues, the attribution keys from the summary and, for a picture that matches
// its clues, the goal. Colour clues are written with one letter per palette entry used
// ("3a" and a "color a #rrggbb" line), and so are the colour cells of the goal.
bool WriteNon(const PuzzleFileData &data, std::vector<uint8_t> &bytes, std::string &error);

}  // namespace quadrill
