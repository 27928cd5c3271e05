#pragma once
// The gatekeeper binary's exit codes, the window's and the headless runner's alike, so a script
// can tell a bad command line from bad data, a failed write or a fault caught in play.
namespace exit_code {

constexpr int kDone = 0;
constexpr int kBadInput = 1;     // the data, the script or a file to read is wrong; the run did not start
constexpr int kBadOptions = 2;   // the command line is wrong
constexpr int kSoakGrew = 3;     // a soak saw live objects or pools grow, or its waves did not end
constexpr int kWriteFailed = 4;  // an output (events, screenshot) could not be written in full
constexpr int kFault = 5;        // a fault (an exception) was caught and logged; the game went on or stopped cleanly

}  // namespace exit_code
