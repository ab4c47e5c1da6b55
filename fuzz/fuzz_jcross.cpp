// libFuzzer target: the .jcross clue reader on any bytes; what it accepts must write and reread the same.
#include "foreign_round_trip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  return quadrill::fuzz::RoundTrip(data, size, "fuzz.jcross");
}
