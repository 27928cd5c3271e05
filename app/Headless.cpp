#include "app/Headless.h"

#include <iostream>

#include "game/runner/HeadlessRunner.h"

int RunHeadless(const std::vector<std::string>& args) { return HeadlessRunner::Main(args, std::cout, std::cerr); }

int RunHeadlessAutoplay(const std::vector<std::string>& args) {
    std::vector<std::string> a{"--headless", "--autoplay"};
    a.insert(a.end(), args.begin(), args.end());
    return RunHeadless(a);
}
