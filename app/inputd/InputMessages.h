#pragma once

// The messages between the program and the input service, one per SOCK_SEQPACKET datagram.
//
// Every message starts with a 4-byte header: type, a zero byte, and a 16-bit sequence number
// (least significant byte first, like every number here). The program numbers its requests;
// the service answers each with a Reply carrying the same number, and sends events (Watched,
// Recorded, Rearm) with number 0 whenever they happen.
//
//   Hello    u16 protocol version
//   Arm      u16 count, then count entries of: u16 key code, u8 kind byte, u8 action kind,
//            u16 action value (at most 256 entries)
//   Disarm   -
//   Report   u8 action kind (Key, Consumer, Mouse, System), u16 value, u8 pressed
//   Release  - (releases everything the program pressed)
//   Record   u8 on
//   Reply    u8 request type, u8 status
//   Watched  u16 key code, u8 kind byte, u8 pressed
//   Recorded u32 usage, u8 pressed, u64 time in microseconds of the monotonic clock
//   Rearm    -

#include "device/IKeySource.h"
#include "inputd/KeyAction.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace clavora::inputd {

inline constexpr std::uint16_t kProtocolVersion = 1;
inline constexpr std::size_t kHeaderSize = 4;
inline constexpr std::size_t kMaxArmEntries = 256;
inline constexpr std::size_t kArmEntrySize = 6;
// No valid message is longer; anything longer is refused unread.
inline constexpr std::size_t kMaxMessageSize = kHeaderSize + 2 + kMaxArmEntries * kArmEntrySize;

enum class MessageType : std::uint8_t {
    Hello = 1,
    Arm = 2,
    Disarm = 3,
    Report = 4,
    Release = 5,
    Record = 6,
    Reply = 0x80,
    Watched = 0x81,
    Recorded = 0x82,
    Rearm = 0x83,
};

enum class Status : std::uint8_t {
    Ok = 0,
    Malformed = 1,   // the request could not be read
    NotAllowed = 2,  // the peer is not the user of the active session
    Unavailable = 3, // the virtual keyboard or the keyboards cannot be used
    Unknown = 4,     // a request type this service does not know
};

// One decoded message. Only the members of its type are meaningful.
struct Message {
    MessageType type = MessageType::Hello;
    std::uint16_t sequence = 0;
    std::uint16_t version = 0;
    std::vector<WatchedKeyAction> table;   // Arm
    KeyAction report;                      // Report
    bool pressed = false;                  // Report, Watched, Recorded
    bool on = false;                       // Record
    MessageType request = MessageType::Hello; // Reply
    Status status = Status::Ok;            // Reply
    FilterKeyEvent watched;                // Watched
    PhysicalKeyEvent recorded;             // Recorded (usage, pressed, timeUs)
};

std::vector<std::uint8_t> Encode(const Message& message);
// Nothing when the bytes are not exactly one well-formed message.
std::optional<Message> Decode(std::span<const std::uint8_t> bytes);

bool IsKnownType(std::uint8_t type);

// The sequence number and type of a message too damaged to decode, so the answer can name it.
std::uint16_t SequenceOf(std::span<const std::uint8_t> bytes);

} // namespace clavora::inputd
