#include "command_line/command_line.h"

#include <errno.h>
#include <stdlib.h>

#include <map>

#include "command_line/command_table.h"

namespace inspector {

namespace {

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
    for (int j = option.value != nullptr ? value_at + 1 : value_at; j < argc && !later; ++j) {
        later = find_command(argv[j]);
    }
    if (later != nullptr && !takes_option(*later, option.name)) {
        return "unknown option " + std::string(option.name) + " for " + later->name;
    }
    return "options go after the command (haptic_inspector " +
           std::string(later != nullptr ? later->name : "COMMAND") + " " + option.name + " ...)";
}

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
        if (!options_ended && arg == "--") {
            options_ended = true;
            continue;
        }
        if (!options_ended && (arg == "--help" || arg == "-h")) {
            opts->help = true;
            continue;
        }
        if (!options_ended && arg.size() > 2 && starts_with_dashes(arg)) {
            const size_t equals = arg.find('=');
            const std::string name = arg.substr(0, equals);
            // An older name stands for the option it names in this command.
            const option_use* use = command != nullptr ? find_use(*command, name) : nullptr;
            const option_spec* option = find_option(
                    use != nullptr && use->older_name_of != nullptr ? use->older_name_of : name);
            if (const char* reason = refusal(command, name)) {
                *error = reason;
                return false;
            }
            if (command == nullptr && option != nullptr && !option->has(before_command)) {
                *error = misplaced(*option, argc, argv, i + (equals == std::string::npos));
                return false;
            }
            if (option == nullptr || !known_here(command, *option)) {
                *error = command != nullptr ? "unknown option " + name + " for " + command->name
                                            : "unknown option " + name;
                return false;
            }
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
                value = argv[++i];
            } else {
                // "--out --format wav" means a forgotten value, not a folder named --format.
                *error = i + 1 < argc ? "option " + name + " needs a value, not " + argv[i + 1]
                                      : "option " + name + " needs a value";
                return false;
            }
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
                *error = "unknown command '" + arg + "'";
                return false;
            }
            opts->command = arg;
            continue;
        }
        const bool rest = !command->operands.empty() && command->operands.back().repeats &&
                          opts->operands.size() >= command->operands.size();
        if (opts->operands.size() == command->operands.size() && !rest) {
            *error = "unexpected argument '" + arg + "' for " + command->name;
            return false;
        }
        opts->operands.push_back(arg);
    }
    if (!opts->library) opts->library = default_library;
    return true;
}

bool check_usage(options* opts, std::string* error) {
    const command_spec& command = *find_command(opts->command);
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
        if (given.size() > 1) {
            *error = given[0] + " and " + given[1] + " exclude each other";
            return false;
        }
    }
    for (size_t i = 0; i < command.operands.size(); ++i) {
        const operand_spec& operand = command.operands[i];
        if (i >= opts->operands.size()) {
            if (operand.optional) break;
            *error = command.operands_missing;
            return false;
        }
        if (operand.accept != nullptr && !operand.accept(opts->operands[i], opts, error)) {
            return false;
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
        if (option.accept != nullptr && !option.accept(value, opts, error)) return false;
        if (use != nullptr && use->accept != nullptr && !use->accept(value, opts, error)) {
            return false;
        }
    }
    return true;
}

bool parse_number(const std::string& text, uint32_t* number, std::string* error) {
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const std::string digits = hex ? text.substr(2) : text;
    const char* allowed = hex ? "0123456789abcdefABCDEF" : "0123456789";
    // strtoul alone would take signs, blanks and a trailing remainder.
    if (digits.empty() || digits.find_first_not_of(allowed) != std::string::npos) {
        *error = "not a number: '" + text + "' (give it in decimal, or in hex after 0x)";
        return false;
    }
    errno = 0;
    const unsigned long long value = strtoull(digits.c_str(), nullptr, hex ? 16 : 10);
    if (errno == ERANGE || value > UINT32_MAX) {
        *error = "number out of range: " + text + " (effect numbers have 32 bits)";
        return false;
    }
    *number = static_cast<uint32_t>(value);
    return true;
}

}  // namespace inspector
