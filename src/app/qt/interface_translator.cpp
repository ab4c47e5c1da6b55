// The few texts of Qt's file dialogs that Qt 6's Russian catalogue leaves in English.
#include "app/qt/interface_translator.h"

#include <cstring>

#include "common/strings.h"
#include "platform/qt/qt_text.h"

namespace quadrill {

QString InterfaceTranslator::translate(const char *context, const char *sourceText, const char *, int) const {
  // The file type column names folders, drives and links with these; the catalogue has
  // them only under the context the file dialog used before Qt 6.
  static constexpr struct {
    const char *source;
    StrId text;
  } kFileTypes[] = {
      {"Folder", StrId::QtFileTypeFolder},
      {"Drive", StrId::QtFileTypeDrive},
      {"Shortcut", StrId::QtFileTypeShortcut},
      {"Unknown", StrId::QtFileTypeUnknown},
  };
  if (!context || !sourceText || std::strcmp(context, "QAbstractFileIconProvider") != 0) return {};
  for (const auto &t : kFileTypes)
    if (std::strcmp(sourceText, t.source) == 0) return ToQString(Str(t.text));
  return {};
}

}  // namespace quadrill
