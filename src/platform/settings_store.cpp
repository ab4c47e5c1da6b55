// The length-prefixed blob helpers and the in-memory settings tree.
#include "platform/settings_store.h"

namespace quadrill {

std::string ProfileSection(std::string_view section) {
  std::string key(kProfileKey);
  key += '/';
  key += section;
  return key;
}

bool ReadLengthBlob(const SettingsStore &store, std::string_view key, std::string_view dataName,
                    std::string_view lengthName, std::vector<uint8_t> &out) {
  const std::optional<uint32_t> length = store.ReadUInt32(key, lengthName);
  if (!length || *length > kMaxBlobBytes) return false;
  std::optional<std::vector<uint8_t>> data = store.ReadBinary(key, dataName);
  if (!data || data->size() > *length) return false;
  out = std::move(*data);
  return true;
}

bool WriteLengthBlob(SettingsStore &store, std::string_view key, std::string_view dataName, std::string_view lengthName,
                     const std::vector<uint8_t> &bytes) {
  if (bytes.size() > kMaxBlobBytes) return false;
  return store.CreateKey(key) && store.WriteUInt32(key, lengthName, static_cast<uint32_t>(bytes.size())) &&
         store.WriteBinary(key, dataName, bytes);
}

// --- InMemorySettingsStore ----------------------------------------------------------

bool InMemorySettingsStore::KeyExists(std::string_view key) const {
  return keys_.find(key) != keys_.end();
}

bool InMemorySettingsStore::CreateKey(std::string_view key) {
  if (key.empty()) return false;
  if (KeyExists(key)) return true;
  if (readOnly_) return false;
  for (size_t slash = key.find('/'); slash != std::string_view::npos; slash = key.find('/', slash + 1))
    keys_.try_emplace(std::string(key.substr(0, slash)));
  keys_.try_emplace(std::string(key));
  return true;
}

bool InMemorySettingsStore::DeleteKey(std::string_view key) {
  if (readOnly_ || !KeyExists(key)) return false;
  const std::string prefix = std::string(key) + '/';
  for (auto it = keys_.begin(); it != keys_.end();) {
    if (it->first == key || it->first.starts_with(prefix))
      it = keys_.erase(it);
    else
      ++it;
  }
  return true;
}

const InMemorySettingsStore::Value *InMemorySettingsStore::Find(std::string_view key, std::string_view name) const {
  const auto k = keys_.find(key);
  if (k == keys_.end()) return nullptr;
  const auto v = k->second.find(name);
  return v == k->second.end() ? nullptr : &v->second;
}

std::optional<std::vector<uint8_t>> InMemorySettingsStore::ReadBinary(std::string_view key,
                                                                      std::string_view name) const {
  const Value *v = Find(key, name);
  if (!v || !std::holds_alternative<std::vector<uint8_t>>(*v)) return std::nullopt;
  return std::get<std::vector<uint8_t>>(*v);
}

std::optional<uint32_t> InMemorySettingsStore::ReadUInt32(std::string_view key, std::string_view name) const {
  const Value *v = Find(key, name);
  if (!v || !std::holds_alternative<uint32_t>(*v)) return std::nullopt;
  return std::get<uint32_t>(*v);
}

std::optional<std::string> InMemorySettingsStore::ReadText(std::string_view key, std::string_view name) const {
  const Value *v = Find(key, name);
  if (!v || !std::holds_alternative<std::string>(*v)) return std::nullopt;
  return std::get<std::string>(*v);
}

bool InMemorySettingsStore::Write(std::string_view key, std::string_view name, Value value) {
  if (readOnly_) return false;
  const auto k = keys_.find(key);
  if (k == keys_.end()) return false;
  k->second.insert_or_assign(std::string(name), std::move(value));
  return true;
}

bool InMemorySettingsStore::WriteBinary(std::string_view key, std::string_view name,
                                        const std::vector<uint8_t> &bytes) {
  return Write(key, name, bytes);
}

bool InMemorySettingsStore::WriteUInt32(std::string_view key, std::string_view name, uint32_t value) {
  return Write(key, name, value);
}

bool InMemorySettingsStore::WriteText(std::string_view key, std::string_view name, std::string_view text) {
  return Write(key, name, std::string(text));
}

}  // namespace quadrill
