#pragma once

#include "ui/DialogService.h"

// The dialogs the program shows: modal Qt message boxes and file dialogs.
class TQtDialogService : public TDialogService {
public:
  TModalResult MessageBox(const std::string &text, const std::string &caption) override;
  void ErrorBox(const std::string &text) override;

protected:
  std::optional<std::string> AskOpenFile(const TFileDialogOptions &options) override;
  std::optional<std::string> AskSaveFile(const TFileDialogOptions &options) override;
};
