#pragma once

#include "ui/DialogService.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

// A dialog service for tests: answers every question from a script, records
// every question asked and never blocks. While it exists it is the installed
// service; on destruction the previous one comes back. A question for which
// no answer of its kind is queued fails the running test and is answered
// with Cancel, so an unexpected dialog can never hang a test.
class TScriptedDialogs : public TDialogService {
public:
  enum TKind { MessageQuestion, ErrorMessage, OpenFileQuestion, SaveFileQuestion };

  struct TQuestion {
    TKind Kind;
    std::string Caption; // message boxes
    std::string Text;    // message and error boxes
    TFileDialogOptions Options;
  };

  // `strict` false lets unscripted questions pass silently with Cancel.
  explicit TScriptedDialogs(bool strict = true);
  ~TScriptedDialogs() override;
  TScriptedDialogs(const TScriptedDialogs &) = delete;
  TScriptedDialogs &operator=(const TScriptedDialogs &) = delete;

  // Queue answers in the order the questions will come.
  void AnswerMessage(TModalResult result);
  void AnswerOpenFile(std::optional<std::string> fileName);
  void AnswerSaveFile(std::optional<std::string> fileName);

  TModalResult MessageBox(const std::string &text, const std::string &caption) override;
  void ErrorBox(const std::string &text) override;

  // Every question, in order.
  const std::vector<TQuestion> &Asked() const { return Questions; }
  // The texts of the error boxes shown, in order.
  std::vector<std::string> Errors() const;
  // Answers queued but never asked for.
  size_t Unused() const { return Answers.size(); }
  // Whether error boxes are expected; when not, each one fails the test.
  void ExpectErrors(bool expect = true) { ErrorsExpected = expect; }

protected:
  std::optional<std::string> AskOpenFile(const TFileDialogOptions &options) override;
  std::optional<std::string> AskSaveFile(const TFileDialogOptions &options) override;

private:
  struct TAnswer {
    TKind Kind;
    TModalResult Result = mrCancel;
    std::optional<std::string> FileName;
  };
  std::optional<TAnswer> Next(TKind kind, const std::string &what);

  bool Strict;
  bool ErrorsExpected = false;
  std::deque<TAnswer> Answers;
  std::vector<TQuestion> Questions;
  TDialogService *Previous;
};
