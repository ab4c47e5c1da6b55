// The messages of the document rules: their texts, icons and buttons, shown through ShowMessage.
#include "document/document_ui.h"

#include "common/strings.h"

namespace quadrill {

namespace {

MessageRequest Message(StrId id, const std::string &caption, MessageIcon icon, MessageButtons buttons) {
  return {id, std::string(Str(id)), caption, "", icon, buttons, buttons == MessageButtons::Ok ? Answer::Ok : Answer::Yes};
}

}  // namespace

bool DocumentUi::AskRunIgnoringErrors(const std::string &caption) {
  return ShowMessage(Message(StrId::AskRunIgnoringErrors, caption, MessageIcon::Question, MessageButtons::YesNo)) ==
         Answer::Yes;
}

void DocumentUi::ShowSolveResult(StrId id, const std::string &text, const std::string &caption) {
  ShowMessage({id, text, caption, "", MessageIcon::Information, MessageButtons::Ok, Answer::Ok});
}

void DocumentUi::NoStepHint(const std::string &caption) {
  ShowMessage(Message(StrId::NoFurtherStep, caption, MessageIcon::Information, MessageButtons::Ok));
}

bool DocumentUi::AskRestartGame(const std::string &caption) {
  return ShowMessage(Message(StrId::RestartGameQuestion, caption, MessageIcon::Question, MessageButtons::YesNo)) ==
         Answer::Yes;
}

bool DocumentUi::AskFixClues(const std::string &caption) {
  return ShowMessage(Message(StrId::AskFixErrors, caption, MessageIcon::Question, MessageButtons::YesNo)) ==
         Answer::Yes;
}

void DocumentUi::RefuseCloseWhileSolving(const std::string &mainCaption) {
  ShowMessage(Message(StrId::StopSolverBeforeClose, mainCaption, MessageIcon::None, MessageButtons::Ok));
}

void DocumentUi::RefuseFormat(StrId id, const std::string &caption) {
  if (!HasActiveView()) return;
  MessageRequest m = Message(id, caption, MessageIcon::None, MessageButtons::Ok);
  // A game in progress is not lost for want of a format: say which one keeps it.
  if (id == StrId::RefuseSolvingMode) m.text += "\n" + std::string(Str(StrId::GameKeptInJcd));
  ShowMessage(m);
}

Answer DocumentUi::AskSaveChanges(const std::string &title) {
  const std::string_view format = Str(StrId::AskSaveChanges);
  const size_t at = format.find("%1");
  std::string text = std::string(format.substr(0, at)) + title + std::string(format.substr(at + 2));
  return ShowMessage({std::nullopt, text, "", "", MessageIcon::Question, MessageButtons::YesNoCancel, Answer::Yes});
}

void DocumentUi::ShowFileError(const FileErrorText &error, const std::string &caption) {
  ShowMessage({std::nullopt, error.text, caption, error.details, MessageIcon::Warning, MessageButtons::Ok, Answer::Ok});
}

void DocumentUi::NewerVersionNotice() {
  ShowMessage(Message(StrId::NewerVersionNotice, std::string(Str(StrId::NoticeCaption)), MessageIcon::Warning,
                      MessageButtons::Ok));
}

void DocumentUi::CannotCreateDocument() {
  ShowMessage(Message(StrId::CannotCreateDocument, "", MessageIcon::Error, MessageButtons::Ok));
}

bool DocumentUi::AskConfigureDefaultStyle(const std::string &caption) {
  return ShowMessage(Message(StrId::OpenDefaultStyleInstead, caption, MessageIcon::Question, MessageButtons::YesNo)) ==
         Answer::Yes;
}

bool DocumentUi::AskCopyStyleToDefault(const std::string &caption) {
  return ShowMessage(Message(StrId::AskCopyStyleToDefault, caption, MessageIcon::Question, MessageButtons::YesNo)) !=
         Answer::No;
}

bool DocumentUi::AskOpenDefaultStyle(const std::string &caption) {
  return ShowMessage(Message(StrId::StyleCopiedOpenDefault, caption, MessageIcon::Question, MessageButtons::YesNo)) ==
         Answer::Yes;
}

}  // namespace quadrill
