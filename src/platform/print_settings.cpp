// The "PrintSettings" value: six int32 fields, written by the print settings dialog.
#include "platform/print_settings.h"

namespace quadrill {

namespace {

void PutInt32(std::vector<uint8_t> &out, int32_t v) {
  const auto u = static_cast<uint32_t>(v);
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(u >> shift));
}

int32_t GetInt32(const std::vector<uint8_t> &in, size_t at) {
  uint32_t u = 0;
  for (int i = 3; i >= 0; --i) u = (u << 8) | in[at + static_cast<size_t>(i)];
  return static_cast<int32_t>(u);
}

}  // namespace

std::vector<uint8_t> EncodePrintSettings(const PrintSettings &s) {
  std::vector<uint8_t> out;
  out.reserve(kPrintSettingsBytes);
  for (int32_t v : {s.placement, int32_t{s.printDate}, int32_t{s.printFileName}, int32_t{s.printSize},
                    int32_t{s.printComment}, int32_t{s.scaleToPage}})
    PutInt32(out, v);
  return out;
}

bool DecodePrintSettings(const std::vector<uint8_t> &blob, PrintSettings &settings) {
  if (blob.size() < kPrintSettingsBytes) return false;
  const int32_t placement = GetInt32(blob, 0);
  // The dialog's nine radio buttons and the page layout know no other placement.
  if (placement < 0 || placement > 8) return false;
  settings.placement = placement;
  settings.printDate = GetInt32(blob, 4) != 0;
  settings.printFileName = GetInt32(blob, 8) != 0;
  settings.printSize = GetInt32(blob, 12) != 0;
  settings.printComment = GetInt32(blob, 16) != 0;
  settings.scaleToPage = GetInt32(blob, 20) != 0;
  return true;
}

bool LoadPrintSettings(const SettingsStore &store, PrintSettings &settings) {
  std::vector<uint8_t> blob;
  return ReadLengthBlob(store, kProfileKey, kPrintSettingsValue, kPrintSettingsLengthValue, blob) &&
         DecodePrintSettings(blob, settings);
}

bool SavePrintSettings(SettingsStore &store, const PrintSettings &settings) {
  return WriteLengthBlob(store, kProfileKey, kPrintSettingsValue, kPrintSettingsLengthValue,
                         EncodePrintSettings(settings));
}

}  // namespace quadrill
