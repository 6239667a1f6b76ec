/*
 * Turns the rows of the command and option tables into help text and prints it on standard output.
 * run_help settles the topic and refuses an unknown one, then help_text picks the program's page
 * or one command's; a command's page is its synopsis, description, option lines, notes and usage
 * rules. Lines built from short table texts pass through fill, the one place that wraps, while the
 * long descriptions and notes are printed as written. Nothing is cached: each call builds its text
 * anew from the tables.
 */
#include "command_line/help.h"

#include <stdio.h>

#include <algorithm>

#include "command_line/command_table.h"
#include "command_line/exit_codes.h"

namespace inspector {

namespace {

constexpr size_t help_width = 79;
constexpr char program[] = "haptic_inspector";

// Printed as it stands, not through fill, so its line breaks must be kept within the width by
// hand.
constexpr char program_description[] =
        R"(Shows the waveforms a haptic effect library serves, through the one function
the vibrator service calls: haptic_loader loads the library with dlopen, in a
process of its own with a time limit, enters it through "get_effect_stream"
and copies each record out at once. An aarch64 library is loaded by the
aarch64 loader under qemu-aarch64.
)";

constexpr char program_notes[] =
        R"(An option is given once. Its value is the next argument, or follows "=";
a value that starts with "--" must be given as --option=--value. "--" ends
the options. Only --profile takes an empty value.

The profile (--profile P) is set in the loading process's property store
before the library is asked; without it the property is unset, and the
library's default applies. The set is named by comparing what the library
serves with what it serves for each set's name as the profile; "unnamed" when
that cannot tell, "unknown" when the library fails under another set's name.

exit status: 0 done, 1 no record for the number, 2 usage error, 3 the library
cannot be loaded or misbehaves (it crashes, hangs, exits, writes more than
1 MiB of output, or serves a record outside its memory, one that changes or one
at 0 Hz), 4 output cannot be written. Less output is a note on stderr.
)";

// words laid out in lines of at most help_width, the first after lead, the others indented
// to lead's width; a word longer than a line stands alone.
std::string fill(const std::string& lead, const std::vector<std::string>& words) {
    std::string text, line = lead;
    // True while the line holds only its lead. It keeps a blank from being put before the first
    // word, and stops a word too long for a line from pushing out a line with nothing but the
    // lead.
    bool empty = true;
    for (const std::string& word : words) {
        // The 1 is the joining blank: after a line of 70 characters a word of 8 makes 79 and
        // stays, one of 9 makes 80 and wraps.
        if (!empty && line.size() + 1 + word.size() > help_width) {
            text += line + "\n";
            line = std::string(lead.size(), ' ');
            empty = true;
        }
        line += (empty ? "" : " ") + word;
        empty = false;
    }
    return text + line + "\n";
}

std::vector<std::string> words_of(const std::string& text) {
    std::vector<std::string> words;
    size_t at = 0;
    // Runs of blanks count as one gap. For the last word end is npos: substr takes what is left,
    // and the next search from npos finds nothing and ends the loop.
    while ((at = text.find_first_not_of(' ', at)) != std::string::npos) {
        const size_t end = text.find(' ', at);
        words.push_back(text.substr(at, end - at));
        at = end;
    }
    return words;
}

// feel's --actuator reads "f0=HZ,q=Q,g=G" where the option's own row says "f0=HZ,q=Q". For a
// switch the result may be null, so callers test option.value first.
const char* placeholder(const option_spec& option, const option_use* use) {
    return use != nullptr && use->value != nullptr ? use->value : option.value;
}

// "[--profile P]", "--format wav|csv|json", "[--all]".
std::string synopsis_item(const command_spec& command, const std::string& name) {
    // Dereferenced unchecked, so each name that gets here needs a row in the option table. diff's
    // --plot has none, but options_of leaves older names out.
    const option_spec& option = *find_option(name);
    const option_use* use = find_use(command, name);
    std::string item = name;
    if (use != nullptr && !use->choices.empty()) {
        item += " ";
        for (size_t i = 0; i < use->choices.size(); ++i) {
            item += (i == 0 ? "" : "|") + std::string(use->choices[i].value);
        }
    } else if (option.value != nullptr) {
        item += " " + std::string(placeholder(option, use));
    }
    return use != nullptr && use->required ? item : "[" + item + "]";
}

std::string synopsis(const command_spec& command) {
    std::vector<std::string> words;
    for (const operand_spec& operand : command.operands) {
        const std::string name = operand.name + std::string(operand.repeats ? "..." : "");
        words.push_back(operand.optional ? "[" + name + "]" : name);
    }
    std::vector<std::string> required, optional;
    // Names already printed inside a group, so that they are not printed again on their own.
    std::vector<std::string> grouped;
    for (const std::string& name : options_of(command)) {
        if (std::count(grouped.begin(), grouped.end(), name) != 0) continue;
        const option_use* use = find_use(command, name);
        if (use != nullptr && use->required) {
            required.push_back(synopsis_item(command, name));
            continue;
        }
        // Options that exclude each other are one choice: "[--profile P | --all]".
        std::string item = synopsis_item(command, name);
        for (const std::vector<const char*>& group : command.exclusive) {
            if (name != group[0]) continue;
            item = "[";
            for (size_t i = 0; i < group.size(); ++i) {
                const std::string alone = synopsis_item(command, group[i]);
                // Cuts the brackets off "[--profile P]" and "[--all]" to join them as "[--profile
                // P | --all]". The members of a group must not be required options, as
                // synopsis_item gives those no brackets to cut.
                item += (i == 0 ? "" : " | ") + alone.substr(1, alone.size() - 2);
                grouped.push_back(group[i]);
            }
            item += "]";
        }
        optional.push_back(item);
    }
    words.insert(words.end(), required.begin(), required.end());
    words.insert(words.end(), optional.begin(), optional.end());
    // An item is never broken across lines: its blanks are joined while the line is filled.
    std::vector<std::string> glued;
    for (const std::string& word : words) {
        std::string joined = word;
        // One byte stands in for one byte, so fill still counts the right width; the blanks come
        // back once the lines are broken.
        std::replace(joined.begin(), joined.end(), ' ', '\x1f');
        glued.push_back(joined);
    }
    std::string text = fill("usage: " + std::string(program) + " " + command.name + " ", glued);
    std::replace(text.begin(), text.end(), '\x1f', ' ');
    return text;
}

