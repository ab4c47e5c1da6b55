// FormatStr: the typed formatter on the string table's texts.
#include "document/doc_format.h"

namespace quadrill {

std::string FormatStr(StrId id, std::initializer_list<FormatArg> args) {
  return FormatText(Str(id), args);
}

}  // namespace quadrill
