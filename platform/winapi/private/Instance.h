#pragma once
// The name under which a running instance can be reached, for the tests that stand in for one.

#include <string>

// The abstract local socket name (without its leading NUL byte) of the instance that shows
// Title for this user on the display of the environment (DISPLAY, else WAYLAND_DISPLAY).
std::string RunningInstanceName(const std::string& Title);
