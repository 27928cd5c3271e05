#pragma once
// The seam to the headless runner: the whole command line goes to it unchanged.
#include <string>
#include <vector>

int RunHeadless(const std::vector<std::string>& args);
// The headless run scripts/play falls back to when there is no display: the built-in player.
int RunHeadlessAutoplay(const std::vector<std::string>& args);
