// The settings tree on QSettings: key and value names encoded into QSettings paths.
#include "platform/qt/qsettings_store.h"

#include <QByteArray>
#include <QStringList>
#include <QVariant>
#include <limits>

namespace quadrill {

namespace {

// QSettings treats '/' and '\' as group separators. Escaping '%' first keeps the encoding
// reversible, and the two reserved names below begin with a '%' that no escape produces.
const QString kKeyMarker = QStringLiteral("%key");  // present in every created key
const QString kDefaultName = QStringLiteral("%@");  // the unnamed (default) value

std::optional<QString> FromUtf8(std::string_view s) {
  QString q = QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
  // A lossy conversion would let two different names meet in one entry.
  const QByteArray back = q.toUtf8();
  if (back.size() != static_cast<qsizetype>(s.size()) || std::string_view(back.constData(), s.size()) != s)
    return std::nullopt;
  return q;
}

QString Escape(const QString &part, bool slash) {
  QString out;
  out.reserve(part.size());
  for (QChar c : part) {
    if (c == u'%')
      out += QStringLiteral("%25");
    else if (c == u'\\')
      out += QStringLiteral("%5C");
    else if (slash && c == u'/')
      out += QStringLiteral("%2F");
    else
      out += c;
  }
  return out;
}

// The QSettings group of a key; nothing for an empty key or an empty part ("a//b").
std::optional<QString> GroupOf(std::string_view key) {
  const std::optional<QString> q = FromUtf8(key);
  if (!q || q->isEmpty()) return std::nullopt;
  const QStringList parts = q->split(u'/');
  QStringList escaped;
  for (const QString &p : parts) {
    if (p.isEmpty()) return std::nullopt;
    escaped << Escape(p, false);
  }
  return escaped.join(u'/');
}

std::optional<QString> EntryOf(std::string_view key, std::string_view name) {
  const std::optional<QString> group = GroupOf(key);
  const std::optional<QString> q = FromUtf8(name);
  if (!group || !q) return std::nullopt;
  return *group + u'/' + (q->isEmpty() ? kDefaultName : Escape(*q, true));
}

// Only the form QString::number gives, so that ordinary texts rarely pass for numbers.
std::optional<uint32_t> ParseCanonical(const QString &s) {
  if (s.isEmpty() || s.size() > 10 || (s.size() > 1 && s[0] == u'0')) return std::nullopt;
  uint64_t v = 0;
  for (QChar c : s) {
    if (c < u'0' || c > u'9') return std::nullopt;
    v = v * 10 + static_cast<uint64_t>(c.unicode() - u'0');
  }
  if (v > std::numeric_limits<uint32_t>::max()) return std::nullopt;
  return static_cast<uint32_t>(v);
}

}  // namespace

QSettingsStore::QSettingsStore() : settings_(QSettings::IniFormat, QSettings::UserScope, "Kelvarin", "Quadrill") {
  // System-wide fallbacks could not be deleted, so a deleted key would seem to live on.
  settings_.setFallbacksEnabled(false);
}

QSettingsStore::QSettingsStore(const QString &filePath) : settings_(filePath, QSettings::IniFormat) {
  settings_.setFallbacksEnabled(false);
}

bool QSettingsStore::Commit() {
  settings_.sync();
  return settings_.status() == QSettings::NoError;
}

bool QSettingsStore::KeyExists(std::string_view key) const {
  const std::optional<QString> group = GroupOf(key);
  if (!group) return false;
  if (settings_.contains(*group + u'/' + kKeyMarker)) return true;
  // Keys written by another program carry no marker but still hold entries.
  settings_.beginGroup(*group);
  const bool any = !settings_.childKeys().isEmpty() || !settings_.childGroups().isEmpty();
  settings_.endGroup();
  return any;
}

bool QSettingsStore::CreateKey(std::string_view key) {
  const std::optional<QString> group = GroupOf(key);
  if (!group || !settings_.isWritable()) return false;
  // Every level gets its marker so that it outlives the deletion of its last subkey.
  bool changed = false;
  for (qsizetype slash = group->indexOf(u'/');; slash = group->indexOf(u'/', slash + 1)) {
    const QString marker = group->left(slash < 0 ? group->size() : slash) + u'/' + kKeyMarker;
    if (!settings_.contains(marker)) {
      settings_.setValue(marker, QString());
      changed = true;
    }
    if (slash < 0) break;
  }
  return !changed || Commit();
}

bool QSettingsStore::DeleteKey(std::string_view key) {
  if (!KeyExists(key) || !settings_.isWritable()) return false;
  settings_.remove(*GroupOf(key));
  return Commit();
}

QVariant QSettingsStore::Read(std::string_view key, std::string_view name) const {
  const std::optional<QString> entry = EntryOf(key, name);
  return entry ? settings_.value(*entry) : QVariant();
}

bool QSettingsStore::Write(std::string_view key, std::string_view name, const QVariant &value) {
  const std::optional<QString> entry = EntryOf(key, name);
  if (!entry || !settings_.isWritable() || !KeyExists(key)) return false;
  settings_.setValue(*entry, value);
  return Commit();
}

std::optional<std::vector<uint8_t>> QSettingsStore::ReadBinary(std::string_view key, std::string_view name) const {
  const QVariant v = Read(key, name);
  if (v.typeId() != QMetaType::QByteArray) return std::nullopt;
  const QByteArray bytes = v.toByteArray();
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

std::optional<uint32_t> QSettingsStore::ReadUInt32(std::string_view key, std::string_view name) const {
  const QVariant v = Read(key, name);
  switch (v.typeId()) {
    case QMetaType::UInt:
      return v.toUInt();
    case QMetaType::QString:
      return ParseCanonical(v.toString());
    default:
      return std::nullopt;
  }
}

std::optional<std::string> QSettingsStore::ReadText(std::string_view key, std::string_view name) const {
  const QVariant v = Read(key, name);
  if (v.typeId() != QMetaType::QString && v.typeId() != QMetaType::UInt) return std::nullopt;
  return v.toString().toStdString();
}

bool QSettingsStore::WriteBinary(std::string_view key, std::string_view name, const std::vector<uint8_t> &bytes) {
  return Write(key, name,
               QByteArray(reinterpret_cast<const char *>(bytes.data()), static_cast<qsizetype>(bytes.size())));
}

bool QSettingsStore::WriteUInt32(std::string_view key, std::string_view name, uint32_t value) {
  return Write(key, name, QVariant::fromValue<uint>(value));
}

bool QSettingsStore::WriteText(std::string_view key, std::string_view name, std::string_view text) {
  const std::optional<QString> q = FromUtf8(text);
  return q && Write(key, name, *q);
}

}  // namespace quadrill
