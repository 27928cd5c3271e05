// The headless runner: the same seed and script give the same timeline, and bad input is refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/runner/HeadlessRunner.h"
#include "game/runner/RunnerScript.h"
#include "host/Json.h"

namespace fs = std::filesystem;

namespace {

// An existing file of that name is overwritten. The temporary stream closes at the end of its
// statement, so the text is on disk before the path is handed out. Scripts in use together need
// different names.
std::string WriteScript(const std::string& name, const std::string& text) {
    const fs::path p = fs::temp_directory_path() / name;
    std::ofstream(p) << text;
    return p.string();
}

// The timeline is returned and the exit code goes into code; the error stream's text is dropped.
std::string RunToText(const std::vector<std::string>& args, int& code) {
    std::ostringstream out, err;
    code = HeadlessRunner::Main(args, out, err);
    return out.str();
}

}  // namespace

TEST(HeadlessRunnerTest, TheSameSeedAndScriptGiveTheSameTimeline) {
    const std::string script = WriteScript("gk_runner_play.txt",
                                           "# start, swipe about, lose, go on\n"
                                           "at 0.5 button play\n"
                                           "at 3 press-world 15 0\n"
                                           "at 3.2 move-world 12 2\n"
                                           "at 3.4 release\n"
                                           "at 4 drag 600 300 700 400 0.5\n"
                                           "at 5 tap 640 360\n"
                                           "at 40 button next\n");
    // The script's last action is at 40 s, so 45 s leaves about 300 frames of 0.016667 s for what
    // the press of next brings.
    const std::vector<std::string> args{"--headless", "--seconds", "45", "--seed", "5", "--dt", "0.016667",
                                        "--screen", "1280x720", "--script", script, "--events", "-"};
    int code1 = -1, code2 = -1;
    const std::string a = RunToText(args, code1);
    const std::string b = RunToText(args, code2);
    EXPECT_EQ(code1, 0);
    EXPECT_EQ(code2, 0);
    // The whole text is compared, so order, values and number formatting must agree. Both runs
    // share one process, so state left behind by the first could also show up here.
    EXPECT_EQ(a, b);

    // Every line is a JSON object with its time and its name, and the wave was played to its end.
    std::istringstream lines(a);
    std::vector<std::string> names;
    for (std::string line; std::getline(lines, line);) {
        auto j = host::Json::Parse(line);
        ASSERT_TRUE(j && j->is_object()) << line;
        ASSERT_TRUE((*j)["t"].is_number()) << line;
        names.push_back((*j)["event"].get<std::string>());
    }
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front(), "wave_prepared");
    for (const char* n : {"play_started", "row_released", "gate_hit", "wave_lost", "end_screen"})
        EXPECT_NE(std::find(names.begin(), names.end(), n), names.end()) << n;
    EXPECT_EQ(std::count(names.begin(), names.end(), "wave_prepared"), 2) << "next prepared the second wave";
}

TEST(HeadlessRunnerTest, LevelAndWaveCountFromOne) {
    int code = -1;
    // A tenth of a second is enough, since preparing the wave is the first event. No --events is
    // passed, and the timeline is still expected on the output stream.
    const std::string out = RunToText({"--headless", "--seconds", "0.1", "--level", "2", "--wave", "3"}, code);
    EXPECT_EQ(code, 0);
    auto j = host::Json::Parse(out.substr(0, out.find('\n')));
    ASSERT_TRUE(j);
    EXPECT_EQ((*j)["event"], "wave_prepared");
    EXPECT_EQ((*j)["level"], 2);
    EXPECT_EQ((*j)["wave"], 3);
}

