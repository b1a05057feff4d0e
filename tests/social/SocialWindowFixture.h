#pragma once

#include "social/SocialBehaviorUnit.h"
#include "tests/support/ScriptedDialogs.h"
#include "ui/AdvStringGrid.h"
#include "ui/Timer.h"

#include <QPointer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// Every cell of a result grid, fixed ones included.
inline std::vector<std::string> AllCells(TAdvStringGrid *grid) {
  std::vector<std::string> cells;
  const auto &c = grid->Cells();
  for (int row = 0; row < c.RowCount(); ++row)
    for (int col = 0; col < c.ColCount(); ++col)
      cells.push_back(c.Cell(col, row));
  return cells;
}

// The texts of the message boxes shown since `asked` questions, file
// dialogs left out.
inline std::vector<std::string> QuestionsSince(const TScriptedDialogs &dialogs, size_t asked) {
  std::vector<std::string> texts;
  for (size_t i = asked; i < dialogs.Asked().size(); ++i)
    if (dialogs.Asked()[i].Kind == TScriptedDialogs::MessageQuestion)
      texts.push_back(dialogs.Asked()[i].Text);
  return texts;
}

// A social-behaviour window as the main window opens it (default set-up,
// the hidden timer form's timer in place), with scripted dialogs and a
// folder for its files.
class SocialWindowFixture : public ::testing::Test {
protected:
  void SetUp() override {
    Form = new TSocialBehaviorForm;
    Form->SetDefaultConfiguration();
    Timer = std::make_unique<TTimer>(nullptr, 200);
    SocialBehaviorTimer = Timer.get();
  }
  void TearDown() override {
    delete Form.data();
    SocialBehaviorTimer = nullptr;
  }

  TScriptedDialogs Dialogs;
  QTemporaryDir Dir;
  std::unique_ptr<TTimer> Timer;
  QPointer<TSocialBehaviorForm> Form;
};
