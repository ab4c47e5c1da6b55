// PrintSettings: a view's print options and the 24-byte "PrintSettings" value that keeps them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/settings_store.h"

namespace quadrill {

struct PrintSettings {
  // 3 x column + row: column 0 left, 1 centre, 2 right; row 0 top, 1 middle, 2 bottom.
  int32_t placement = 0;
  bool scaleToPage = false;
  bool printDate = false;
  bool printFileName = true;
  bool printSize = false;
  bool printComment = false;
  // Filled when printing starts; never stored.
  std::string dateText, fileNameText, sizeText, commentText;
  bool operator==(const PrintSettings &) const = default;
};

inline constexpr std::string_view kPrintSettingsValue = "PrintSettings";
inline constexpr std::string_view kPrintSettingsLengthValue = "PrintSettingsLen";
inline constexpr size_t kPrintSettingsBytes = 24;

// The six stored fields as six little-endian int32: placement, date, file name, size,
// comment, scale to page.
std::vector<uint8_t> EncodePrintSettings(const PrintSettings &settings);
// Takes the stored fields from a blob of at least 24 bytes; anything else, or a
// placement outside 0..8, leaves `settings` as it was and returns false.
bool DecodePrintSettings(const std::vector<uint8_t> &blob, PrintSettings &settings);

// The value under the profile key: read when a view is created, written by the dialog's "Сохранить".
bool LoadPrintSettings(const SettingsStore &store, PrintSettings &settings);
bool SavePrintSettings(SettingsStore &store, const PrintSettings &settings);

}  // namespace quadrill
