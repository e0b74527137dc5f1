/*
 * Tests the control protocol in the order a request uses it. ParseCommand turns command-line words
 * into a Command with a name, positional arguments and options. EncodeRequest and DecodeRequest
 * carry those words across as one line. Reply encodes and decodes the answer as tab-separated
 * records followed by a closing ok line or a refusal with its reason. Usage errors are matched on
 * a fragment of their message, and ParseNumber and ParseColour, which check option values, are
 * tested on their own.
 */
#include "ctl/ControlProtocol.h"

#include <gtest/gtest.h>

using namespace clavora::control;

namespace {

// Lets callers that only want the result leave out the message; when error is given, the message
// is copied out whether or not parsing succeeded.
std::optional<Command> Parse(std::vector<std::string> words, std::string* error = nullptr)
{
    std::string message;
    std::optional<Command> command = ParseCommand(words, message);
    if (error)
        *error = message;
    return command;
}

} // namespace

TEST(ControlProtocol, CommandsParseWithTheirArgumentsAndOptions)
{
    // Options are accepted both as "--name value" and "--name=value" and are stored without their
    // dashes. The colour keeps the mixed case it was typed in, and a quoted mode name with a space
    // stays one argument.
    const std::optional<Command> light
        = Parse({ "light", "mode", "Breathing Wave", "--brightness", "3", "--speed=2", "--colour", "ff00AA" });
    ASSERT_TRUE(light);
    // Name joins the noun and the verb with a space.
    EXPECT_EQ(light->Name(), "light mode");
    EXPECT_EQ(light->arguments, std::vector<std::string> { "Breathing Wave" });
    EXPECT_EQ(light->options, (std::map<std::string, std::string> { { "brightness", "3" }, { "speed", "2" }, { "colour", "ff00AA" } }));

    // A command with no verb and no arguments parses on its own.
    const std::optional<Command> status = Parse({ "status" });
    ASSERT_TRUE(status);
    EXPECT_EQ(status->Name(), "status");
    // After "--" a name that looks like an option is a name.
    const std::optional<Command> play = Parse({ "macro", "play", "--", "--fast" });
    ASSERT_TRUE(play);
    EXPECT_EQ(play->arguments, std::vector<std::string> { "--fast" });
}

