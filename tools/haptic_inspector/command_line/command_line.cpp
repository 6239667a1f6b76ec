/*
 * Reads the command line in two passes, both driven by the command and option tables.
 * parse_command_line walks argv once, finds the command, and stores option texts and operands,
 * noting each option's name in given. check_usage then runs on that result and applies the
 * command's own rules: exclusions, operands, required options, choices and formats. Either pass
 * stops at the first problem with a reason in error, and opts may by then be partly filled.
 */
#include "command_line/command_line.h"

#include <algorithm>
#include <map>

#include "analysis/near_names.h"
#include "command_line/command_table.h"
#include "profile_names.h"

namespace inspector {

namespace {

// Shorter text such as "" or "-" compares unequal, so it needs no length check. "--" itself does
// count.
bool starts_with_dashes(const std::string& text) {
    return text.compare(0, 2, "--") == 0;
}

// "a", "a or b", "a, b or c".
std::string alternatives(const std::vector<choice_spec>& choices) {
    std::string list;
    for (size_t i = 0; i < choices.size(); ++i) {
        list += (i == 0                    ? ""
                 : i + 1 == choices.size() ? " or "
                                           : ", ") +
                std::string(choices[i].value);
    }
    return list;
}

// Whether command takes option here: before the command, only those marked for it.
bool known_here(const command_spec* command, const option_spec& option) {
    return command != nullptr ? takes_option(*command, option.name) : option.has(before_command);
}

// A refusal that the command gives a reason for, or null.
const char* refusal(const command_spec* command, const std::string& name) {
    // Before the command there is nothing to look up, so an option this command refuses can get
    // past here. check_usage goes through the refused list again for that case.
    if (command == nullptr) return nullptr;
    for (const auto& [option, reason] : command->refused) {
        if (name == option) return reason;
    }
    return nullptr;
}

// Why option, given before the command, is refused; the command is looked for after the
// option (and after its value at argv[value_at], where it takes one).
std::string misplaced(const option_spec& option, int argc, char** argv, int value_at) {
    const command_spec* later = nullptr;
    // Skips the option's value, so that a value spelt like a command is not taken for one. For a
    // valued option at argv[1] with its value in argv[2], value_at is 2 and the search starts at
    // 3; with the value after "=", value_at is 1 and it starts at 2.
    for (int j = option.value != nullptr ? value_at + 1 : value_at; j < argc && !later; ++j) {
        later = find_command(argv[j]);
    }
    // Advising the user to move the option would be no help when the command found does not take
    // it.
    if (later != nullptr && !takes_option(*later, option.name)) {
        return "unknown option " + std::string(option.name) + " for " + later->name;
    }
    return "options go after the command (haptic_inspector " +
           std::string(later != nullptr ? later->name : "COMMAND") + " " + option.name + " ...)";
}

// The names of the commands, for a suggestion.
std::vector<std::string> command_names() {
    std::vector<std::string> names;
    for (const command_spec& command : command_table()) names.push_back(command.name);
    return names;
}

// The options that may stand here, for a suggestion.
std::vector<std::string> option_names(const command_spec* command) {
    if (command != nullptr) return options_of(*command);
    std::vector<std::string> names;
    for (const option_spec& option : option_table()) {
        if (option.has(before_command)) names.push_back(option.name);
    }
    return names;
}

// Records the option under its table name even when an older name was typed, so check_usage can
// look it up in given by that one name. flag and text are pointers to members of options, and a
// null one is left alone.
void store(const option_spec& option, const std::string& value, options* opts) {
    if (option.flag != nullptr) opts->*option.flag = true;
    if (option.text != nullptr) opts->*option.text = value;
    opts->given.insert(option.name);
}

}  // namespace

bool parse_command_line(int argc, char** argv, const std::string& default_library, options* opts,
                        std::string* error) {
    const command_spec* command = nullptr;
    std::map<std::string, std::string> typed;  // each option given, by the name it was given as
    bool options_ended = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Only the first "--" is swallowed. Everything after it is a command or an operand, a
        // second "--" included.
        if (!options_ended && arg == "--") {
            options_ended = true;
            continue;
        }
        if (!options_ended && (arg == "--help" || arg == "-h")) {
            // Parsing goes on after this, so a later mistake still makes the call fail with help
            // already set.
            opts->help = true;
            continue;
        }
        // Arguments with a single dash, other than -h, are not options here: they fall through and
        // are read as the command or an operand.
        if (!options_ended && arg.size() > 2 && starts_with_dashes(arg)) {
            const size_t equals = arg.find('=');
            const std::string name = arg.substr(0, equals);
            // An older name stands for the option it names in this command.
            const option_use* use = command != nullptr ? find_use(*command, name) : nullptr;
            const option_spec* option = find_option(
                    use != nullptr && use->older_name_of != nullptr ? use->older_name_of : name);
            // Comes before the general checks so that the command's own reason wins over "unknown
            // option".
            if (const char* reason = refusal(command, name)) {
                *error = reason;
                return false;
            }
            if (command == nullptr && option != nullptr && !option->has(before_command)) {
                *error = misplaced(*option, argc, argv, i + (equals == std::string::npos));
                return false;
            }
            if (option == nullptr || !known_here(command, *option)) {
                *error = (command != nullptr ? "unknown option " + name + " for " + command->name
                                             : "unknown option " + name) +
                         did_you_mean(name, option_names(command));
                return false;
            }
            // Keyed by the table name, so an option given once by an older name and once by its
            // present one is still caught as a repeat.
            if (const auto earlier = typed.find(option->name); earlier != typed.end()) {
                *error = earlier->second == name
                                 ? "option " + name + " is given twice"
                                 : "option " + std::string(option->name) + " is given twice, as " +
                                           earlier->second + " and as " + name;
                return false;
            }
            typed[option->name] = name;
            std::string value;
            if (option->value == nullptr) {
                if (equals != std::string::npos) {
                    *error = "option " + name + " takes no value";
                    return false;
                }
            } else if (equals != std::string::npos) {
                value = arg.substr(equals + 1);
            } else if (i + 1 < argc && !starts_with_dashes(argv[i + 1])) {
                // Advancing i keeps the loop from reading the value again as an argument. A value
                // with a single dash, such as -1, is accepted.
                value = argv[++i];
            } else {
                // "--out --format wav" means a forgotten value, not a folder named --format.
                *error = i + 1 < argc ? "option " + name + " needs a value, not " + argv[i + 1]
                                      : "option " + name + " needs a value";
                return false;
            }
            // Catches both an empty text after "=" and an empty argument of its own.
            if (option->value != nullptr && value.empty() && !option->has(empty_allowed)) {
                *error = "option " + name + " needs a value, not an empty one";
                return false;
            }
            store(*option, value, opts);
            continue;
        }
        if (command == nullptr) {
            command = find_command(arg);
            if (command == nullptr) {
                *error = unknown_command(arg);
                return false;
            }
            opts->command = arg;
            continue;
        }
        // Once each operand has its argument, a repeating last one takes all that follow. With two
        // operands of which the second repeats, the third argument is accepted; without the repeat
        // it is refused below, as is the first argument to a command with no operands.
        const bool rest = !command->operands.empty() && command->operands.back().repeats &&
                          opts->operands.size() >= command->operands.size();
        if (opts->operands.size() == command->operands.size() && !rest) {
            *error = "unexpected argument '" + arg + "' for " + command->name;
            return false;
        }
        opts->operands.push_back(arg);
    }
    // The default is not entered in given, which therefore still holds only what was typed.
    if (!opts->library) opts->library = default_library;
    return true;
}

