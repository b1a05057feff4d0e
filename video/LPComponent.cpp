#include "video/LPComponent.h"

#include <algorithm>

#include "video/OWPins.h"

TLPComponent::~TLPComponent() {
  BeginDestroy();
  Lock.EndStop();
}

void TLPComponent::BeginDestroy() {
  std::vector<TOWPin *> pins;
  std::vector<TSLQueueControl *> queues;
  {
    std::lock_guard<std::mutex> guard(PartsMutex);
    if (Destroying)
      return;
    Destroying = true;
    pins = Pins;
    queues = Queues;
  }
  Lock.Refuse();
  for (TSLQueueControl *queue : queues)
    queue->Shutdown();
  Lock.BeginStop();
  for (TOWPin *pin : pins)
    pin->DisconnectAndWait();
}

void TLPComponent::AddPin(TOWPin *pin) {
  std::lock_guard<std::mutex> guard(PartsMutex);
  Pins.push_back(pin);
}

void TLPComponent::RemovePin(TOWPin *pin) {
  std::lock_guard<std::mutex> guard(PartsMutex);
  Pins.erase(std::remove(Pins.begin(), Pins.end(), pin), Pins.end());
}

void TLPComponent::AddQueue(TSLQueueControl *queue) {
  std::lock_guard<std::mutex> guard(PartsMutex);
  Queues.push_back(queue);
}

void TLPComponent::RemoveQueue(TSLQueueControl *queue) {
  std::lock_guard<std::mutex> guard(PartsMutex);
  Queues.erase(std::remove(Queues.begin(), Queues.end(), queue), Queues.end());
}
