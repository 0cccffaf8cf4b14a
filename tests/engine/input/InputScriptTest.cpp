#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/input/InputScript.h"
#include "tests/support/TempDir.h"

using namespace engine;
using ::testing::HasSubstr;
using Kind = InputEvent::Kind;

// The frame 3 line stands after the frame 10 lines to show that Parse reorders. Load is stricter
// and refuses a file that is out of order.
TEST(InputScriptTest, ReadsPointerKeyAndTextLines) {
    InputScript s = InputScript::Parse(
        "# a tap and a drag\n"
        "\n"
        "   10 down 270 480\n"
        "10 up 270.5 480   # same frame\n"
        "3 move 1e2 -4\n"
        "20 key Return\n"
        "21 keydown a\n"
        "22 keyup A\n"
        "23 text Captain Ahab # not a comment in text\n"
        "24 text \"tab\\there \\u00e9\"  # a JSON string\r\n",
        "demo.txt");
    const auto& e = s.entries();
    // Eight event lines give nine entries because `key` counts twice.
    ASSERT_EQ(e.size(), 9u);
    EXPECT_EQ(e[0].frame, 3) << "sorted by frame";
    EXPECT_EQ(e[0].event.kind, Kind::PointerMove);
    EXPECT_FLOAT_EQ(e[0].event.position.x, 100);
    EXPECT_FLOAT_EQ(e[0].event.position.y, -4);
    EXPECT_EQ(e[1].event.kind, Kind::PointerDown);
    EXPECT_EQ(e[1].line, 3);
    EXPECT_EQ(e[2].event.kind, Kind::PointerUp) << "same frame keeps the file order";
    EXPECT_FLOAT_EQ(e[2].event.position.x, 270.5f);
    EXPECT_EQ(e[3].event.kind, Kind::KeyDown) << "key: a press";
    EXPECT_EQ(e[4].event.kind, Kind::KeyUp) << "then a release";
    EXPECT_EQ(e[4].event.key, KeyCode::Return);
    EXPECT_EQ(e[5].event.key, KeyCode::A);
    EXPECT_EQ(e[6].event.kind, Kind::KeyUp);
    // Unquoted text runs to the end of the line, so '#' belongs to it. After a quoted string, as
    // in the next entry, '#' starts a comment again.
    EXPECT_EQ(e[7].event.text, "Captain Ahab # not a comment in text");
    // The JSON escape for U+00E9 becomes its two UTF-8 bytes, and the carriage return at the end
    // of that line is dropped.
    EXPECT_EQ(e[8].event.text, "tab\there \xC3\xA9");
    EXPECT_EQ(s.lastFrame(), 24);
}

TEST(InputScriptTest, AMalformedLineNamesTheFileAndLine) {
    struct Case {
        const char* line;
        const char* message;
    };
    // Numbers must be used up completely, so "2y" is not read as 2, and a negative frame is
    // refused just like a word. Missing and surplus fields get different messages.
    const Case cases[] = {
        {"5 dwn 1 2", "unknown action 'dwn'"},
        {"x down 1 2", "expected a frame number"},
        {"-1 down 1 2", "expected a frame number"},
        {"5 down 1", "expected 'FRAME down X Y'"},
        {"5 down 1 2 3", "unexpected text at the end of the line"},
        {"5 move a 2", "expected a number for X"},
        {"5 up 1 2y", "expected a number for Y"},
        {"5 key Hyper", "unknown key 'Hyper'"},
        {"5 key", "expected a key name"},
        {"5 text", "expected the text to type"},
        {"5 text \"open", "the quoted text has no closing quote"},
        {"5", "expected an action"},
    };
    for (const Case& c : cases) {
        // The bad line is the third of four. The good lines around it show that the number
        // reported is its own and not that of the first event or of the end of the text.
        std::string text = "# header\n1 down 0 0\n" + std::string(c.line) + "\n9 up 0 0\n";
        try {
            InputScript::Parse(text, "taps.txt");
            ADD_FAILURE() << "accepted " << c.line;
        } catch (const InputScriptError& e) {
            EXPECT_THAT(e.what(), HasSubstr(std::string("taps.txt:3: ") + c.message)) << c.line;
            EXPECT_THAT(e.what(), HasSubstr(c.line)) << "quotes the line";
        }
    }
}

