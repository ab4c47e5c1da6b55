// Sending a puzzle by e-mail: which file to attach (the document's own, or a fresh copy).
#pragma once

#include <string>

#include "document/puzzle_doc.h"

namespace quadrill {

// The file to attach for Command::FileSend: the document's file when it exists on disk and
// the document is unmodified; otherwise a copy written now, in the document's kind, into
// `tempFolder` under the document's title. `temporary` tells the caller to remove the
// copy once the mail program has it. False with the reason when no file could be had.
bool PrepareMailAttachment(CPuzzleDoc &doc, const std::string &tempFolder, std::string &attachment, bool &temporary,
                           std::string &error);

}  // namespace quadrill
