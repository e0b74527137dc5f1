#pragma once

// The commands clavoractl hands to the running program over its instance socket, shared by the
// tool and the program so both read the same grammar.
//
//   Grammar     kCommands: each command is a group word, a verb (may be empty), positional
//               arguments and "--name value" options. ParseCommand checks a word list against
//               it; the tool uses it for its usage errors, the program for the request.
//   Request     one line: "ctl", then the command's words, each after a tab. Words carry no
//               control characters, so names with spaces travel as they are.
//   Reply       record lines ("<kind>\t<field>\t..."), then "ok" or "refused\t<reason>".
//               Record kinds and their fields are in kRecords.
//
// Adding a command (export and import, say) takes a row here, a handler in the program's
// ControlCommands table and, when it prints records of a new kind, a row in kRecords.

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace clavora::control {

inline constexpr std::string_view kRequestWord = "ctl";
inline constexpr std::string_view kOkLine = "ok";
inline constexpr std::string_view kRefusedWord = "refused";
// A request line, words and tabs included, is never longer than this.
inline constexpr size_t kMaxRequestLength = 1000;

enum class OptionKind { Number, Colour };

struct OptionSpec {
    const char* name; // without the leading "--"
    OptionKind kind;
};

struct CommandSpec {
    const char* group;
    const char* verb; // "" for a command of one word
    std::vector<const char*> arguments; // names for the usage line
    std::vector<OptionSpec> options;
    const char* summary;
};

// Every command the tool knows; "quit" goes to the program as its own instance command.
const std::vector<CommandSpec>& Commands();

struct Command {
    const CommandSpec* spec = nullptr;
    std::vector<std::string> arguments;
    std::map<std::string, std::string> options; // by name, values checked for their kind
    // "group" or "group verb": the key the program's handlers are found by.
    std::string Name() const;
};

// Parses words (the tool's arguments, or a request's) against the grammar; on failure returns
// nothing and sets `error` to what is wrong, for a usage message.
std::optional<Command> ParseCommand(std::span<const std::string> words, std::string& error);

// The words that make up a command again (options in the grammar's order).
std::vector<std::string> CommandWords(const Command& command);

// "ctl\t<word>\t<word>..." without a line break; empty when a word holds a control character
// or the line would be too long.
std::string EncodeRequest(std::span<const std::string> words);
// The words of a request line; nothing when the line is not a request.
std::optional<std::vector<std::string>> DecodeRequest(std::string_view line);

// A number option's value ("0" to "99999"); nothing for anything else.
std::optional<int> ParseNumber(std::string_view text);
// RRGGBB in hex (either case) as 0xRRGGBB; nothing for anything else.
std::optional<unsigned> ParseColour(std::string_view text);

// --- Replies -------------------------------------------------------------------------------------

enum class FieldKind { Text, Number, Flag };

struct FieldSpec {
    const char* name;
    FieldKind kind;
};

struct RecordSpec {
    const char* kind;
    std::vector<FieldSpec> fields;
};

// keyboard: attached, name, device_type
// connection: mode (-1 when none), name
// profile: id, name, active
// light: mode, name, brightness, speed, colour (RRGGBB), multicolour
// macro: id, name, play_times
const std::vector<RecordSpec>& Records();
const RecordSpec* FindRecord(std::string_view kind);

struct Record {
    std::string kind;
    std::vector<std::string> fields;
};

struct Reply {
    bool ok = false;
    std::string reason; // when refused
    std::vector<Record> records;

    static Reply Refused(std::string reason);
    // The reply's lines; control characters in fields and the reason become spaces.
    std::string Encode() const;
    // Nothing when the text is not a complete reply (cut short, or "ignored" by a program
    // that does not know the request).
    static std::optional<Reply> Decode(std::string_view text);
};

} // namespace clavora::control
