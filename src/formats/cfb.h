// Compound File Binary container: a writer (version 3) and a validating reader (versions 3 and 4).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quadrill {

// One stream of the root storage.
struct CompoundStream {
  std::u16string name;
  std::vector<uint8_t> data;
};

// Whether the bytes begin with the compound file signature.
bool HasCompoundSignature(std::span<const uint8_t> bytes);

// The container's name order: the shorter name first, equal lengths by upper-cased code units.
int CompareCompoundNames(std::u16string_view a, std::u16string_view b);

// Lays out a version 3 file (512-byte sectors) whose root storage holds the streams.
// False when a name is empty, longer than 31 code units, holds '/', '\\', ':' or '!',
// or equals another name in the container's case-blind sense.
bool WriteCompoundFile(const std::vector<CompoundStream> &streams, std::vector<uint8_t> &file);

// Reads the streams of a compound file's root storage. Open checks the header, the
// FAT with its DIFAT, the directory and the mini FAT; Read checks the stream's chain.
// Every sector number, chain and size is checked against the file before it is
// followed or allocated, so a damaged file only ever gives an error.
class CompoundFileReader {
 public:
  bool Open(std::span<const uint8_t> file, std::string &why);
  // Names of the streams directly in the root storage, in the container's name order.
  std::vector<std::u16string> StreamNames() const;
  bool Has(std::u16string_view name) const;
  // The stream's bytes; false with a reason when it is missing or damaged.
  bool Read(std::u16string_view name, std::vector<uint8_t> &out, std::string &why) const;

 private:
  struct Entry {
    std::u16string name;
    uint8_t type = 0;
    uint32_t left = 0, right = 0, child = 0;
    uint32_t start = 0;
    uint64_t size = 0;
  };

  std::span<const uint8_t> Sector(uint32_t s) const;
  bool Chain(const std::vector<uint32_t> &table, uint64_t limit, uint32_t start, uint64_t want,
             std::vector<uint32_t> &out, std::string &why) const;
  bool ReadRegular(uint32_t start, uint64_t size, std::vector<uint8_t> &out, std::string &why) const;
  bool LoadMiniStream(std::string &why) const;
  bool ReadDirectory(std::string &why);
  bool ReadTree(std::string &why);

  std::span<const uint8_t> file_;
  uint32_t sectorSize_ = 512;
  uint64_t sectorCount_ = 0;
  std::vector<uint32_t> fat_;
  std::vector<uint32_t> miniFat_;
  std::vector<Entry> entries_;
  std::vector<uint32_t> streams_;  // entry ids of the root's streams, in name order
  mutable std::vector<uint8_t> miniStream_;
  mutable bool miniLoaded_ = false;
};

}  // namespace quadrill
