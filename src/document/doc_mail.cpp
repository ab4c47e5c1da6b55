// Choosing or writing the file that a mail goes out with.
#include "document/doc_mail.h"

#include <filesystem>
#include <vector>

#include "common/strings.h"
#include "formats/safe_write.h"

namespace quadrill {

namespace {

// A file name from the title that cannot leave the folder or hide itself.
std::string SafeFileName(const std::string &title) {
  std::string name;
  for (char c : title) name += (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20) ? '_' : c;
  while (!name.empty() && (name.front() == '.' || name.front() == ' ')) name.erase(name.begin());
  return name.empty() ? std::string(Str(StrId::Untitled)) : name;
}

}  // namespace

bool PrepareMailAttachment(CPuzzleDoc &doc, const std::string &tempFolder, std::string &attachment, bool &temporary,
                           std::string &error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!doc.isModified() && !doc.pathName().empty() && fs::is_regular_file(doc.pathName(), ec)) {
    attachment = doc.pathName();
    temporary = false;
    return true;
  }
  std::vector<uint8_t> bytes;
  if (!doc.serialize(bytes, error)) return false;
  std::string name = SafeFileName(doc.plainTitle());
  const std::string extension = std::string(".") + ExtensionOf(doc.fileKind);
  if (fs::path(name).extension().string() != extension) name += extension;
  const std::string path = (fs::path(tempFolder) / name).string();
  if (!WriteFileSafely(path, bytes, error)) return false;
  attachment = path;
  temporary = true;
  return true;
}

bool SendDocumentByMail(CPuzzleDoc &doc, const std::string &tempFolder, const MailSender &send) {
  std::string attachment;
  std::string error;
  bool temporary = false;
  bool sent = PrepareMailAttachment(doc, tempFolder, attachment, temporary, error);
  if (sent) {
    sent = send(attachment, error);
    std::error_code ec;
    if (!sent && temporary) std::filesystem::remove(attachment, ec);
  }
  if (!sent)
    doc.services().ui.ShowMessage(
        {std::nullopt, error, doc.plainTitle(), "", MessageIcon::Warning, MessageButtons::Ok, Answer::Ok});
  return sent;
}

}  // namespace quadrill
