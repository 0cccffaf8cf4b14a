#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "app/Options.h"

TEST(Options, ParsesEveryValuedOption) {
    ParseResult r = ParseOptions({"--headless", "--frames", "120", "--seed", "7", "--data-dir",
                                  "/tmp/d", "--content", "/tmp/c", "--input", "in.txt", "--window",
                                  "1280x720", "--remote-config-delay", "-1"});
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(*r.options.frames, 120);
    EXPECT_EQ(*r.options.seed, 7u);
    EXPECT_EQ(r.options.dataDir, "/tmp/d");
    EXPECT_EQ(r.options.contentDir, "/tmp/c");
    EXPECT_EQ(r.options.inputFile, "in.txt");
    EXPECT_EQ(r.options.windowWidth, 1280);
    EXPECT_EQ(r.options.windowHeight, 720);
    EXPECT_EQ(r.options.remoteConfigDelay, -1.0f);
}

TEST(Options, AutoplayTakesALevelCountAndARecordingFile) {
    ParseResult r = ParseOptions({"--autoplay", "--levels", "5", "--record", "run.txt",
                                  "--headless", "--audio-out", "/tmp/Level.WAV"});
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.options.audioOut, "/tmp/Level.WAV");
    EXPECT_TRUE(r.options.autoplay);
    EXPECT_EQ(*r.options.levels, 5);
    EXPECT_EQ(r.options.recordFile, "run.txt");
}

TEST(Options, BadInputNamesTheOption) {
    struct Case {
        std::vector<std::string> args;
        std::string mentions;
    };
    for (const Case& c : std::vector<Case>{
             {{"--frames", "abc"}, "--frames"},
             {{"--frames", "-3"}, "--frames"},
             {{"--frames", "12x"}, "--frames"},
             {{"--frames"}, "--frames"},
             {{"--seed", "-1"}, "--seed"},
             {{"--window", "100"}, "--window"},
             {{"--window", "0x10"}, "--window"},
             {{"--scene", "../etc"}, "--scene"},
             {{"--remote-config-delay", "soon"}, "--remote-config-delay"},
             {{"--fly"}, "--fly"},
             {{"--screenshot", "shot.jpg"}, "--screenshot"},
             {{"--screenshot", "shot.png", "--frames", "0"}, "--frames 0"},
             {{"--screenshot", "/no/such/folder/shot.png"}, "does not exist"},
             {{"--audio-out", "sound.mp3"}, "not a .wav"},
             {{"--audio-out", "/no/such/folder/sound.wav"}, "does not exist"},
             {{"--audio-out"}, "--audio-out"},
             {{"--content"}, "--content"},
             {{"--content", ""}, "--content"},
             {{"--record", ""}, "--record"},
             {{"--record", "run.txt", "--input", "run.txt"}, "emptied"},
             {{"--autoplay", "--levels", "0"}, "--levels"},
             {{"--levels", "2"}, "--autoplay"},
             {{"--autoplay", "--input", "in.txt"}, "--input"},
         }) {
        ParseResult r = ParseOptions(c.args);
        EXPECT_NE(r.error.find(c.mentions), std::string::npos) << c.args[0] << ": " << r.error;
    }
}

TEST(Options, AScreenshotNameIsAcceptedInAnyCaseAndFolder) {
    // Only the check of the extension ignores case; the name itself is kept as typed.
    for (std::string name : {"shot.png", "Shot.PNG", "/tmp/shot.png"}) {
        ParseResult r = ParseOptions({"--screenshot", name, "--frames", "3"});
        EXPECT_EQ(r.error, "") << name;
        EXPECT_EQ(r.options.screenshot, name);
    }
}

// The installed manual page lists every option the program's own help does.
TEST(Options, TheManualPageDescribesEveryOption) {
    std::ifstream in(ISLAND_SOURCE_DIR "/dist/island.6");
    ASSERT_TRUE(in);
    std::string page((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::istringstream usage(Usage());
    int options = 0;
    for (std::string line; std::getline(usage, line);) {
        size_t start = line.find("--");
        if (start == std::string::npos || line.find_first_not_of(' ') != start) continue;
        std::string option = line.substr(start, line.find(' ', start) - start);
        std::string escaped;  // roff writes each '-' as "\-"
        for (char c : option) escaped += c == '-' ? std::string("\\-") : std::string(1, c);
        bool listed =
            page.find(".B " + escaped + "\n") != std::string::npos ||  // a flag
            page.find(".BI " + escaped + " \"") != std::string::npos;  // an option with a value
        EXPECT_TRUE(listed) << option;
        ++options;
    }
    EXPECT_GT(options, 10) << "the help's option lines were not recognised";
}
