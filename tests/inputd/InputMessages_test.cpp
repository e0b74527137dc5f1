// The bytes between the program and the input service: every message survives the trip, and
// anything not exactly a message is refused.

#include "inputd/InputMessages.h"

#include <gtest/gtest.h>

namespace clavora::inputd {
namespace {

// Each int is cut to its low 8 bits, so byte tables can be written as plain numbers.
std::vector<std::uint8_t> Bytes(std::initializer_list<int> values)
{
    std::vector<std::uint8_t> bytes;
    for (int value : values)
        bytes.push_back(static_cast<std::uint8_t>(value));
    return bytes;
}

// Pins the exact encoding of an Arm and a Report request, the byte layout both ends of the socket
// must agree on.
TEST(InputMessages, LiteralBytesOfTheRequests)
{
    Message arm;
    arm.type = MessageType::Arm;
    arm.sequence = 0x0102;
    arm.table = {{0x04, 7, {KeyActionKind::Consumer, 0x00E9}}};
    EXPECT_EQ(Encode(arm), Bytes({0x02, 0, 0x02, 0x01, 1, 0, 0x04, 0, 7, 2, 0xE9, 0}));

    Message report;
    report.type = MessageType::Report;
    report.sequence = 9;
    report.report = {KeyActionKind::Key, 0x1A};
    report.pressed = true;
    EXPECT_EQ(Encode(report), Bytes({0x04, 0, 9, 0, 1, 0x1A, 0, 1}));
}

// One message of each type goes through Encode and Decode with sequences from 40000 upward, an Arm
// table filled to kMaxArmEntries and a timestamp whose eight bytes all differ, so a swapped byte
// order would show.
TEST(InputMessages, EveryMessageReadsBackAsWritten)
{
    // Fields a type does not use stay at their defaults, so comparing every field for every
    // message also checks that decoding sets nothing extra.
    std::vector<Message> messages(10);
    messages[0].type = MessageType::Hello;
    messages[0].version = kProtocolVersion;
    messages[1].type = MessageType::Arm;
    for (std::uint16_t code = 0; code < kMaxArmEntries; ++code)
        messages[1].table.push_back({code, 7, {KeyActionKind::Notify, static_cast<std::uint16_t>(code * 3)}});
    messages[2].type = MessageType::Disarm;
    messages[3].type = MessageType::Report;
    messages[3].report = {KeyActionKind::System, 0x82};
    messages[4].type = MessageType::Release;
    messages[5].type = MessageType::Record;
    messages[5].on = true;
    messages[6].type = MessageType::Reply;
    messages[6].request = MessageType::Arm;
    messages[6].status = Status::NotAllowed;
    messages[7].type = MessageType::Watched;
    messages[7].watched = {0x39, 7, 1};
    messages[8].type = MessageType::Recorded;
    messages[8].recorded = {MakeUsage(kKeyboardPage, 0x04), true, 0, 0x0123456789ABCDEFull};
    messages[9].type = MessageType::Rearm;
    std::uint16_t sequence = 40000;
    for (Message& message : messages) {
        message.sequence = sequence++;
        const std::optional<Message> back = Decode(Encode(message));
        ASSERT_TRUE(back) << static_cast<int>(message.type);
        EXPECT_EQ(back->type, message.type);
        EXPECT_EQ(back->sequence, message.sequence);
        EXPECT_EQ(back->version, message.version);
        EXPECT_EQ(back->table, message.table);
        EXPECT_EQ(back->report, message.report);
        EXPECT_EQ(back->pressed, message.pressed);
        EXPECT_EQ(back->on, message.on);
        EXPECT_EQ(back->request, message.request);
        EXPECT_EQ(back->status, message.status);
        EXPECT_EQ(back->watched.keyCode, message.watched.keyCode);
        EXPECT_EQ(back->watched.pressed, message.watched.pressed);
        EXPECT_EQ(back->recorded.usage, message.recorded.usage);
        EXPECT_EQ(back->recorded.pressed, message.recorded.pressed);
        EXPECT_EQ(back->recorded.timeUs, message.recorded.timeUs);
    }
}

// Decode must refuse each case outright rather than read part of it: short or trailing bytes,
// wrong counts, out-of-range enum values, a nonzero pad byte, and anything over kMaxMessageSize.
TEST(InputMessages, AnythingButExactlyOneMessageIsRefused)
{
    std::vector<std::uint8_t> tooManyEntries = Bytes({0x02, 0, 1, 0, 0x01, 0x01});
    // Appends 257 zeroed entries after the header, one more than the 256 the case name allows.
    tooManyEntries.resize(tooManyEntries.size() + 257 * kArmEntrySize);
    std::vector<std::uint8_t> oversized(kMaxMessageSize + 1, 0);
    oversized[0] = 0x03;
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"short header", Bytes({0x03, 0, 1})},
        {"unknown type", Bytes({0x07, 0, 1, 0})},
        {"pad byte set", Bytes({0x03, 1, 1, 0})},
        {"trailing byte", Bytes({0x03, 0, 1, 0, 0})},
        {"hello cut short", Bytes({0x01, 0, 1, 0, 1})},
        {"arm with fewer entries than counted", Bytes({0x02, 0, 1, 0, 2, 0, 4, 0, 7, 1, 5, 0})},
        {"arm with more than 256 entries", tooManyEntries},
        {"action kind unknown", Bytes({0x02, 0, 1, 0, 1, 0, 4, 0, 7, 9, 5, 0})},
        {"pressed is neither 0 nor 1", Bytes({0x04, 0, 1, 0, 1, 4, 0, 2})},
        {"reply naming an unknown request", Bytes({0x80, 0, 1, 0, 0x44, 0})},
        {"reply with an unknown status", Bytes({0x80, 0, 1, 0, 0x02, 9})},
        {"longer than any message", oversized},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_FALSE(Decode(test.bytes));
    }
}

} // namespace
} // namespace clavora::inputd
