/*
 * Encodes and decodes the service's datagrams. Encode writes the 4-byte header and the body for
 * the message type through Writer. Decode checks the header, then DecodeBody reads the body
 * through Reader, and Complete insists that every byte was used. Writer and Reader build each
 * number from bytes, least significant first, so the layout does not depend on the host's byte
 * order. Reader's failure is sticky, so a chain of reads can be checked once at the end.
 */
#include "inputd/InputMessages.h"

#include <algorithm>

namespace clavora::inputd {

namespace {

class Writer {
public:
    void U8(std::uint8_t value) { m_bytes.push_back(value); }
    // 0x1234 goes out as 34 12. U32 and U64 are each built from two halves, low half first.
    void U16(std::uint16_t value)
    {
        U8(static_cast<std::uint8_t>(value & 0xFF));
        U8(static_cast<std::uint8_t>(value >> 8));
    }
    void U32(std::uint32_t value)
    {
        U16(static_cast<std::uint16_t>(value & 0xFFFF));
        U16(static_cast<std::uint16_t>(value >> 16));
    }
    void U64(std::uint64_t value)
    {
        U32(static_cast<std::uint32_t>(value & 0xFFFFFFFFu));
        U32(static_cast<std::uint32_t>(value >> 32));
    }
    std::vector<std::uint8_t> Take() { return std::move(m_bytes); }

private:
    std::vector<std::uint8_t> m_bytes;
};

// Reads numbers off the front; once a read runs past the end every later read fails too.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes)
        : m_bytes(bytes)
    {
    }
    // The first overrun sets m_failed. Flag and ActionKind also set it on a bad value, after which
    // every read fails.
    bool U8(std::uint8_t& value)
    {
        if (m_failed || m_offset >= m_bytes.size())
            return m_failed = true, false;
        value = m_bytes[m_offset++];
        return true;
    }
    bool U16(std::uint16_t& value)
    {
        std::uint8_t low = 0, high = 0;
        if (!U8(low) || !U8(high))
            return false;
        value = static_cast<std::uint16_t>(low | (high << 8));
        return true;
    }
    bool U32(std::uint32_t& value)
    {
        std::uint16_t low = 0, high = 0;
        if (!U16(low) || !U16(high))
            return false;
        value = low | (static_cast<std::uint32_t>(high) << 16);
        return true;
    }
    bool U64(std::uint64_t& value)
    {
        std::uint32_t low = 0, high = 0;
        if (!U32(low) || !U32(high))
            return false;
        value = low | (static_cast<std::uint64_t>(high) << 32);
        return true;
    }
    bool Flag(bool& value)
    {
        std::uint8_t byte = 0;
        // Only 0 and 1 are accepted; 2 is malformed rather than read as true.
        if (!U8(byte) || byte > 1)
            return m_failed = true, false;
        value = byte == 1;
        return true;
    }
    bool ActionKind(KeyActionKind& kind)
    {
        std::uint8_t byte = 0;
        // Any byte above kLastKeyActionKind is refused before it is cast to the enum.
        if (!U8(byte) || byte > kLastKeyActionKind)
            return m_failed = true, false;
        kind = static_cast<KeyActionKind>(byte);
        return true;
    }
    // Every byte used, none missing.
    bool Complete() const { return !m_failed && m_offset == m_bytes.size(); }

private:
    std::span<const std::uint8_t> m_bytes;
    std::size_t m_offset = 0;
    bool m_failed = false;
};

} // namespace

// Checks a raw byte against the defined types: 1 to 6 and 0x80 to 0x83 are known, while 0, 7 to
// 0x7F and 0x84 and above are not.
bool IsKnownType(std::uint8_t type)
{
    switch (static_cast<MessageType>(type)) {
    case MessageType::Hello:
    case MessageType::Arm:
    case MessageType::Disarm:
    case MessageType::Report:
    case MessageType::Release:
    case MessageType::Record:
    case MessageType::Reply:
    case MessageType::Watched:
    case MessageType::Recorded:
    case MessageType::Rearm:
        return true;
    }
    return false;
}

