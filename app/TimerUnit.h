#pragma once

#include "ui/Form.h"
#include "ui/Timer.h"

// A hidden form that holds the timer the measurement windows switch on and
// off. Neither timer has a handler.
class TTimerForm : public TForm {
  Q_OBJECT
public:
  explicit TTimerForm(QWidget *owner = nullptr);

  TTimer *Timer;
  TTimer *MouseTimer;
};

extern TTimerForm *TimerForm;