TEST(HeadlessRunnerTest, BadOptionsAndScriptLinesAreNamed) {
    // The expected exit code is 2 where the command line itself is refused, and 1 where the script
    // it names cannot be read, parsed or held. The text in says need only be part of the error.
    struct Case {
        std::vector<std::string> args;
        int code;
        std::string says;
    };
    const std::string badScript = WriteScript("gk_runner_bad.txt", "at 1 button play\n\nat 2 jump 3 4\n");
    std::string drags;
    // A short file that expands hugely: even at a step of 1 s, the longest --dt takes, one move
    // per step for 1000 drags of 3600 s makes 3,600,000 actions.
    for (int i = 0; i < 1000; ++i) drags += "at " + std::to_string(i) + " drag 0 0 100 100 3600\n";
    const std::string longDrags = WriteScript("gk_runner_drags.txt", drags);
    // The values --dt 0.0001 and --seconds 100000 are each within range, but together they ask for
    // 1,000,000,000 frames, so the limit has to be checked on the pair.
    const std::vector<Case> cases = {
        {{"--seconds", "0"}, 2, "--seconds"},
        {{"--seconds", "-5"}, 2, "--seconds needs a time above 0, got '-5'"},
        {{"--seconds", "inf"}, 2, "--seconds needs a time above 0, got 'inf'"},
        {{"--seconds", "ten"}, 2, "--seconds needs a time above 0, got 'ten'"},
        {{"--level", "2", "--seconds"}, 2, "option --seconds needs a value"},
        {{"--script", ""}, 2, "option --script needs a value"},
        {{"--dt", "0"}, 2, "--dt needs a frame step"},
        {{"--seed", "-1"}, 2, "--seed needs a whole number, got '-1'"},
        {{"--frobnicate"}, 2, "unknown option '--frobnicate'"},
        {{"--screen", "1280"}, 2, "--screen"},
        {{"--screen", "100000000x2"}, 2, "--screen needs WIDTHxHEIGHT, each from 1 to 16384"},
        {{"--wave", "0"}, 2, "--wave"},
        {{"--frobnicate", "1"}, 2, "unknown option '--frobnicate'"},
        {{"--script", badScript}, 1, badScript + ":3: unknown action 'jump'"},
        {{"--script", "/nonexistent/script.txt"}, 1, "cannot read the script"},
        {{"--script", "/tmp"}, 1, "cannot read the script /tmp: is a folder, not a file"},
        {{"--script", "/dev/zero"}, 1, "/dev/zero: is a character device, not a regular file"},
        {{"--script", longDrags}, 1, "more than the 200000 a script may hold"},
        // Bounds of a run: each of these would run for days or never end.
        {{"--seconds", "1e300"}, 2, "--seconds needs a time above 0, got '1e300' (at most 1000000)"},
        {{"--dt", "1e-30"}, 2, "--dt needs a frame step from 0.0001 to 1 seconds"},
        {{"--dt", "0.0001", "--seconds", "100000"}, 2, "would take more than 100000000 frames"},
        {{"--waves", "1000000000"}, 2, "--waves needs a number from 1 to 100000"},
    };
    for (const auto& c : cases) {
        std::ostringstream out, err;
        EXPECT_EQ(HeadlessRunner::Main(c.args, out, err), c.code) << c.says;
        EXPECT_NE(err.str().find(c.says), std::string::npos) << err.str();
        EXPECT_TRUE(out.str().empty());
    }
}

TEST(HeadlessRunnerTest, AnEventsFileThatCannotBeWrittenIsAnError) {
    std::ostringstream out, err;
    // On Linux /dev/full opens normally and fails when written to, so the run must notice a failed
    // write or flush, not just a failed open.
    EXPECT_EQ(HeadlessRunner::Main({"--seconds", "2", "--events", "/dev/full"}, out, err), 4);
    EXPECT_NE(err.str().find("the events could not be written to /dev/full"), std::string::npos) << err.str();
}

TEST(RunnerScriptTest, ActionsExpandAndSortByTime) {
    const float dt = 0.1f;
    // The tap is first in the text but last in time, and the drag and the button share time 1.
    // Actions are sorted singly, so the button lands between the drag's press and its moves.
    auto s = RunnerScript::Parse("at 2 tap 10 20\nat 1 drag 0 0 30 60 0.25\nat 1 button retry\n", "s", dt);
    ASSERT_TRUE(s.error.empty()) << s.error;
    using K = RunnerAction::Kind;
    // The drag (line 2) first; at equal times, line order.
    ASSERT_GE(s.actions.size(), 7u);
    EXPECT_EQ(s.actions[0].kind, K::Press);
    EXPECT_EQ(s.actions[0].line, 2);
    EXPECT_EQ(s.actions[1].kind, K::Button);
    EXPECT_EQ(s.actions[1].name, "retry");
    // Three moves of the drag, the last at its end point, then the release a step later.
    EXPECT_EQ(s.actions[4].kind, K::Move);
    EXPECT_FLOAT_EQ(s.actions[4].x, 30.0f);
    EXPECT_FLOAT_EQ(s.actions[4].y, 60.0f);
    EXPECT_EQ(s.actions[5].kind, K::Release);
    // At 0.1 s a step, 0.25 s rounds up to three moves; the release follows one step after the
    // drag's end: 1 + 0.25 + 0.1 = 1.35.
    EXPECT_NEAR(s.actions[5].at, 1.35, 1e-6);
    EXPECT_EQ(s.actions[6].kind, K::Press);
    EXPECT_EQ(s.actions.back().kind, K::Release);
    EXPECT_NEAR(s.actions.back().at, 2.1, 1e-6);

    // A comment line counts in the numbering, hence s:2. The value 1e39 fits a double but not a
    // float, whose largest value is about 3.4e38.
    const std::pair<const char*, const char*> bad[] = {
        {"tap 1 2", "s:1: expected 'at <seconds> <action> ...'"},
        {"at x tap 1 2", "s:1: 'x' is not a time"},
        {"at 1 tap 1", "s:1: tap takes 2 number(s), found 1"},
        {"# fine\nat 1 move-world 1 z", "s:2: 'z' is not a number"},
        {"at 1 button", "s:1: button takes one name"},
        {"at 1 drag 0 0 1 1 -1", "s:1: a drag cannot last"},
        {"at 1 drag 0 0 1 1 1e300", "s:1: a drag cannot last"},
        {"at 1 drag 1e39 0 1 1 1", "s:1: '1e39' is out of range for a coordinate"},
    };
    for (auto [text, says] : bad) {
        auto r = RunnerScript::Parse(text, "s", dt);
        // A backward search from position 0 can match only there, so the error must begin with
        // this text, script name and line number included.
        EXPECT_EQ(r.error.rfind(says, 0), 0u) << text << " -> " << r.error;
        EXPECT_TRUE(r.actions.empty());
    }
}
