#pragma once

#include "social/SocialBehaviorUnit.h"
#include "tests/support/ScriptedDialogs.h"
#include "ui/Timer.h"

#include <QPointer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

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
