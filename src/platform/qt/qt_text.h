// Text across the Qt boundary: the program's UTF-8 strings as QStrings, and dates as the
// Russian interface writes them.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <cstdint>
#include <string_view>

namespace quadrill {

inline QString ToQString(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// The interface speaks Russian whatever the machine's locale is; so do its dates.
inline QLocale InterfaceLocale() {
  return QLocale(QLocale::Russian, QLocale::Russia);
}

// A day in the short Russian form, "18.12.2026".
inline QString DateText(const QDate &day) {
  return InterfaceLocale().toString(day, QStringLiteral("dd.MM.yyyy"));
}

// A moment in local time in the short Russian form, "18.12.2026 23:05".
inline QString DateTimeText(const QDateTime &moment) {
  return InterfaceLocale().toString(moment.toLocalTime(), QStringLiteral("dd.MM.yyyy HH:mm"));
}

// A file time of a puzzle's summary (100 ns since 1601) as DateTimeText; 0, which means
// "never", is empty.
inline QString FileTimeText(uint64_t fileTime) {
  if (fileTime == 0) return {};
  constexpr uint64_t kEpochDiff = 11644473600ULL;  // seconds from 1601 to 1970
  const qint64 secs = static_cast<qint64>(fileTime / 10000000ULL) - static_cast<qint64>(kEpochDiff);
  return DateTimeText(QDateTime::fromSecsSinceEpoch(secs));
}

}  // namespace quadrill
