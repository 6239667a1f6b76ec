// Looking up the command table's rows (commands/command_rows.cpp holds them).
#include "command_line/command_table.h"

#include <algorithm>

namespace inspector {

// The scan compares text, not pointers, since name is a std::string. The row returned lies in the
// static table, so the pointer stays good for the whole run.
const command_spec* find_command(const std::string& name) {
    for (const command_spec& command : command_table()) {
        if (name == command.name) return &command;
    }
    return nullptr;
}

const option_spec* find_option(const std::string& name) {
    for (const option_spec& option : option_table()) {
        if (name == option.name) return &option;
    }
    return nullptr;
}

const option_use* find_use(const command_spec& command, const std::string& name) {
    for (const option_use& use : command.taken) {
        if (name == use.name) return &use;
    }
    return nullptr;
}

// A row of the command's own wins before the refusals are read. Otherwise the option must exist,
// carry every_command and not be refused: validate refuses --library, so it is not taken there.
bool takes_option(const command_spec& command, const std::string& name) {
    if (find_use(command, name) != nullptr) return true;
    const option_spec* option = find_option(name);
    if (option == nullptr || !option->has(every_command)) return false;
    return std::none_of(command.refused.begin(), command.refused.end(),
                        [&](const auto& refusal) { return name == refusal.first; });
}

std::vector<std::string> options_of(const command_spec& command) {
    std::vector<std::string> names;
    for (const option_use& use : command.taken) {
        if (use.older_name_of == nullptr) names.push_back(use.name);
    }
    for (const option_spec& option : option_table()) {
        // A command that also listed an every_command option in taken would get its name twice
        // here.
        if (option.has(every_command) && takes_option(command, option.name)) {
            names.push_back(option.name);
        }
    }
    return names;
}

}  // namespace inspector
