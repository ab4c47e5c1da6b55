// Dispatch of the foreign formats by file kind.
#include "formats/foreign_formats.h"

#include "formats/foreign_common.h"

namespace quadrill {

// The kind alone picks the reader; the bytes are not examined here, so a signature check is left
// to the reader. Its result and error text are passed on unchanged.
bool ReadForeign(FileKind kind, std::span<const uint8_t> bytes, PuzzleModel &model, std::string &error) {
  switch (kind) {
    case FileKind::Jc:
      return ReadJc(bytes, model, error);
    case FileKind::Cwd:
      return ReadCwd(bytes, model, error);
    case FileKind::Jcw:
      return ReadJcw(bytes, model, error);
    case FileKind::Jce:
      return ReadJce(bytes, model, error);
    case FileKind::Jcr:
      return ReadJcr(bytes, model, error);
    case FileKind::De:
      return ReadDe(bytes, model, error);
    case FileKind::Jcross:
      return ReadJcross(bytes, model, error);
    default:
      return foreign::Fail(error, foreign::Failure::UnknownFormat, "не внешний формат");
  }
}

// The model is not const because the .jc, .jcw, .jce and .de writers replace its grid with the
// first variant and drop the variants. A caller that still needs them must pass a copy. The .cwd,
// .jcr and .jcross writers leave the model alone.
bool WriteForeign(FileKind kind, PuzzleModel &model, std::vector<uint8_t> &bytes, std::string &error) {
  switch (kind) {
    case FileKind::Jc:
      return WriteJc(model, bytes, error);
    case FileKind::Cwd:
      return WriteCwd(model, bytes, error);
    case FileKind::Jcw:
      return WriteJcw(model, bytes, error);
    case FileKind::Jce:
      return WriteJce(model, bytes, error);
    case FileKind::Jcr:
      return WriteJcr(model, bytes, error);
    case FileKind::De:
      return WriteDe(model, bytes, error);
    case FileKind::Jcross:
      return WriteJcross(model, bytes, error);
    default:
      return foreign::FailSave(error, "не внешний формат");
  }
}

}  // namespace quadrill
