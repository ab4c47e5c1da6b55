// SettingsStore: the per-user settings tree (keys holding named binary, 32-bit and text values).
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace quadrill {

// Key paths use '/' between their parts and start below the user's root.
inline constexpr std::string_view kCompanyKey = "Software/Kelvarin";
inline constexpr std::string_view kProfileKey = "Software/Kelvarin/Quadrill";

// The settings tree. Writing a value needs its key to exist (CreateKey makes it with
// its parents); reading reports a missing key, a missing value and a value of another
// type alike, as nothing.
class SettingsStore {
 public:
  virtual ~SettingsStore() = default;

  virtual bool KeyExists(std::string_view key) const = 0;
  // Creates the key and every missing parent; false when the tree cannot be written.
  virtual bool CreateKey(std::string_view key) = 0;
  // Removes the key with all its subkeys and values; false when it did not exist.
  virtual bool DeleteKey(std::string_view key) = 0;

  virtual std::optional<std::vector<uint8_t>> ReadBinary(std::string_view key, std::string_view name) const = 0;
  virtual std::optional<uint32_t> ReadUInt32(std::string_view key, std::string_view name) const = 0;
  virtual std::optional<std::string> ReadText(std::string_view key, std::string_view name) const = 0;

  virtual bool WriteBinary(std::string_view key, std::string_view name, const std::vector<uint8_t> &bytes) = 0;
  virtual bool WriteUInt32(std::string_view key, std::string_view name, uint32_t value) = 0;
  virtual bool WriteText(std::string_view key, std::string_view name, std::string_view text) = 0;
};

// The key of a profile section ("Settings", "Document", ...) below the profile key.
std::string ProfileSection(std::string_view section);

// Blobs kept as a binary value beside a 32-bit value holding their length. Reading
// fails when either value is missing, when the length exceeds the limit, or when the
// binary value is longer than the length says; a shorter binary value is read as it
// is, so a reader never sees bytes that were not stored.
inline constexpr uint32_t kMaxBlobBytes = 1u << 20;
bool ReadLengthBlob(const SettingsStore &store, std::string_view key, std::string_view dataName,
                    std::string_view lengthName, std::vector<uint8_t> &out);
// Creates the key as needed, then writes the length and the data; false when any step fails.
bool WriteLengthBlob(SettingsStore &store, std::string_view key, std::string_view dataName, std::string_view lengthName,
                     const std::vector<uint8_t> &bytes);

// A settings tree in memory, for tests and for runs that must not touch the user's settings.
class InMemorySettingsStore : public SettingsStore {
 public:
  using Value = std::variant<std::vector<uint8_t>, uint32_t, std::string>;

  bool KeyExists(std::string_view key) const override;
  bool CreateKey(std::string_view key) override;
  bool DeleteKey(std::string_view key) override;
  std::optional<std::vector<uint8_t>> ReadBinary(std::string_view key, std::string_view name) const override;
  std::optional<uint32_t> ReadUInt32(std::string_view key, std::string_view name) const override;
  std::optional<std::string> ReadText(std::string_view key, std::string_view name) const override;
  bool WriteBinary(std::string_view key, std::string_view name, const std::vector<uint8_t> &bytes) override;
  bool WriteUInt32(std::string_view key, std::string_view name, uint32_t value) override;
  bool WriteText(std::string_view key, std::string_view name, std::string_view text) override;

  // While set, every change fails (a tree that cannot be written).
  void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }
  // Number of keys, for checking what a deletion left.
  size_t KeyCount() const { return keys_.size(); }

 private:
  const Value *Find(std::string_view key, std::string_view name) const;
  bool Write(std::string_view key, std::string_view name, Value value);

  std::map<std::string, std::map<std::string, Value, std::less<>>, std::less<>> keys_;
  bool readOnly_ = false;
};

}  // namespace quadrill
