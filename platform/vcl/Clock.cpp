#include "platform/vcl/Clock.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>

#include "platform/vcl/Forms.h"
#include "platform/vcl/Toolkit.h"
#include "platform/vcl/private/Dispatch.h"

namespace vclclock {
namespace {

struct Entry {
  std::int64_t Due;
  int Interval;
  bool Repeat;
  std::function<void()> Fn;
};

struct State {
  std::map<int, Entry> Entries;
  int NextId = 1;
  bool Manual = false;
  std::int64_t ManualNow = 0;
  std::chrono::steady_clock::time_point Start = std::chrono::steady_clock::now();
  std::unique_ptr<backend::Timer> Driver;
};

State& S() {
  static State s;
  return s;
}

std::int64_t RealNow() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                               S().Start)
      .count();
}

void Rearm();

// Fires the earliest tick that is due at Limit or before; false when none is.
bool FireNext(std::int64_t Limit) {
  State& s = S();
  auto it = std::min_element(s.Entries.begin(), s.Entries.end(), [](const auto& a, const auto& b) {
    return a.second.Due < b.second.Due;
  });
  if (it == s.Entries.end() || it->second.Due > Limit) return false;
  if (s.Manual) s.ManualNow = std::max(s.ManualNow, it->second.Due);
  std::function<void()> fn = it->second.Fn;
  if (it->second.Repeat)
    it->second.Due += std::max(1, it->second.Interval);
  else
    s.Entries.erase(it);
  // A tick's error is reported like any handler's and the clock goes on; let out, it would
  // leave through the toolkit's timer and end the program.
  SafeCall(fn);
  return true;
}

void Rearm() {
  State& s = S();
  if (s.Manual) return;
  if (!s.Driver) {
    s.Driver = Toolkit().MakeTimer(true, [] {
      const std::int64_t now = Now();
      // Bounded so that a handler slower than its interval cannot starve the event loop.
      for (int fired = 0; fired < 64 && FireNext(now); ++fired) {
      }
      Rearm();
    });
  }
  if (s.Entries.empty()) {
    s.Driver->Stop();
    return;
  }
  std::int64_t due = s.Entries.begin()->second.Due;
  for (const auto& entry : s.Entries) due = std::min(due, entry.second.Due);
  s.Driver->Start(static_cast<int>(std::clamp<std::int64_t>(due - Now(), 0, 1 << 30)));
}

}  // namespace

std::int64_t Now() {
  State& s = S();
  return s.Manual ? s.ManualNow : RealNow();
}

int Schedule(int IntervalMs, bool Repeat, std::function<void()> Fn) {
  State& s = S();
  const int id = s.NextId++;
  s.Entries[id] = Entry{Now() + std::max(0, IntervalMs), IntervalMs, Repeat, std::move(Fn)};
  Rearm();
  return id;
}

void Cancel(int Id) {
  S().Entries.erase(Id);
  Rearm();
}

void SetManual(bool Manual) {
  State& s = S();
  if (Manual == s.Manual) return;
  const std::int64_t now = Now();
  s.Manual = Manual;
  s.ManualNow = now;
  if (s.Driver) s.Driver->Stop();
  Rearm();
}

void ToolkitChanged() {
  S().Driver.reset();
  Rearm();
}

bool Manual() {
  return S().Manual;
}

void Advance(int Ms) {
  State& s = S();
  if (!s.Manual) return;
  const std::int64_t target = s.ManualNow + std::max(0, Ms);
  while (FireNext(target)) {
  }
  s.ManualNow = target;
}

}  // namespace vclclock