// The option lines: each label, then its help, wrapped under the help's first column.
std::string option_lines(const std::vector<std::pair<std::string, std::string>>& entries) {
    size_t width = 0;
    for (const auto& entry : entries) width = std::max(width, entry.first.size());
    std::string text;
    for (const auto& [label, help] : entries) {
        std::string lead = "  " + label;
        // With labels of 5 and 11 characters each lead is 2 + 11 + 2 = 15 wide, so the help texts
        // start in one column.
        lead.resize(2 + width + 2, ' ');
        text += fill(lead, words_of(help));
    }
    return text;
}

std::vector<std::pair<std::string, std::string>> entries_of(const command_spec& command) {
    std::vector<std::pair<std::string, std::string>> entries;
    for (const operand_spec& operand : command.operands) {
        if (operand.help != nullptr) entries.push_back({operand.name, operand.help});
    }
    for (const std::string& name : options_of(command)) {
        const option_spec& option = *find_option(name);
        const option_use* use = find_use(command, name);
        // An option with listed values gets one line per value that has help, and neither its own
        // help line nor the note about an older name.
        if (use != nullptr && !use->choices.empty()) {
            for (const choice_spec& choice : use->choices) {
                if (choice.help != nullptr)
                    entries.push_back({name + " " + choice.value, choice.help});
            }
            continue;
        }
        const std::string label =
                option.value != nullptr ? name + " " + placeholder(option, use) : name;
        std::string help = use != nullptr && use->help != nullptr ? use->help : option.help;
        for (const option_use& older : command.taken) {
            if (older.older_name_of != nullptr && name == older.older_name_of) {
                help += " (" + std::string(older.name) + ", its older name, works too)";
            }
        }
        entries.push_back({label, help});
    }
    return entries;
}

std::string command_help(const command_spec& command) {
    // The description must not be null here. help's own row has a null one, and help_text turns
    // that name aside first.
    std::string text = synopsis(command) + "\n" + command.description;
    const auto entries = entries_of(command);
    if (!entries.empty()) text += "\n" + option_lines(entries);
    if (command.notes != nullptr) text += "\n" + std::string(command.notes);
    if (!command.rules.empty()) {
        text += "\nRefused before the library is loaded:\n";
        for (const usage_rule& rule : command.rules) text += fill("  ", words_of(rule.message));
    }
    return text;
}

std::string program_help() {
    std::vector<std::string> words;
    for (const option_spec& option : option_table()) {
        if (option.has(before_command) && option.value != nullptr) {
            // The joining byte keeps the option and its placeholder on one line, as in synopsis.
            words.push_back("[" + std::string(option.name) + "\x1f" + option.value + "]");
        }
    }
    for (const char* rest : {"COMMAND", "[OPTIONS]", "[--]", "[OPERANDS]"}) words.push_back(rest);
    std::string text = fill("usage: " + std::string(program) + " ", words);
    std::replace(text.begin(), text.end(), '\x1f', ' ');
    text += "\n" + std::string(program_description) + "\ncommands:\n";
    size_t width = 0;
    for (const command_spec& command : command_table()) {
        width = std::max(width, std::string(command.name).size());
    }
    for (const command_spec& command : command_table()) {
        std::string lead = "  " + std::string(command.name);
        lead.resize(2 + width + 4, ' ');
        text += fill(lead, words_of(command.summary));
    }
    std::vector<std::pair<std::string, std::string>> every;
    for (const option_spec& option : option_table()) {
        if (!option.has(every_command)) continue;
        every.push_back({option.value != nullptr ? std::string(option.name) + " " + option.value
                                                 : option.name,
                         option.help});
    }
    // --help has no row in the option table, so it is added by hand.
    every.push_back({"--help", "the command's help"});
    text += "\noptions of every command:\n" + option_lines(every);
    text += "\nThe default library:\n  " + std::string(HAPTIC_DEFAULT_LIBRARY) + "\n";
    return text + "\n" + program_notes;
}

}  // namespace

std::string help_text(const std::string& command) {
    const command_spec* row = find_command(command);
    if (row == nullptr || command == "help") return program_help();
    return command_help(*row);
}

int run_help(const options& opts) {
    // "help show" and "show --help" both give show, "help" alone gives help, and no command gives
    // an empty topic; the last two print the program's text.
    const std::string topic =
            opts.command == "help" && !opts.operands.empty() ? opts.operands[0] : opts.command;
    if (!topic.empty() && find_command(topic) == nullptr) {
        return fail(exit_usage, unknown_command(topic));
    }
    fputs(help_text(topic).c_str(), stdout);
    return exit_ok;
}

}  // namespace inspector