std::string unknown_command(const std::string& name) {
    return "unknown command '" + name + "'" + did_you_mean(name, command_names());
}

std::optional<std::string> near_profile_name(const options& opts) {
    if (!opts.profile) return std::nullopt;
    const std::vector<std::string> names(std::begin(haptic::profile_names),
                                         std::end(haptic::profile_names));
    // All names are checked for an exact match first, since a valid name could be one edit away
    // from another and would otherwise draw a suggestion.
    for (const std::string& name : names) {
        if (*opts.profile == name) return std::nullopt;
    }
    for (const std::string& name : names) {
        // Only a distance of exactly 1 counts, and the first such name in table order is returned.
        if (edit_distance(*opts.profile, name) == 1) return name;
    }
    return std::nullopt;
}

bool check_usage(options* opts, std::string* error) {
    // opts->command must name a command in the table, because the result is dereferenced without a
    // check.
    const command_spec& command = *find_command(opts->command);
    // Parsed first, for the checks below that depend on it; a value that names no format is
    // refused with the command's choices further on.
    if (opts->format) opts->output = format_named(*opts->format).value_or(output_format::text);
    for (const auto& [option, reason] : command.refused) {
        if (opts->given.count(option) != 0) {  // given before the command
            *error = reason;
            return false;
        }
    }
    for (const std::vector<const char*>& group : command.exclusive) {
        std::vector<std::string> given;
        for (const char* name : group) {
            if (opts->given.count(name) != 0) given.push_back(name);
        }
        // The message names the first two of the group in the table's order, not in the order
        // typed.
        if (given.size() > 1) {
            *error = given[0] + " and " + given[1] + " exclude each other";
            return false;
        }
    }
    for (size_t i = 0; i < command.operands.size(); ++i) {
        const operand_spec& operand = command.operands[i];
        if (i >= opts->operands.size()) {
            // Ends the whole loop, so operands listed after a missing optional one are not
            // checked: a required one has to stand before the optional ones.
            if (operand.optional) break;
            *error = command.operands_missing;
            return false;
        }
        // The last operand, when it repeats, checks each argument it takes.
        const size_t last = operand.repeats ? opts->operands.size() : i + 1;
        // If the second of two operands repeats and four arguments were given, i is 1 and last is
        // 4, so its check sees arguments 1 to 3.
        for (size_t at = i; at < last && operand.accept != nullptr; ++at) {
            if (!operand.accept(opts->operands[at], opts, error)) return false;
        }
    }
    for (const option_use& use : command.taken) {
        if (use.required && opts->given.count(use.name) == 0) {
            *error = command.name + std::string(" needs ") + use.name +
                     (use.choices.empty() ? "" : " " + alternatives(use.choices));
            return false;
        }
    }
    for (const std::string& name : options_of(command)) {
        const option_spec& option = *find_option(name);
        // Options without a text have no value to check. For the rest, store filled the text when
        // it noted the name in given, so the dereference below holds.
        if (opts->given.count(name) == 0 || option.text == nullptr) continue;
        const std::string& value = *(opts->*option.text);
        const option_use* use = find_use(command, name);
        if (use != nullptr && !use->choices.empty()) {
            bool listed = false;
            for (const choice_spec& choice : use->choices) listed |= value == choice.value;
            if (!listed) {
                *error = "unknown " + name.substr(2) + " '" + value + "' (" +
                         alternatives(use->choices) + ")";
                return false;
            }
        }
        // The option's own check runs before the command's, so the command's sees only values that
        // the option accepts everywhere.
        if (option.accept != nullptr && !option.accept(value, opts, error)) return false;
        if (use != nullptr && use->accept != nullptr && !use->accept(value, opts, error)) {
            return false;
        }
    }
    // Runs once each value has passed on its own, and before the rules, which compare against
    // opts->output as it stands after this call.
    if (command.finish != nullptr && !command.finish(opts, error)) return false;
    for (const usage_rule& rule : command.rules) {
        const bool format = std::find(rule.formats.begin(), rule.formats.end(), opts->output) !=
                            rule.formats.end();
        // rule.given says which state is the error: true refuses the option under the listed
        // formats, false refuses its absence.
        if (format && (opts->given.count(rule.option) != 0) == rule.given) {
            *error = rule.message;
            return false;
        }
    }
    return true;
}

}  // namespace inspector
