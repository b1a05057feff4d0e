#pragma once

#include <QLineEdit>

#include <optional>
#include <string>

// The number a numeric field's text shows, "." being the decimal point and
// blanks around it allowed; nothing when the text shows no finite number.
std::optional<double> NumIOValue(const std::string &text);
// The shortest text that reads back as `value` ("180", "12.5").
std::string NumIOText(double value);

// A numeric edit field: the user types a number, the program reads it as a
// double. Text that shows no number reads as 0, so a reader that needs a
// usable value checks HasValue() or the value's range itself.
class TNumIO : public QLineEdit {
  Q_OBJECT
public:
  explicit TNumIO(QWidget *parent = nullptr, double value = 0.0);

  double Value() const;
  bool HasValue() const;
  void SetValue(double value);
};
