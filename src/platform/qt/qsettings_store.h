// QSettingsStore: the settings tree kept in an INI file through QSettings.
#pragma once

#include <QSettings>
#include <QString>

#include "platform/settings_store.h"

namespace quadrill {

// Keys become QSettings groups and values the entries inside them. Binary values are
// QByteArray entries (byte-exact), 32-bit values numbers, texts UTF-8 strings. Every
// change is written to the file at once so that a failure is reported to the caller.
//
// An INI file does not record whether an entry was written as a number or as a text, so
// a text holding a plain decimal number (no sign, no leading zero, at most 2^32 - 1) also
// reads as a number, and a number also reads as its decimal text; binary values stay
// apart from both. The answer is the same before and after the file is reopened.
class QSettingsStore : public SettingsStore {
 public:
  // The user's settings: ~/.config/Kelvarin/Quadrill.conf.
  QSettingsStore();
  // Settings kept in the given INI file (tests, the --settings option).
  explicit QSettingsStore(const QString &filePath);

  QString fileName() const { return settings_.fileName(); }

  bool KeyExists(std::string_view key) const override;
  bool CreateKey(std::string_view key) override;
  bool DeleteKey(std::string_view key) override;
  std::optional<std::vector<uint8_t>> ReadBinary(std::string_view key, std::string_view name) const override;
  std::optional<uint32_t> ReadUInt32(std::string_view key, std::string_view name) const override;
  std::optional<std::string> ReadText(std::string_view key, std::string_view name) const override;
  bool WriteBinary(std::string_view key, std::string_view name, const std::vector<uint8_t> &bytes) override;
  bool WriteUInt32(std::string_view key, std::string_view name, uint32_t value) override;
  bool WriteText(std::string_view key, std::string_view name, std::string_view text) override;

 private:
  QVariant Read(std::string_view key, std::string_view name) const;
  bool Write(std::string_view key, std::string_view name, const QVariant &value);
  bool Commit();

  // Group lookups need beginGroup/endGroup, which QSettings only offers as non-const.
  mutable QSettings settings_;
};

}  // namespace quadrill
