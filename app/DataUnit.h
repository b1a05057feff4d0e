#pragma once

#include "ui/Form.h"

// A hidden, empty form; it is never shown.
class TDataForm : public TForm {
  Q_OBJECT
public:
  explicit TDataForm(QWidget *owner = nullptr);
};

extern TDataForm *DataForm;
