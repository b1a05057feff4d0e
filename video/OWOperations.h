#pragma once

#include "video/VLImageBuffer.h"

// What travels along a pin link. Operations go downstream (from an output pin
// to its inputs: supplied data, start, stop) and upstream (from an input pin
// to its source: start, stop, pump request). Handlers tell them apart with
// dynamic_cast.
class TOWOperation {
public:
  virtual ~TOWOperation() = default;
};

// Base of every operation that carries data along a link (frames here;
// other streams, such as motion records, derive their own).
class TOWSuppliedOperation : public TOWOperation {};

// One video frame. Consumers that keep or change it take a copy of the
// buffer, which shares the pixels until written.
class TOWSuppliedBufferOperation : public TOWSuppliedOperation {
public:
  explicit TOWSuppliedBufferOperation(TVLImageBuffer buffer) : Buffer(std::move(buffer)) {}
  const TVLImageBuffer &GetBuffer() const { return Buffer; }

private:
  TVLImageBuffer Buffer;
};

// A stream begins.
class TOWStartOperation : public TOWOperation {};
// A stream ends.
class TOWStopOperation : public TOWOperation {};
// A consumer asks its source for data.
class TOWPumpRequestOperation : public TOWOperation {};

// The answer of a pin's handler; 0 means nothing to report.
using TOWNotifyResult = int;