namespace {

// Fills only the members for message.type. A false return means the body was too short or held a
// refused value.
bool DecodeBody(Reader& in, Message& message)
{
    switch (message.type) {
    case MessageType::Hello:
        return in.U16(message.version);
    case MessageType::Arm: {
        std::uint16_t count = 0;
        // A count above kMaxArmEntries is refused before any memory is taken. 256 entries of 6
        // bytes, plus the count and the header, make kMaxMessageSize, 1542 bytes.
        if (!in.U16(count) || count > kMaxArmEntries)
            return false;
        // The table is sized from the count and then filled in order. A body with fewer entries
        // than counted fails on the first short read.
        message.table.resize(count);
        for (WatchedKeyAction& entry : message.table) {
            if (!in.U16(entry.keyCode) || !in.U8(entry.kind) || !in.ActionKind(entry.action.kind) ||
                !in.U16(entry.action.value))
                return false;
        }
        return true;
    }
    case MessageType::Report:
        return in.ActionKind(message.report.kind) && in.U16(message.report.value) && in.Flag(message.pressed);
    case MessageType::Record:
        return in.Flag(message.on);
    case MessageType::Reply: {
        std::uint8_t request = 0, status = 0;
        // The echoed request type must be a known one, and the status must be no higher than
        // Status::Unknown.
        if (!in.U8(request) || !in.U8(status) || !IsKnownType(request) || status > static_cast<std::uint8_t>(Status::Unknown))
            return false;
        message.request = static_cast<MessageType>(request);
        message.status = static_cast<Status>(status);
        return true;
    }
    case MessageType::Watched:
        // Here pressed is read as a plain byte, so any value is taken as it is.
        return in.U16(message.watched.keyCode) && in.U8(message.watched.kind) && in.U8(message.watched.pressed);
    case MessageType::Recorded:
        // Usage, a 0/1 flag and a 64-bit time make 13 body bytes.
        return in.U32(message.recorded.usage) && in.Flag(message.recorded.pressed) && in.U64(message.recorded.timeUs);
    // These types have no body, so any byte after the header makes Complete fail.
    case MessageType::Disarm:
    case MessageType::Release:
    case MessageType::Rearm:
        return true;
    }
    return false;
}

} // namespace

std::vector<std::uint8_t> Encode(const Message& message)
{
    Writer out;
    out.U8(static_cast<std::uint8_t>(message.type));
    // The header is the type, then the zero byte that Decode insists on, then the sequence.
    out.U8(0);
    out.U16(message.sequence);
    switch (message.type) {
    case MessageType::Hello:
        out.U16(message.version);
        break;
    case MessageType::Arm: {
        // At most kMaxArmEntries entries are written and the count says so. A longer table is cut
        // rather than refused, so the message still decodes.
        const std::size_t count = std::min(message.table.size(), kMaxArmEntries);
        out.U16(static_cast<std::uint16_t>(count));
        for (std::size_t i = 0; i < count; ++i) {
            const WatchedKeyAction& entry = message.table[i];
            out.U16(entry.keyCode);
            out.U8(entry.kind);
            out.U8(static_cast<std::uint8_t>(entry.action.kind));
            out.U16(entry.action.value);
        }
        break;
    }
    case MessageType::Report:
        out.U8(static_cast<std::uint8_t>(message.report.kind));
        out.U16(message.report.value);
        out.U8(message.pressed ? 1 : 0);
        break;
    case MessageType::Record:
        out.U8(message.on ? 1 : 0);
        break;
    case MessageType::Reply:
        out.U8(static_cast<std::uint8_t>(message.request));
        out.U8(static_cast<std::uint8_t>(message.status));
        break;
    case MessageType::Watched:
        out.U16(message.watched.keyCode);
        out.U8(message.watched.kind);
        out.U8(message.watched.pressed);
        break;
    case MessageType::Recorded:
        out.U32(message.recorded.usage);
        out.U8(message.recorded.pressed ? 1 : 0);
        out.U64(message.recorded.timeUs);
        break;
    case MessageType::Disarm:
    case MessageType::Release:
    case MessageType::Rearm:
        break;
    }
    return out.Take();
}

std::optional<Message> Decode(std::span<const std::uint8_t> bytes)
{
    // Size, type and the zero byte are checked before any body is read. A datagram over
    // kMaxMessageSize is refused without decoding.
    if (bytes.size() < kHeaderSize || bytes.size() > kMaxMessageSize || !IsKnownType(bytes[0]) || bytes[1] != 0)
        return std::nullopt;
    Message message;
    message.type = static_cast<MessageType>(bytes[0]);
    // Bytes 2 and 3, low byte first, like every number.
    message.sequence = static_cast<std::uint16_t>(bytes[2] | (bytes[3] << 8));
    Reader in(bytes.subspan(kHeaderSize));
    // Complete also rejects trailing bytes, so a Hello with one extra byte is malformed.
    if (!DecodeBody(in, message) || !in.Complete())
        return std::nullopt;
    return message;
}

std::uint16_t SequenceOf(std::span<const std::uint8_t> bytes)
{
    // With fewer than 4 bytes there is no sequence, so 0 is answered.
    return bytes.size() >= kHeaderSize ? static_cast<std::uint16_t>(bytes[2] | (bytes[3] << 8)) : 0;
}

} // namespace clavora::inputd
