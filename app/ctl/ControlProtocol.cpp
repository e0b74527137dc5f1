/*
 * Implements the wire format shared by clavoractl and the running program. ParseCommand checks a
 * word list against the fixed command table. CommandWords turns the parsed Command back into
 * words, and EncodeRequest and DecodeRequest carry those words as one tab-separated "ctl" line.
 * Reply::Encode and Reply::Decode carry the answer as record lines followed by a closing "ok" or
 * "refused" line. Both tables are function-local statics that are built once and never changed, so
 * the CommandSpec and RecordSpec pointers handed out stay valid for the life of the program.
 */
#include "ctl/ControlProtocol.h"

#include <algorithm>

namespace clavora::control {

namespace {

constexpr char kSeparator = '\t';
constexpr int kMaxNumber = 99999;
constexpr size_t kColourDigits = 6;

// Any byte below 0x20 counts, including tab and newline, which are exactly the request and reply
// separators. The cast to unsigned char lets bytes of 0x80 and above pass.
bool HasControlCharacter(std::string_view text)
{
    return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

// Replaces those bytes with spaces instead of dropping them, so a value can never split a reply
// line or field. For example, "a\tb" becomes "a b".
std::string WithoutControlCharacters(std::string text)
{
    std::replace_if(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }, ' ');
    return text;
}

// Always returns at least one part, plus an empty part for each leading, trailing or doubled
// separator. For example, "a\tb" gives ["a","b"], "a\t" gives ["a",""] and "" gives [""]. The
// views point into the caller's text, which must outlive them.
std::vector<std::string_view> Split(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    for (;;) {
        const size_t end = text.find(separator);
        parts.push_back(text.substr(0, end));
        if (end == std::string_view::npos)
            return parts;
        text.remove_prefix(end + 1);
    }
}

const OptionSpec* FindOption(const CommandSpec& spec, std::string_view name)
{
    for (const OptionSpec& option : spec.options) {
        if (name == option.name)
            return &option;
    }
    return nullptr;
}

bool IsValidValue(OptionKind kind, std::string_view value)
{
    return kind == OptionKind::Number ? ParseNumber(value).has_value() : ParseColour(value).has_value();
}

const CommandSpec* FindSpec(std::string_view group, std::string_view verb)
{
    for (const CommandSpec& spec : Commands()) {
        if (group == spec.group && verb == spec.verb)
            return &spec;
    }
    return nullptr;
}

// True when the group word must be followed by a verb, as for "profile"; false for "status" and
// "quit", whose verb is "". An unknown group also gives false, so ParseCommand then reports it as
// an unknown command.
bool GroupHasVerbs(std::string_view group)
{
    const auto& all = Commands();
    return std::any_of(all.begin(), all.end(), [&](const CommandSpec& s) { return group == s.group && *s.verb; });
}

} // namespace

const std::vector<CommandSpec>& Commands()
{
    // Rows appear in the help text in this order. FindSpec returns the first row whose group and
    // verb both match.
    static const std::vector<CommandSpec> commands {
        { "status", "", {}, {}, "the keyboard, its connection, the current profile and light mode" },
        { "profile", "list", {}, {}, "the profiles of the keyboard; the current one is marked" },
        { "profile", "switch", { "PROFILE" }, {}, "make a profile (name or id) the current one" },
        { "light", "mode", { "MODE" },
          { { "brightness", OptionKind::Number }, { "speed", OptionKind::Number }, { "colour", OptionKind::Colour } },
          "choose a light mode (name or number), and its settings" },
        { "macro", "list", {}, {}, "the macros" },
        { "macro", "play", { "MACRO" }, {}, "play a macro (name or id) as its key would" },
        { "quit", "", {}, {}, "end the program" },
    };
    return commands;
}

std::string Command::Name() const
{
    if (!spec)
        return {};
    return *spec->verb ? std::string(spec->group) + " " + spec->verb : std::string(spec->group);
}

std::optional<Command> ParseCommand(std::span<const std::string> words, std::string& error)
{
    if (words.empty()) {
        error = "no command given";
        return std::nullopt;
    }
    const std::string& group = words[0];
    size_t next = 1;
    std::string verb;
    // Worked example: for {"light","mode","--brightness=3","--speed","2","Wave"}, "mode" becomes
    // the verb. Brightness gets "3" from the "=" form, speed gets "2" from the following word, and
    // "Wave" fills the single MODE argument.
    if (GroupHasVerbs(group)) {
        if (words.size() < 2) {
            error = "\"" + group + "\" needs a verb";
            return std::nullopt;
        }
        verb = words[1];
        next = 2;
    }
    Command command;
    command.spec = FindSpec(group, verb);
    if (!command.spec) {
        error = "unknown command \"" + (verb.empty() ? group : group + " " + verb) + "\"";
        return std::nullopt;
    }
    bool optionsEnded = false;
    // The first "--" ends the options and is dropped; every later word, including a second "--",
    // is a positional argument. An option given twice keeps its last value, because the map entry
    // is overwritten.
    for (size_t i = next; i < words.size(); ++i) {
        std::string_view word = words[i];
        if (!optionsEnded && word == "--") {
            optionsEnded = true;
            continue;
        }
        if (optionsEnded || !word.starts_with("--")) {
            command.arguments.emplace_back(word);
            continue;
        }
        word.remove_prefix(2);
        std::string value;
        // Without "=", the next word is taken as the value even if it starts with "--". "--speed="
        // gives an empty value, which then fails the kind check.
        if (const size_t equals = word.find('='); equals != std::string_view::npos) {
            value = std::string(word.substr(equals + 1));
            word = word.substr(0, equals);
        } else if (i + 1 < words.size()) {
            value = words[++i];
        } else {
            error = "--" + std::string(word) + " needs a value";
            return std::nullopt;
        }
        const OptionSpec* option = FindOption(*command.spec, word);
        if (!option) {
            error = "\"" + command.Name() + "\" has no option --" + std::string(word);
            return std::nullopt;
        }
        if (!IsValidValue(option->kind, value)) {
            error = "--" + std::string(word) + " takes "
                + (option->kind == OptionKind::Number ? "a number" : "a colour as RRGGBB") + ", not \"" + value + "\"";
            return std::nullopt;
        }
        command.options[option->name] = value;
    }
    // Counted only after all words are read, so "status extra" fails here with "takes 0
    // arguments".
    if (command.arguments.size() != command.spec->arguments.size()) {
        error = "\"" + command.Name() + "\" takes " + std::to_string(command.spec->arguments.size()) + " argument"
            + (command.spec->arguments.size() == 1 ? "" : "s");
        return std::nullopt;
    }
    for (const std::string& argument : command.arguments) {
        if (argument.empty() || HasControlCharacter(argument)) {
            error = "names are not empty and hold no control characters";
            return std::nullopt;
        }
    }
    return command;
}

// Rebuilds words that ParseCommand will accept again. Options always come out in the table's order
// and in the "--name value" form, whatever order or form the user typed. Because spec is
// dereferenced, the Command must come from a successful parse.
std::vector<std::string> CommandWords(const Command& command)
{
    std::vector<std::string> words { command.spec->group };
    if (*command.spec->verb)
        words.emplace_back(command.spec->verb);
    for (const OptionSpec& option : command.spec->options) {
        if (const auto found = command.options.find(option.name); found != command.options.end()) {
            words.push_back(std::string("--") + option.name);
            words.push_back(found->second);
        }
    }
    // After the options, so an argument that looks like one stays an argument.
    if (!command.arguments.empty())
        words.emplace_back("--");
    words.insert(words.end(), command.arguments.begin(), command.arguments.end());
    return words;
}

// An empty string means failure, which cannot be confused with a real line because every real line
// starts with "ctl". For example, {"profile","switch","Game"} gives "ctl\tprofile\tswitch\tGame",
// which is 23 bytes.
std::string EncodeRequest(std::span<const std::string> words)
{
    std::string line(kRequestWord);
    for (const std::string& word : words) {
        if (HasControlCharacter(word))
            return {};
        line += kSeparator;
        line += word;
    }
    return line.size() <= kMaxRequestLength ? line : std::string();
}

std::optional<std::vector<std::string>> DecodeRequest(std::string_view line)
{
    // "ctl" must be followed by a tab, so "ctl" alone or "ctlx" is not a request. "ctl\t" gives
    // one empty word, which ParseCommand then rejects as an unknown command.
    if (!line.starts_with(kRequestWord) || line.size() == kRequestWord.size() || line[kRequestWord.size()] != kSeparator)
        return std::nullopt;
    line.remove_prefix(kRequestWord.size() + 1);
    std::vector<std::string> words;
    for (std::string_view part : Split(line, kSeparator))
        words.emplace_back(part);
    return words;
}

std::optional<int> ParseNumber(std::string_view text)
{
    // At most five digits, so the running value stays at or below 99999 and cannot overflow int. A
    // sign or space is rejected, but leading zeros are allowed: "007" gives 7.
    if (text.empty() || text.size() > 5)
        return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value <= kMaxNumber ? std::optional<int>(value) : std::nullopt;
}

std::optional<unsigned> ParseColour(std::string_view text)
{
    // Needs exactly six hex digits with no "#" or "0x". "FF8000" and "ff8000" both give 0xFF8000.
    if (text.size() != kColourDigits)
        return std::nullopt;
    unsigned value = 0;
    for (char c : text) {
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        if (digit < 0)
            return std::nullopt;
        value = value * 16 + static_cast<unsigned>(digit);
    }
    return value;
}

// --- Replies -------------------------------------------------------------------------------------

const std::vector<RecordSpec>& Records()
{
    // Field order is positional. Decode keeps a record's first fields.size() values, and the
    // tool's formatters read them by index.
    static const std::vector<RecordSpec> records {
        { "keyboard", { { "attached", FieldKind::Flag }, { "name", FieldKind::Text }, { "device_type", FieldKind::Number } } },
        { "connection", { { "mode", FieldKind::Number }, { "name", FieldKind::Text } } },
        { "profile", { { "id", FieldKind::Number }, { "name", FieldKind::Text }, { "active", FieldKind::Flag } } },
        { "light",
          { { "mode", FieldKind::Number }, { "name", FieldKind::Text }, { "brightness", FieldKind::Number },
            { "speed", FieldKind::Number }, { "colour", FieldKind::Text }, { "multicolour", FieldKind::Flag } } },
        { "macro", { { "id", FieldKind::Number }, { "name", FieldKind::Text }, { "play_times", FieldKind::Number } } },
    };
    return records;
}

const RecordSpec* FindRecord(std::string_view kind)
{
    for (const RecordSpec& spec : Records()) {
        if (kind == spec.kind)
            return &spec;
    }
    return nullptr;
}

Reply Reply::Refused(std::string reason)
{
    Reply reply;
    reply.reason = std::move(reason);
    return reply;
}

// The status line always comes last, which is how Decode tells records from the outcome. Example:
// an ok reply with one profile record {"1","Game","1"} encodes as "profile\t1\tGame\t1\nok\n".
std::string Reply::Encode() const
{
    std::string text;
    for (const Record& record : records) {
        text += WithoutControlCharacters(record.kind);
        for (const std::string& field : record.fields)
            text += kSeparator + WithoutControlCharacters(field);
        text += '\n';
    }
    if (ok)
        text += std::string(kOkLine) + "\n";
    else
        text += std::string(kRefusedWord) + kSeparator + WithoutControlCharacters(reason) + "\n";
    return text;
}

std::optional<Reply> Reply::Decode(std::string_view text)
{
    // Text without the trailing newline is treated as cut short. After it is stripped, every line
    // except the last is a record and the last line must be the status.
    if (!text.ends_with('\n'))
        return std::nullopt;
    text.remove_suffix(1);
    Reply reply;
    const std::vector<std::string_view> lines = Split(text, '\n');
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        const std::vector<std::string_view> parts = Split(lines[i], kSeparator);
        const RecordSpec* spec = FindRecord(parts[0]);
        // A newer program may send kinds or fields this tool does not know; it shows what it knows.
        if (!spec || parts.size() < spec->fields.size() + 1)
            continue;
        Record record { std::string(parts[0]), {} };
        // Values beyond the spec's field count are dropped, so a decoded record always holds
        // exactly the spec's number of fields.
        for (size_t f = 1; f <= spec->fields.size(); ++f)
            record.fields.emplace_back(parts[f]);
        reply.records.push_back(std::move(record));
    }
    const std::string_view last = lines.back();
    if (last == kOkLine) {
        reply.ok = true;
        return reply;
    }
    // "refused" without a tab is rejected, but "refused\t" is accepted with an empty reason; ok
    // stays false from its default.
    if (last.starts_with(kRefusedWord) && last.size() > kRefusedWord.size() && last[kRefusedWord.size()] == kSeparator) {
        reply.reason = std::string(last.substr(kRefusedWord.size() + 1));
        return reply;
    }
    return std::nullopt;
}

} // namespace clavora::control
