#pragma once

#include <QTimer>

// A timer with an interval in milliseconds that is either enabled or not.
class TTimer : public QTimer {
public:
  explicit TTimer(QObject *parent = nullptr, int interval = 1000) : QTimer(parent) {
    setInterval(interval);
  }
  bool Enabled() const { return isActive(); }
  void SetEnabled(bool enabled) {
    if (enabled)
      start();
    else
      stop();
  }
  int Interval() const { return interval(); }
  void SetInterval(int ms) { setInterval(ms); }
};
