// The messages of the document rules: their texts, icons and buttons, shown through ShowMessage.
#include "document/document_ui.h"

#include "common/strings.h"

namespace quadrill {

namespace {

MessageRequest Message(int id, const std::string &caption, MessageIcon icon, MessageButtons buttons) {
  return {id, std::string(Str(id)), caption, icon, buttons, buttons == MessageButtons::Ok ? Answer::Ok : Answer::Yes};
}

}  // namespace

bool DocumentUi::AskRunIgnoringErrors(const std::string &caption) {
  return ShowMessage(Message(32969, caption, MessageIcon::Question, MessageButtons::YesNo)) == Answer::Yes;
}

void DocumentUi::ShowSolveResult(int id, const std::string &text, const std::string &caption) {
  ShowMessage({id, text, caption, MessageIcon::Information, MessageButtons::Ok, Answer::Ok});
}

void DocumentUi::NoStepHint(const std::string &caption) {
  ShowMessage(Message(32977, caption, MessageIcon::Information, MessageButtons::Ok));
}

bool DocumentUi::AskFixClues(const std::string &caption) {
  return ShowMessage(Message(33020, caption, MessageIcon::Question, MessageButtons::YesNo)) == Answer::Yes;
}

void DocumentUi::RefuseCloseWhileSolving(const std::string &mainCaption) {
  ShowMessage(Message(32951, mainCaption, MessageIcon::None, MessageButtons::Ok));
}

void DocumentUi::RefuseFormat(int id, const std::string &caption) {
  if (HasActiveView()) ShowMessage(Message(id, caption, MessageIcon::None, MessageButtons::Ok));
}

Answer DocumentUi::AskSaveChanges(const std::string &title) {
  const std::string_view format = kAskSaveChanges;
  const size_t at = format.find("%1");
  std::string text = std::string(format.substr(0, at)) + title + std::string(format.substr(at + 2));
  return ShowMessage({0, text, "", MessageIcon::Question, MessageButtons::YesNoCancel, Answer::Yes});
}

void DocumentUi::ShowFileError(const std::string &text, const std::string &caption) {
  ShowMessage({0, text, caption, MessageIcon::Error, MessageButtons::Ok, Answer::Ok});
}

void DocumentUi::CannotCreateDocument() {
  ShowMessage(Message(61700, "", MessageIcon::Error, MessageButtons::Ok));
}

bool DocumentUi::AskConfigureDefaultStyle(const std::string &caption) {
  return ShowMessage(Message(32957, caption, MessageIcon::Question, MessageButtons::YesNo)) == Answer::Yes;
}

bool DocumentUi::AskCopyStyleToDefault(const std::string &caption) {
  return ShowMessage(Message(32973, caption, MessageIcon::Question, MessageButtons::YesNo)) != Answer::No;
}

bool DocumentUi::AskOpenDefaultStyle(const std::string &caption) {
  return ShowMessage(Message(32974, caption, MessageIcon::Question, MessageButtons::YesNo)) == Answer::Yes;
}

}  // namespace quadrill
