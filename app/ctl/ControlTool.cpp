/*
 * Runs clavoractl's side of the exchange. Run separates the global options from the command's
 * words and checks those words with ParseCommand. Send encodes the request, asks the program's
 * instance socket and decodes the Reply, and Format renders that reply as lines or as one JSON
 * document. Usage errors return before anything is sent; no listener gives "not running", and
 * refusals or unusable answers give "refused". "quit" is judged by whether the socket goes quiet,
 * which WaitUntilGone polls for.
 */
#include "ctl/ControlTool.h"

#include "device/emulator/JsonWriter.h"
#include "platform/InstanceListener.h"

#include <chrono>
#include <ostream>
#include <thread>

namespace clavora {

using control::Command;
using control::Record;
using control::Reply;

namespace {

constexpr const char* kProgram = "clavoractl";
constexpr int kHelpColumn = 26;
constexpr auto kGonePoll = std::chrono::milliseconds(50);

std::string UsageOf(const control::CommandSpec& spec)
{
    std::string usage = spec.group;
    if (*spec.verb)
        usage += std::string(" ") + spec.verb;
    for (const char* argument : spec.arguments)
        usage += std::string(" ") + argument;
    for (const control::OptionSpec& option : spec.options)
        usage += std::string(" [--") + option.name + (option.kind == control::OptionKind::Number ? " N]" : " RRGGBB]");
    return usage;
}

// "  <left><padding><right>", or the right part on a line of its own when the left is long.
std::string HelpLine(const std::string& left, const std::string& right)
{
    // The right part starts at column 26 with at least one space before it. "  status" (8
    // characters) gets 18 spaces. A left part of 23 characters or more pushes the right part onto
    // a new line, indented 26 spaces.
    std::string line = "  " + left;
    if (line.size() + 1 >= static_cast<size_t>(kHelpColumn))
        line += "\n" + std::string(kHelpColumn, ' ');
    else
        line += std::string(kHelpColumn - line.size(), ' ');
    return line + right + "\n";
}

bool IsList(const Command& command)
{
    return std::string_view(command.spec->verb) == "list";
}

const Record* Find(const Reply& reply, std::string_view kind)
{
    for (const Record& record : reply.records) {
        if (record.kind == kind)
            return &record;
    }
    return nullptr;
}

void WriteRecord(JsonWriter& json, const Record& record)
{
    const control::RecordSpec* spec = control::FindRecord(record.kind);
    json.BeginObject();
    // A record kind the table does not know produces an empty object. A record with fewer values
    // than its spec stops at its last value.
    for (size_t i = 0; spec && i < spec->fields.size() && i < record.fields.size(); ++i) {
        const control::FieldSpec& field = spec->fields[i];
        json.Key(field.name);
        const std::string& value = record.fields[i];
        switch (field.kind) {
        case control::FieldKind::Text:
            json.Value(value);
            break;
        case control::FieldKind::Number:
            // Number fields become JSON integers, with an empty value written as 0. A flag is true
            // only for the exact text "1".
            json.Value(static_cast<int64_t>(std::stoll(value.empty() ? "0" : value)));
            break;
        case control::FieldKind::Flag:
            json.Value(value == "1");
            break;
        }
    }
    json.EndObject();
}

std::string FormatJson(const Command& command, const Reply& reply)
{
    JsonWriter json;
    json.BeginObject();
    // Three shapes are possible. A "list" command gives {"profiles": [...]} or {"macros": [...]},
    // with the key taken from the group plus "s". A reply without records gives {"ok": true}. Any
    // other reply gives one object per record, keyed by the record's kind.
    if (IsList(command)) {
        json.Key(std::string(command.spec->group) + "s").BeginArray();
        for (const Record& record : reply.records)
            WriteRecord(json, record);
        json.EndArray();
    } else if (reply.records.empty()) {
        json.Key("ok").Value(true);
    } else {
        for (const Record& record : reply.records) {
            json.Key(record.kind);
            WriteRecord(json, record);
        }
    }
    json.EndObject();
    return json.Text() + "\n";
}

std::string FormatStatus(const Reply& reply)
{
    std::string text;
    const Record* keyboard = Find(reply, "keyboard");
    // Indices follow the Records() table: keyboard is attached then name, connection is mode then
    // name, and light is mode, name, brightness, speed, colour, multicolour. The connection line
    // is left out when no keyboard is attached. Each section shows only the first record of its
    // kind.
    const bool attached = keyboard && keyboard->fields[0] == "1";
    text += "keyboard    " + (attached ? keyboard->fields[1] : std::string("none connected")) + "\n";
    if (const Record* connection = Find(reply, "connection"); connection && attached)
        text += "connection  " + connection->fields[1] + " (mode " + connection->fields[0] + ")\n";
    if (const Record* profile = Find(reply, "profile"))
        text += "profile     " + profile->fields[0] + "  " + profile->fields[1] + "\n";
    if (const Record* light = Find(reply, "light")) {
        text += "light       " + light->fields[1] + " (mode " + light->fields[0] + "): brightness " + light->fields[2]
            + ", speed " + light->fields[3] + ", colour " + light->fields[4]
            + (light->fields[5] == "1" ? ", multicolour" : "") + "\n";
    }
    return text;
}

} // namespace

std::string ControlTool::HelpText()
{
    std::string text = std::string("Usage: ") + kProgram + " [--json] COMMAND [ARGUMENT...]\n"
        "Controls the running Clavora program from the command line: what it changes, the program's\n"
        "window shows at once, as if it had been done there.\n\nCommands:\n";
    for (const control::CommandSpec& spec : control::Commands())
        text += HelpLine(UsageOf(spec), spec.summary);
    text += "\nOptions:\n";
    text += HelpLine("--json", "print status and lists as JSON");
    text += HelpLine("-h, --help", "show this help and exit");
    text += HelpLine("--version", "show the version and exit");
    text += "\nProfiles, light modes and macros are named as the window shows them (in any letter case),\n"
        "or by number: a profile's or macro's id, a light mode's number. A name that starts with\n"
        "\"--\" follows \"--\". Brightness and speed go from 0 to the light mode's maximum.\n";
    text += "\nExit status:\n";
    text += HelpLine("0", "done");
    text += HelpLine("1", "refused; the reason is on standard error");
    text += HelpLine("2", "the command line is wrong");
    text += HelpLine("3", "the program is not running");
    return text;
}

std::string ControlTool::Format(const Command& command, const Reply& reply, bool json)
{
    if (json)
        return FormatJson(command, reply);
    if (command.Name() == "status")
        return FormatStatus(reply);
    std::string text;
    // Outside status, only profile and macro records are printed. The active profile prints as "*
    // 2\tGame" and the others with two spaces instead. A successful reply with no records, as
    // "profile switch" gives, prints nothing.
    for (const Record& record : reply.records) {
        if (record.kind == "profile")
            text += (record.fields[2] == "1" ? "* " : "  ") + record.fields[0] + "\t" + record.fields[1] + "\n";
        else if (record.kind == "macro")
            text += record.fields[0] + "\t" + record.fields[1] + "\n";
    }
    return text;
}

int ControlTool::Run(std::span<const std::string> arguments, std::ostream& out, std::ostream& err) const
{
    bool json = false;
    bool namesOnly = false; // after "--" every word is the command's own
    std::vector<std::string> words;
    // -h, --help and --version count only before the first command word. --json is taken anywhere
    // up to a "--", and that "--" is kept in words so ParseCommand ends options there too. For
    // example, "profile switch -- --json" switches to a profile named "--json".
    for (const std::string& argument : arguments) {
        // Global options come before the command's own words.
        if (words.empty() && (argument == "-h" || argument == "--help")) {
            out << HelpText();
            return kDone;
        }
        if (words.empty() && argument == "--version") {
            out << kProgram << " " << CLAVORA_VERSION << "\n";
            return kDone;
        }
        if (argument == "--json" && !namesOnly) {
            json = true;
            continue;
        }
        namesOnly = namesOnly || argument == "--";
        words.push_back(argument);
    }
    std::string error;
    const std::optional<Command> command = control::ParseCommand(words, error);
    if (!command) {
        err << kProgram << ": " << error << "\nTry '" << kProgram << " --help'.\n";
        return kUsage;
    }
    return Send(*command, json, out, err);
}

int ControlTool::Send(const Command& command, bool json, std::ostream& out, std::ostream& err) const
{
    const std::string request = control::EncodeRequest(control::CommandWords(command));
    // An empty request is reported as too long. ParseCommand has already refused control
    // characters in arguments, and option values can only be digits.
    if (request.empty()) {
        err << kProgram << ": the command is too long\n";
        return kUsage;
    }
    const InstanceListener::Exchange exchange = InstanceListener::Ask(m_socketPath, request, kAnswerTimeoutMs);
    // If "quit" gets an answer Decode cannot read, or an ok answer, the result is judged by
    // WaitUntilGone. A refused quit falls through and reports its reason like any other command.
    const bool quit = command.Name() == "quit";
    switch (exchange.status) {
    case InstanceListener::Exchange::Status::NoListener:
        err << kProgram << ": Clavora is not running\n";
        return kNotRunning;
    case InstanceListener::Exchange::Status::OtherUser:
        err << kProgram << ": " << m_socketPath << " belongs to another user; it takes no commands from this one\n";
        return kRefused;
    case InstanceListener::Exchange::Status::Answered:
        break;
    }
    std::optional<Reply> reply = Reply::Decode(exchange.answer);
    // The program may end before its answer to "quit" is on its way.
    if (quit && (!reply || reply->ok)) {
        if (WaitUntilGone())
            return kDone;
        err << kProgram << ": Clavora did not end\n";
        return kRefused;
    }
    // "ignored\n" is the program's answer to a request it does not know. It is reported separately
    // from an answer that was cut short or malformed.
    if (!reply) {
        err << kProgram << ": "
            << (exchange.answer == "ignored\n" ? "the running program does not take this command"
                                               : "the running program gave no answer")
            << "\n";
        return kRefused;
    }
    if (!reply->ok) {
        err << kProgram << ": " << reply->reason << "\n";
        return kRefused;
    }
    out << Format(command, *reply, json);
    return kDone;
}

bool ControlTool::WaitUntilGone() const
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kQuitTimeoutMs);
    // The deadline is checked only between probes, so the wait can run over by up to one 200 ms
    // probe. Only NoListener ends the wait early; every other status, including OtherUser, keeps
    // polling.
    while (std::chrono::steady_clock::now() < deadline) {
        // A connection to a program that is ending may be taken and never answered: a short
        // wait each time.
        if (InstanceListener::Ask(m_socketPath, "", 200).status == InstanceListener::Exchange::Status::NoListener)
            return true;
        std::this_thread::sleep_for(kGonePoll);
    }
    return false;
}

} // namespace clavora
