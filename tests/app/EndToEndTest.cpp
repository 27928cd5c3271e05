// Launches the real binary through SDL's offscreen video driver and looks at what it drew.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>

#include "app/Png.h"
#include "host/Json.h"

namespace {

struct Rgb {
    int r, g, b;
};

struct EndToEndTest : ::testing::Test {
    std::string dir;
    void SetUp() override {
        // Other checkouts on this machine run these tests too: the process id keeps their folders apart.
        // A parameterised test's name holds a '/': one folder each, not one inside another.
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '_');
        dir = ::testing::TempDir() + "gk_e2e_" + std::to_string(getpid()) + "_" + name;
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    // A passing test leaves nothing behind; a failing one keeps its pictures and output to look at.
    void TearDown() override {
        std::error_code ignored;
        if (!HasFailure()) std::filesystem::remove_all(dir, ignored);
    }
    // Runs gatekeeper with the given arguments; the exit code.
    int Run(const std::string& args, const std::string& script = {}) {
        return RunIn("SDL_VIDEODRIVER=offscreen", args, script);
    }
    // The same with the video environment given (env's own syntax: "-u DISPLAY", "DISPLAY=:99"...).
    int RunIn(const std::string& video, const std::string& args, const std::string& script = {}) {
        // Under the sanitizers the child's leak check runs too: the front-end keeps the GL driver
        // loaded until exit so the driver's own allocations stay visible (see LeakCheckSupport).
        std::string cmd = "env " + video + " SDL_AUDIODRIVER=dummy " + std::string(GK_GATEKEEPER_BIN) +
                          " --no-save " + args;
        if (!script.empty()) {
            std::ofstream(dir + "/script.txt") << script;
            cmd += " --script " + dir + "/script.txt";
        }
        cmd += " >" + dir + "/out.txt 2>&1";
        const int status = std::system(cmd.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Out() const { return Text(dir + "/out.txt"); }
    static std::string Text(const std::string& path) {
        std::ifstream in(path);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    }
    RgbaImage Load(const std::string& name) {
        RgbaImage img;
        std::string error;
        EXPECT_TRUE(LoadPng(dir + "/" + name, img, &error)) << error;
        return img;
    }
    // Mean colour of a box given in fractions of the picture (y from the top).
    static Rgb Mean(const RgbaImage& img, float x0, float y0, float x1, float y1) {
        long sum[3] = {0, 0, 0}, n = 0;
        for (int y = static_cast<int>(y0 * img.height); y < static_cast<int>(y1 * img.height); ++y)
            for (int x = static_cast<int>(x0 * img.width); x < static_cast<int>(x1 * img.width); ++x, ++n)
                for (int c = 0; c < 3; ++c) sum[c] += img.At(x, y)[c];
        if (!n) return {0, 0, 0};
        return {static_cast<int>(sum[0] / n), static_cast<int>(sum[1] / n), static_cast<int>(sum[2] / n)};
    }
    // The share of a box's pixels (fractions of the picture, y from the top) that pass a test.
    template <class Test>
    static float Share(const RgbaImage& img, float x0, float y0, float x1, float y1, Test test) {
        long hits = 0, n = 0;
        for (int y = static_cast<int>(y0 * img.height); y < static_cast<int>(y1 * img.height); ++y)
            for (int x = static_cast<int>(x0 * img.width); x < static_cast<int>(x1 * img.width); ++x, ++n) {
                const uint8_t* p = img.At(x, y);
                hits += test(Rgb{p[0], p[1], p[2]});
            }
        return n ? static_cast<float>(hits) / static_cast<float>(n) : 0.0f;
    }
};

}  // namespace

TEST_F(EndToEndTest, ScreenshotsComeOutAtTheWindowSizeInBothOrientations) {
    ASSERT_EQ(Run("--frames 5 --screenshot " + dir + "/land.png --size 640x360"), 0);
    ASSERT_EQ(Run("--frames 5 --screenshot " + dir + "/port.png --size 360x640"), 0);
    const RgbaImage land = Load("land.png"), port = Load("port.png");
    EXPECT_EQ(land.width, 640);
    EXPECT_EQ(land.height, 360);
    EXPECT_EQ(port.width, 360);
    EXPECT_EQ(port.height, 640);
    for (const RgbaImage* img : {&land, &port}) {
        // Sky above, something other than sky below: the scene was drawn, not just cleared.
        const Rgb sky = Mean(*img, 0.3f, 0.02f, 0.7f, 0.08f);
        const Rgb low = Mean(*img, 0.3f, 0.85f, 0.7f, 0.98f);
        EXPECT_GT(sky.b, sky.g);
        EXPECT_GT(std::abs(low.r - sky.r) + std::abs(low.g - sky.g) + std::abs(low.b - sky.b), 60);
    }
}

TEST_F(EndToEndTest, PausingDimsTheScreenAndATapResumes) {
    // Escape pauses; while paused, a tap anywhere on the screen resumes.
    const std::string script =
        "at 0.10 screenshot " + dir + "/running.png\n"
        "at 0.20 key escape\n"
        "at 0.30 screenshot " + dir + "/paused.png\n"
        "at 0.40 tap 320 180\n"
        "at 0.50 screenshot " + dir + "/resumed.png\n";
    ASSERT_EQ(Run("--frames 40 --size 640x360", script), 0);
    const Rgb running = Mean(Load("running.png"), 0.0f, 0.3f, 1.0f, 0.7f);
    const Rgb paused = Mean(Load("paused.png"), 0.0f, 0.3f, 1.0f, 0.7f);
    const Rgb resumed = Mean(Load("resumed.png"), 0.0f, 0.3f, 1.0f, 0.7f);
    EXPECT_LT(paused.r + paused.g + paused.b, (running.r + running.g + running.b) * 2 / 3);
    EXPECT_NEAR(resumed.g, running.g, 12);
}

TEST_F(EndToEndTest, AFixedStepRunsTheGameClockByFramesNotByTheWall) {
    // 20 frames of 0.05 s reach the script's tap at 0.6 s (at 1/60 s a frame they would end at 0.33 s);
    // the game's clock, which stamps the events, has run the same steps.
    ASSERT_EQ(Run("--seed 3 --frames 20 --fixed-step 0.05 --size 1280x720 --events " + dir + "/events.txt",
                  "at 0.6 tap 640 259\n"),
              0)
        << Out();
    std::istringstream lines(Text(dir + "/events.txt"));
    double playedAt = -1;
    for (std::string line; std::getline(lines, line);)
        if (line.find(" play_started ") != std::string::npos) playedAt = std::stod(line);
    EXPECT_GE(playedAt, 0.55) << Text(dir + "/events.txt");
    EXPECT_LE(playedAt, 0.7) << Text(dir + "/events.txt");
}

TEST_F(EndToEndTest, ABadCommandLineOrScriptIsRefusedWithAMessage) {
    EXPECT_NE(Run("--level zero"), 0);
    EXPECT_NE(Run("--frames 2", "at 1 jump\n"), 0);
    std::ifstream out(dir + "/out.txt");
    std::string text((std::istreambuf_iterator<char>(out)), {});
    EXPECT_NE(text.find("script.txt:1: unknown action 'jump'"), std::string::npos) << text;
}

TEST_F(EndToEndTest, ATapOnACanvasButtonReachesItAndATapBesideItDoesNot) {
    // The preview scene's button sits at the bottom centre (canvas scaled to the 720-pixel short side).
    ASSERT_EQ(Run("--preview --frames 30 --size 1280x720", "at 0.1 tap 100 400\nat 0.3 tap 640 110\n"), 0);
    std::ifstream out(dir + "/out.txt");
    std::string text((std::istreambuf_iterator<char>(out)), {});
    const auto first = text.find("preview: button tapped");
    EXPECT_NE(first, std::string::npos) << text;
    EXPECT_EQ(text.find("preview: button tapped", first + 1), std::string::npos) << text;
}

TEST_F(EndToEndTest, AWaveFromTheHomeScreenToTheEndShowsEachShot) {
    // Pixels are y up here. A tap on "Tap to play", three knife strokes across the first row as it
    // walks in (its zombies fall on the third), a tap on the pistol's button in the weapon bar, then
    // nothing: the second row's two zombies bring the gate down at about 49 s and the lose panel comes.
    const std::string script =
        "at 0.5 screenshot " + dir + "/home.png\n"
        "at 1.0 tap 640 259\n"
        "at 12.0 drag 480 430 1040 430 0.5\n"
        "at 12.8 drag 1040 430 480 430 0.5\n"
        "at 13.6 drag 480 420 1040 420 0.5\n"
        "at 14.0 screenshot " + dir + "/midwave.png\n"
        "at 14.5 tap 545 100\n"
        "at 54 screenshot " + dir + "/end.png\n";
    ASSERT_EQ(Run("--seed 3 --frames 3260 --size 1280x720 --events " + dir + "/events.txt", script), 0);
    std::ifstream out(dir + "/out.txt");
    std::string log((std::istreambuf_iterator<char>(out)), {});
    EXPECT_EQ(log.find("[error]"), std::string::npos) << log;

    // The game's own account: the tap played, the knife struck and killed, the bar's tap equipped the
    // pistol and never fired it, the wave was lost.
    std::ifstream in(dir + "/events.txt");
    std::string events((std::istreambuf_iterator<char>(in)), {});
    auto has = [&](const std::string& text) { return events.find(text) != std::string::npos; };
    EXPECT_TRUE(has(" play_started ")) << events;
    EXPECT_TRUE(has(" monster_killed {\"type\":\"Zombie\"}")) << events;
    EXPECT_TRUE(has(" weapon_equipped {\"weapon\":\"Colt\"}")) << events;
    EXPECT_TRUE(has(" shot {\"weapon\":\"Army_Knife\",\"hit\":true}")) << "each knife strike is a shot: " << events;
    EXPECT_FALSE(has(" shot {\"weapon\":\"Colt\"")) << events;
    EXPECT_TRUE(has(" end_screen {\"win\":false}")) << events;

    const RgbaImage home = Load("home.png"), mid = Load("midwave.png"), end = Load("end.png");
    // Home: the title's gold over the upper middle, sky above the field.
    EXPECT_GT(Share(home, 0.2f, 0.1f, 0.8f, 0.3f, [](Rgb c) { return c.r > 220 && c.g > 170 && c.g < 235 && c.b < 130; }),
              0.08f);
    const Rgb homeTop = Mean(home, 0.3f, 0.0f, 0.7f, 0.06f);
    EXPECT_GT(homeTop.b, homeTop.g + 20);
    // Mid-wave: the camera looks down the lanes (field at the top), the weapon bar's dark buttons
    // along the bottom with the knife's gold highlight on the first of them.
    const Rgb midTop = Mean(mid, 0.35f, 0.0f, 0.65f, 0.06f);
    EXPECT_GT(midTop.r + midTop.g, 2 * midTop.b + 60);
    EXPECT_GT(Share(mid, 0.36f, 0.76f, 0.79f, 0.97f, [](Rgb c) { return c.r < 60 && c.g < 60 && c.b < 70; }), 0.3f);
    EXPECT_GT(Share(mid, 0.22f, 0.76f, 0.33f, 0.97f, [](Rgb c) { return c.r > 130 && c.r > c.b + 60; }), 0.3f);
    // End: the lose panel's dark red fills the middle, the retry button's brick red beside it.
    EXPECT_GT(Share(end, 0.3f, 0.3f, 0.7f, 0.5f, [](Rgb c) { return c.r > 40 && c.r < 130 && c.g < 45 && c.b < 45; }),
              0.5f);
    EXPECT_GT(Share(end, 0.28f, 0.6f, 0.45f, 0.72f, [](Rgb c) { return c.r > 150 && c.g < 110 && c.b < 80; }), 0.3f);
}

TEST_F(EndToEndTest, FrameStatsGiveOneLineWithEveryFrameCounted) {
    // The web bench reads this line from both builds to compare them; its shape is the contract.
    ASSERT_EQ(Run("--frames 12 --frame-stats --size 480x360"), 0);
    std::ifstream out(dir + "/out.txt");
    std::string log((std::istreambuf_iterator<char>(out)), {});
    const auto at = log.find("frame-stats: 12 frames at 480x360, median ");
    ASSERT_NE(at, std::string::npos) << log;
    EXPECT_NE(log.find(" ms, p95 ", at), std::string::npos) << log;
    EXPECT_EQ(log.find("frame-stats:", at + 1), std::string::npos) << log;
}

namespace {

struct Box {
    float x0, y0, x1, y1;
    bool Inside(const Box& o, float e = 0.5f) const {
        return x0 >= o.x0 - e && y0 >= o.y0 - e && x1 <= o.x1 + e && y1 <= o.y1 + e;
    }
    bool Overlaps(const Box& o, float e = 0.5f) const {
        return x0 < o.x1 - e && o.x0 < x1 - e && y0 < o.y1 - e && o.y0 < y1 - e;
    }
    void Add(const Box& o) { *this = {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)}; }
    static Box Of(const host::JsonValue& r) {
        const float x = r[0].get<float>(), y = r[1].get<float>();
        return {x, y, x + r[2].get<float>(), y + r[3].get<float>()};
    }
};

std::ostream& operator<<(std::ostream& out, const Box& b) {
    return out << "(" << b.x0 << ", " << b.y0 << ") to (" << b.x1 << ", " << b.y1 << ")";
}

// Glyphs are drawn from the atlas as white with their coverage as alpha, tinted: the title's box
// holds its colour in the letters and the scene between them, and nothing of it spills above.
TEST_F(EndToEndTest, TheTitleIsDrawnAsLettersInsideItsInkBox) {
    ASSERT_EQ(Run("--frames 40 --size 720x1280",
                  "at 0.5 layout " + dir + "/home.json\nat 0.5 screenshot " + dir + "/home.png\n"),
              0);
    std::string error;
    auto layout = host::Json::ReadFile(dir + "/home.json", &error);
    ASSERT_TRUE(layout) << error;
    std::optional<Box> ink;
    for (const auto& e : (*layout)["elements"])
        if (e.contains("text") && e["text"] == "Gatekeeper") ink = Box::Of(e["ink"]);
    ASSERT_TRUE(ink);
    const RgbaImage home = Load("home.png");
    // The layout counts y up from the bottom; the picture's rows go down from the top.
    const float w = static_cast<float>(home.width), h = static_cast<float>(home.height);
    const auto titleYellow = [](Rgb p) { return p.r > 200 && p.g > 170 && p.b < 150; };
    const float inside = Share(home, ink->x0 / w, (h - ink->y1) / h, ink->x1 / w, (h - ink->y0) / h, titleYellow);
    const float above = Share(home, ink->x0 / w, (h - ink->y1 - 12) / h, ink->x1 / w, (h - ink->y1) / h, titleYellow);
    EXPECT_GT(inside, 0.15f) << "the letters are missing";
    // About 0.28 as drawn; each glyph's cell drawn solid fills about 0.49.
    EXPECT_LT(inside, 0.4f) << "the glyphs are drawn as solid blocks";
    EXPECT_LT(above, 0.01f);
}

// One size, the insets its kind of device has, and the wave played on it.
struct ScreenCase {
    int width, height;
    const char* insets;  // as --insets takes them; a desktop window has none
};

void PrintTo(const ScreenCase& c, std::ostream* out) {
    *out << c.width << "x" << c.height << (*c.insets ? std::string(" insets ") + c.insets : std::string());
}

struct LayoutEndToEndTest : EndToEndTest, ::testing::WithParamInterface<ScreenCase> {
    // The drawn layout a script's "layout" line wrote: every element by its screen, grouped into the
    // screen's elements (a weapon button and its icon, name and count are one), each the box around
    // its graphics and its text's ink.
    struct Layout {
        Box safe{};
        std::map<std::string, Box> home, hud, end;
        std::map<std::string, Box> cards;  // the home screen's upgrade cards
    };
    Layout Read(const std::string& name) {
        Layout out;
        std::string error;
        auto j = host::Json::ReadFile(dir + "/" + name, &error);
        EXPECT_TRUE(j) << error;
        if (!j) return out;
        out.safe = Box::Of((*j)["safe"]);
        for (const auto& e : (*j)["elements"]) {
            const std::string path = e["path"].get<std::string>();
            auto group = [&](const std::string& frame, std::map<std::string, Box>& into, const char* expand) {
                const auto at = path.find(frame);
                if (at == std::string::npos) return;
                std::string rest = path.substr(at + frame.size());
                std::string key = rest.substr(0, rest.find('/'));
                if (key == expand) {
                    rest = rest.substr(key.size() + std::min(rest.size() - key.size(), size_t{1}));
                    if (rest.empty()) return;  // the bar itself draws nothing
                    key = rest.substr(0, rest.find('/'));
                }
                Box b = Box::Of(e["rect"]);
                if (e.contains("ink")) {
                    const Box ink = Box::Of(e["ink"]);
                    // A text fits its own element across; it may only stand out of it by a hair.
                    EXPECT_TRUE(ink.x0 >= b.x0 - 1 && ink.x1 <= b.x1 + 1) << path << " " << ink << " in " << b;
                    b.Add(ink);
                }
                auto [it, added] = into.try_emplace(key, b);
                if (!added) it->second.Add(b);
            };
            group("/HomePanel/Safe/", out.home, "");
            group("/HomePanel/Safe/Upgrades/", out.cards, "");
            group("/InGamePanel/Safe/", out.hud, "WeaponBar");
            group("/InGamePanel/SafeControls/", out.hud, "");
            group("/EndGamePanel/Safe/", out.end, "");
        }
        return out;
    }
    static void ExpectInside(const std::map<std::string, Box>& elements, const Box& safe, const std::string& where) {
        for (const auto& [name, b] : elements) EXPECT_TRUE(b.Inside(safe)) << where << ": " << name << " " << b;
    }
    static void ExpectApart(const std::map<std::string, Box>& elements, const std::string& where,
                            std::string_view except = {}) {
        for (auto a = elements.begin(); a != elements.end(); ++a)
            for (auto b = std::next(a); b != elements.end(); ++b)
                if (a->first != except && b->first != except)
                    EXPECT_FALSE(a->second.Overlaps(b->second)) << where << ": " << a->first << " overlaps " << b->first;
    }
};

}  // namespace

TEST_P(LayoutEndToEndTest, AWaveOnThisScreenKeepsEveryElementInsideTheSafeAreaAndApart) {
    const ScreenCase c = GetParam();
    const std::string size = std::to_string(c.width) + "x" + std::to_string(c.height);
    // Home, then play; a tap on the field skips the guide; 2x speed from then on. The gate is first
    // struck about 18 s into the game's time (10 s of the script's), falls at 30 s, and the lose panel
    // is up from 33 s.
    const std::string script = "at 0.5 layout home.json\nat 0.5 screenshot home.png\nat 1.0 button play\n"
                               "at 2.0 tap " + std::to_string(c.width / 2) + " " + std::to_string(c.height / 2) + "\n"
                               "at 2.5 key f\n"
                               "at 13.5 layout hud.json\nat 13.5 screenshot hud.png\n"
                               "at 19.0 layout end.json\nat 19.0 screenshot end.png\n";
    std::string withDir;
    for (size_t at = 0, next; at < script.size(); at = next + 1) {
        next = script.find('\n', at);
        std::string line = script.substr(at, next - at);
        for (const char* ext : {".json", ".png"})
            if (const auto e = line.rfind(ext); e != std::string::npos && e + std::strlen(ext) == line.size())
                line.insert(line.rfind(' ') + 1, dir + "/");
        withDir += line + "\n";
    }
    ASSERT_EQ(Run("--seed 3 --frames 1170 --size " + size + (*c.insets ? std::string(" --insets ") + c.insets : "") +
                      " --events " + dir + "/events.txt",
                  withDir),
              0);
    std::ifstream in(dir + "/events.txt");
    std::string events((std::istreambuf_iterator<char>(in)), {});
    for (const char* e : {" play_started ", " guide_done {\"skipped\":true}", " gate_hit ", " end_screen "})
        EXPECT_NE(events.find(e), std::string::npos) << e << " in\n" << events;

    const Layout home = Read("home.json"), hud = Read("hud.json"), end = Read("end.json");
    // The safe area is the screen less the insets.
    float in4[4] = {0, 0, 0, 0};
    if (*c.insets) std::sscanf(c.insets, "%f,%f,%f,%f", &in4[0], &in4[1], &in4[2], &in4[3]);
    const Box safe{in4[0], in4[3], c.width - in4[2], c.height - in4[1]};
    EXPECT_TRUE(hud.safe.Inside(safe, 0.01f) && safe.Inside(hud.safe, 0.01f)) << hud.safe;

    // Title, level and wave, prompt, purse and the upgrade panel with a card per weapon.
    EXPECT_EQ(home.home.size(), 5u) << size;
    ExpectInside(home.home, safe, size + " home");
    ExpectApart(home.home, size + " home");
    ASSERT_TRUE(home.home.contains("Upgrades"));
    EXPECT_EQ(home.cards.size(), 4u) << size;
    ExpectInside(home.cards, home.home.at("Upgrades"), size + " upgrades");
    ExpectApart(home.cards, size + " upgrades");
    // The gate's bar, the wave and monsters lines, four weapons and three buttons.
    EXPECT_EQ(hud.hud.size(), 10u) << size;
    ExpectInside(hud.hud, safe, size + " in-game");
    ExpectApart(hud.hud, size + " in-game");
    // The lose panel with its title, and the two buttons over it, apart from each other.
    ASSERT_TRUE(end.end.contains("LosePanel") && end.end.contains("RetryButton") && end.end.contains("NextButton"));
    ExpectInside(end.end, safe, size + " end");
    EXPECT_FALSE(end.end.at("RetryButton").Overlaps(end.end.at("NextButton")));
    EXPECT_TRUE(end.end.at("RetryButton").Inside(end.end.at("LosePanel")));
}

// A player with coins upgrades two weapons from the home screen, one card touched with a finger and
// one clicked with the mouse, on a phone held upright and on a desktop window.
TEST_P(LayoutEndToEndTest, TheUpgradeCardsTakeATouchAndAClick) {
    const ScreenCase c = GetParam();
    const std::string size = std::to_string(c.width) + "x" + std::to_string(c.height);
    const std::string data = dir + "/data";
    std::filesystem::copy(GK_DATA_DIR, data, std::filesystem::copy_options::recursive);
    auto player = host::Json::ReadFile(data + "/player.json");
    ASSERT_TRUE(player);
    (*player)["Coins"] = 400;
    std::ofstream(data + "/player.json") << player->dump(2);
    const std::string insets = *c.insets ? std::string(" --insets ") + c.insets : "";
    const std::string args = "--seed 3 --frames 60 --size " + size + insets + " --data " + data;
    ASSERT_EQ(Run(args, "at 0.3 layout " + dir + "/before.json\n"), 0) << Out();
    const Layout before = Read("before.json");
    ASSERT_TRUE(before.cards.contains("Upgrade_Pistol") && before.cards.contains("Upgrade_Minigun"));
    const auto middle = [](const Box& b) {
        return std::to_string((b.x0 + b.x1) / 2) + " " + std::to_string((b.y0 + b.y1) / 2);
    };
    const std::string script = "at 0.3 touch " + middle(before.cards.at("Upgrade_Pistol")) + "\n" +
                               "at 0.6 tap " + middle(before.cards.at("Upgrade_Minigun")) + "\n" +
                               "at 0.9 screenshot " + dir + "/home.png\n";
    ASSERT_EQ(Run(args + " --events " + dir + "/events.txt", script), 0) << Out();
    const std::string events = Text(dir + "/events.txt");
    const auto pistol = events.find(R"( upgrade_bought {"weapon":"Colt","level":2,"price":150,"coins":250})");
    const auto minigun = events.find(R"( upgrade_bought {"weapon":"M134","level":2,"price":150,"coins":100})");
    EXPECT_NE(pistol, std::string::npos) << events;
    EXPECT_NE(minigun, std::string::npos) << events;
    EXPECT_LT(pistol, minigun);
    // Neither tap fell through to play.
    EXPECT_EQ(events.find(" play_started"), std::string::npos) << events;
}

INSTANTIATE_TEST_SUITE_P(Screens, LayoutEndToEndTest,
                         ::testing::Values(ScreenCase{720, 1280, "0,60,0,40"}, ScreenCase{1080, 2400, "0,110,0,70"},
                                           ScreenCase{1280, 720, ""}, ScreenCase{2400, 1080, "110,0,110,50"}),
                         [](const ::testing::TestParamInfo<ScreenCase>& i) {
                             return std::to_string(i.param.width) + "x" + std::to_string(i.param.height);
                         });

TEST_F(EndToEndTest, WithoutADisplayEveryOptionIsKeptOrTheRunIsRefused) {
    const std::string noDisplay = "-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER";
    const std::string events = dir + "/events.txt";
    // With a frame count the same run draws offscreen, events and all.
    ASSERT_EQ(RunIn(noDisplay, "--frames 20 --size 320x240 --events " + events), 0) << Out();
    EXPECT_NE(Out().find("drawing offscreen for --frames and --events"), std::string::npos) << Out();
    EXPECT_NE(Text(events).find("wave_prepared"), std::string::npos);
    // A window SDL refuses (no X server at that display) falls back the same way.
    std::filesystem::remove(events);
    ASSERT_EQ(RunIn("-u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:97", "--frames 20 --size 320x240 --events " + events), 0)
        << Out();
    EXPECT_NE(Text(events).find("wave_prepared"), std::string::npos);
    // Without one nothing would end the run: refused, saying what to do.
    EXPECT_EQ(RunIn(noDisplay, "--events " + events), 1);
    EXPECT_NE(Out().find("--events needs a window: add --frames N to draw offscreen"), std::string::npos) << Out();
}

TEST_F(EndToEndTest, AFailedWriteIsAnError) {
    EXPECT_EQ(Run("--frames 30 --size 320x240 --events /dev/full"), 4);
    EXPECT_NE(Out().find("the events could not be written to /dev/full"), std::string::npos) << Out();
    EXPECT_EQ(Run("--frames 2 --size 320x240 --screenshot " + dir + "/no/such/folder/x.png"), 4);
}