TEST(ControlProtocol, UsageErrorsSayWhatIsWrong)
{
    // Each case pairs bad words with a fragment that must appear in the message. "-1" and "100000"
    // both fail as numbers, a colour needs exactly six hex digits with no "#", and an argument may
    // be neither empty nor hold a tab.
    const struct {
        std::vector<std::string> words;
        const char* says;
    } cases[] {
        { {}, "no command" },
        { { "profile" }, "needs a verb" },
        { { "profile", "jump" }, "unknown command" },
        { { "frobnicate" }, "unknown command" },
        { { "status", "now" }, "takes 0 arguments" },
        { { "light", "mode" }, "takes 1 argument" },
        { { "light", "mode", "x", "--bright", "3" }, "no option --bright" },
        { { "light", "mode", "x", "--brightness" }, "needs a value" },
        { { "light", "mode", "x", "--brightness", "-1" }, "a number" },
        { { "light", "mode", "x", "--speed", "100000" }, "a number" },
        { { "light", "mode", "x", "--colour", "GG0000" }, "RRGGBB" },
        { { "light", "mode", "x", "--colour", "#00FF00" }, "RRGGBB" },
        { { "profile", "switch", "a\tb" }, "control characters" },
        { { "profile", "switch", "" }, "not empty" },
    };
    // Every case must fail to parse and must also name its reason; a failing case prints its
    // words.
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(Parse(c.words, &error)) << testing::PrintToString(c.words);
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

// Each command goes through parse, encode, decode and a second parse, and name, arguments and
// options must match. This covers an argument that looks like an option after "--" and non-ASCII
// text.
TEST(ControlProtocol, RequestsTravelAsOneLineAndParseTheSameOnTheOtherSide)
{
    for (const std::vector<std::string>& words : std::vector<std::vector<std::string>> {
             { "light", "mode", "Wave", "--colour", "00ff00", "--brightness", "4" },
             { "profile", "switch", "--", "--two words--" },
             { "profile", "switch", "配置方案 2" } }) {
        const std::optional<Command> command = Parse(words);
        ASSERT_TRUE(command);
        // CommandWords turns the parsed Command back into words, so what travels is the parsed
        // form rather than the words as typed.
        const std::string line = EncodeRequest(CommandWords(*command));
        ASSERT_FALSE(line.empty());
        // The line itself is the frame of a request, so an embedded newline would split it into
        // two.
        EXPECT_EQ(line.find('\n'), std::string::npos);
        const std::optional<std::vector<std::string>> received = DecodeRequest(line);
        ASSERT_TRUE(received);
        std::string error;
        const std::optional<Command> again = ParseCommand(*received, error);
        ASSERT_TRUE(again) << error;
        EXPECT_EQ(again->Name(), command->Name());
        EXPECT_EQ(again->arguments, command->arguments);
        EXPECT_EQ(again->options, command->options);
    }
    // EncodeRequest returns an empty string to refuse. A word holding a newline is refused, and so
    // is one word of kMaxRequestLength characters.
    EXPECT_EQ(EncodeRequest(std::vector<std::string> { "profile", "switch", "a\nactivate" }), "");
    EXPECT_EQ(EncodeRequest(std::vector<std::string> { std::string(kMaxRequestLength, 'x') }), "");
    // Only a line with the "ctl" word, a tab and a command decodes. The bare prefix, the prefix
    // run into a word, a space in place of the tab, other words and the empty line are all
    // rejected.
    for (const char* line : { "ctl", "ctlstatus", "activate", "quit", "", "ctl status" })
        EXPECT_FALSE(DecodeRequest(line)) << line;
}

TEST(ControlProtocol, RepliesCarryRecordsOrTheReasonAndNothingElse)
{
    Reply reply;
    reply.ok = true;
    // The second profile field holds a tab and a newline, both of which must become spaces on
    // encoding.
    reply.records = { { "profile", { "1", "Tab\there\nnewline", "1" } }, { "macro", { "7", "M", "2" } } };
    const std::string text = reply.Encode();
    // Each record is its kind followed by its fields, joined by tabs and ended by a newline, and
    // the text ends with an "ok" line.
    EXPECT_EQ(text, "profile\t1\tTab here newline\t1\nmacro\t7\tM\t2\nok\n");
    const std::optional<Reply> back = Reply::Decode(text);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->ok);
    ASSERT_EQ(back->records.size(), 2u);
    EXPECT_EQ(back->records[0].fields[1], "Tab here newline");

    // Refused keeps its reason with the newline turned into a space, and ok arrives as false.
    const std::optional<Reply> refused = Reply::Decode(Reply::Refused("No such\nprofile").Encode());
    ASSERT_TRUE(refused);
    EXPECT_FALSE(refused->ok);
    EXPECT_EQ(refused->reason, "No such profile");

    // A newer program's extra kinds and fields are passed over; what is cut short is no reply.
    const std::optional<Reply> newer = Reply::Decode("gadget\t1\nprofile\t2\tP\t0\textra\nok\n");
    ASSERT_TRUE(newer);
    ASSERT_EQ(newer->records.size(), 1u);
    // The unknown "gadget" record is dropped, and the profile record is cut to the three fields
    // this decoder reads.
    EXPECT_EQ(newer->records[0].fields, (std::vector<std::string> { "2", "P", "0" }));
    // Each of these lacks a complete ending: nothing at all, an unknown kind only, records with no
    // ok, ok without its newline, and "refused" with no reason.
    for (const char* broken : { "", "ignored\n", "profile\t1\tP\t1\n", "ok", "profile\t1\tP\t1\nok", "refused\n" })
        EXPECT_FALSE(Reply::Decode(broken)) << broken;
}

TEST(ControlProtocol, NumbersAndColours)
{
    // ParseNumber accepts plain decimal digits from 0 to 99999. A sign, a fraction, a trailing
    // letter, a leading space or a sixth digit makes it fail.
    EXPECT_EQ(ParseNumber("0"), 0);
    EXPECT_EQ(ParseNumber("99999"), 99999);
    for (const char* bad : { "", "+1", "1a", "100000", "3.5", " 3" })
        EXPECT_FALSE(ParseNumber(bad)) << bad;
    // ParseColour takes exactly six hex digits in either case, so "00ff80" gives 0x00FF80. It
    // rejects five or seven digits, a "0x" prefix and letters past F.
    EXPECT_EQ(ParseColour("00ff80"), 0x00FF80u);
    EXPECT_EQ(ParseColour("A0B0C0"), 0xA0B0C0u);
    for (const char* bad : { "", "00ff8", "00ff800", "0xff00", "gg0000" })
        EXPECT_FALSE(ParseColour(bad)) << bad;
}
