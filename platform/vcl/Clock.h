#pragma once
// The layer's clock, which every timer runs on. Tests switch it to manual time and advance it
// by hand, so that a 200 ms repeat is tested without sleeping.

#include <cstdint>
#include <functional>

namespace vclclock {

std::int64_t Now();  // milliseconds

// Calls Fn every IntervalMs, the first time IntervalMs from now, until cancelled; with
// Repeat false only once. Returns an id for Cancel. An error Fn raises goes to
// Application->HandleException, as a handler's does, and the clock goes on.
int Schedule(int IntervalMs, bool Repeat, std::function<void()> Fn);
void Cancel(int Id);

void SetManual(bool Manual);
bool Manual();
// The application has a new toolkit: the clock's timer is made again on it.
void ToolkitChanged();
// Moves manual time on, firing every due tick in order of its time.
void Advance(int Ms);

}  // namespace vclclock
