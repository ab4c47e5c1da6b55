// Sending a puzzle by e-mail: which file to attach (the document's own, or a fresh copy).
#pragma once

#include <functional>
#include <string>

#include "document/puzzle_doc.h"

namespace quadrill {

// The file to attach for Command::FileSend: the document's file when it exists on disk and
// the document is unmodified; otherwise a copy written now, in the document's kind, into
// `tempFolder` under the document's title. `temporary` tells the caller to remove the
// copy once the mail program has it. False with the reason when no file could be had.
bool PrepareMailAttachment(CPuzzleDoc &doc, const std::string &tempFolder, std::string &attachment, bool &temporary,
                           std::string &error);

// Hands a file to the mail program: false with the program's message when it could not.
using MailSender = std::function<bool(const std::string &path, std::string &error)>;

// Command::FileSend: the attachment of PrepareMailAttachment handed to `send`; a failure of
// either is shown to the user with its message, captioned with the document's title. A
// temporary copy is removed at once when it could not be handed over. One that was handed
// over stays: a mail program may read its attachments only when the mail goes out, so the
// copy lives as long as `tempFolder`, a private folder that its owner removes at exit.
bool SendDocumentByMail(CPuzzleDoc &doc, const std::string &tempFolder, const MailSender &send);

}  // namespace quadrill