TEST(InputScriptTest, AMissingFileIsAnError) {
    try {
        InputScript::Load("/nonexistent/dir/taps.txt");
        ADD_FAILURE();
    } catch (const InputScriptError& e) {
        // No line was read, so the message has the path but no line number.
        EXPECT_THAT(e.what(), HasSubstr("/nonexistent/dir/taps.txt: cannot open"));
    }
}

TEST(KeyCodeTest, NamesRoundTripIgnoringCase) {
    // Starts at 1, leaving value 0 out of the round trip; the name "None" gives no key, as checked
    // below. A digit alone is accepted as a short form of its Alpha name.
    for (int k = 1; k < kKeyCodeCount; ++k)
        EXPECT_EQ(KeyCodeFromName(KeyCodeName(KeyCode(k))), KeyCode(k));
    EXPECT_EQ(KeyCodeFromName("backspace"), KeyCode::Backspace);
    EXPECT_EQ(KeyCodeFromName("7"), KeyCode::Alpha7);
    EXPECT_EQ(KeyCodeFromName("None"), std::nullopt);
    EXPECT_EQ(KeyCodeFromName(""), std::nullopt);
}

// Long enough to cross the reader's buffer many times, with a last line that has no newline.
TEST(InputScriptTest, LoadStreamsAFileLineByLineAsParseReadsIt) {
    TempDir dir;
    std::string text = "# a long session\n";
    for (int i = 0; i < 20000; ++i)
        text += std::to_string(i) + (i % 2 ? " up 10 20\n" : " down 10 20   # press\n");
    text += "20000 text \"done\"";
    std::string path = (dir / "long.txt").string();
    std::ofstream(path, std::ios::binary) << text;

    InputScript loaded = InputScript::Load(path);
    InputScript parsed = InputScript::Parse(text, path);
    ASSERT_EQ(loaded.entries().size(), 20001u);
    ASSERT_EQ(loaded.entries().size(), parsed.entries().size());
    for (size_t i = 0; i < parsed.entries().size(); ++i) {
        EXPECT_EQ(loaded.entries()[i].frame, parsed.entries()[i].frame);
        EXPECT_EQ(loaded.entries()[i].line, parsed.entries()[i].line);
        EXPECT_EQ(loaded.entries()[i].event.kind, parsed.entries()[i].event.kind);
    }
    EXPECT_EQ(loaded.entries().back().event.text, "done");
}

// Each source fails with one short message naming it: never a crash, a hang or the whole line.
TEST(InputScriptTest, HostileSourcesFailCleanlyWithAShortMessage) {
    TempDir dir;
    std::string huge = (dir / "huge.txt").string();
    std::ofstream(huge, std::ios::binary)
        << "1 down 0 0\n5 down " << std::string(10'000'000, '7') << " 1\n";
    std::string wide = (dir / "wide.txt").string();
    std::ofstream(wide, std::ios::binary) << "1 wave " << std::string(1000, 'x') << "\n";
    struct Case {
        std::string path;
        const char* says;
    };
    const Case cases[] = {
        {dir.path().string(), "is a folder"},
        {"/dev/zero", ":1: the line is longer than 4096 characters"},
        {huge, ":2: the line is longer than 4096 characters: '5 down 7777"},
        {wide, ":1: unknown action 'wave"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        try {
            InputScript::Load(c.path);
            ADD_FAILURE() << "accepted";
        } catch (const InputScriptError& e) {
            std::string what = e.what();
            EXPECT_THAT(what, HasSubstr(c.path));
            EXPECT_THAT(what, HasSubstr(c.says));
            EXPECT_LT(what.size(), c.path.size() + 250)
                << "at most 80 characters of the line are shown";
        }
    }
}

TEST(InputScriptTest, ABadLineIsQuotedByItsFirst80Characters) {
    std::string line = "5 down 1 2 " + std::string(200, 'z');
    try {
        InputScript::Parse(line, "taps.txt");
        ADD_FAILURE();
    } catch (const InputScriptError& e) {
        // "5 down 1 2 " is 11 characters, so the quote holds 69 of the 200 z's and then the dots.
        EXPECT_THAT(e.what(), HasSubstr("'" + line.substr(0, 80) + "...'"));
    }
}
