#pragma once

#include <optional>
#include <string>

// Which button closed a message box.
enum TModalResult { mrNone = 0, mrOk = 1, mrCancel = 2 };

// What a file dialog proposes. Filter is written "AVI files|*.avi" (pairs of
// description and pattern separated by '|'); DefaultExt ("avi" or ".avi") is
// added to a chosen name that has no extension.
struct TFileDialogOptions {
  std::string Title;
  std::string FileName;
  std::string Filter;
  std::string DefaultExt;
};

// Every modal question the program asks goes through one replaceable service,
// so the program shows Qt dialogs while tests answer from a script and never
// block. Questions are asked from the main thread only.
class TDialogService {
public:
  virtual ~TDialogService() = default;

  // A message box with an OK and a Cancel button.
  virtual TModalResult MessageBox(const std::string &text, const std::string &caption) = 0;
  // The standard error box: shows an error message with an OK button.
  virtual void ErrorBox(const std::string &text) = 0;

  // The chosen file name (with the default extension added where it has
  // none), or nothing when the user cancelled.
  std::optional<std::string> OpenFile(const TFileDialogOptions &options);
  std::optional<std::string> SaveFile(const TFileDialogOptions &options);

protected:
  virtual std::optional<std::string> AskOpenFile(const TFileDialogOptions &options) = 0;
  virtual std::optional<std::string> AskSaveFile(const TFileDialogOptions &options) = 0;
};

// The service in use: the one last installed, or the Qt dialogs.
TDialogService &Dialogs();
// Installs a service (nullptr restores the Qt dialogs) and returns the one it
// replaces. The caller keeps ownership.
TDialogService *SetDialogService(TDialogService *service);
