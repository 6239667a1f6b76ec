// The commands' own parts: each chooses its analysis and its options, from what the driver
// loaded as its row asks (command_rows.cpp), and leaves the report for the driver to render.
#pragma once

#include "commands/driver.h"

namespace inspector {

void analyse_list(const options& opts, const loaded& in, command_report* report,
                  command_result* result);
void analyse_show(const options& opts, const loaded& in, command_report* report,
                  command_result* result);
void analyse_export(const options& opts, const loaded& in, command_report* report,
                    command_result* result);
void analyse_plot(const options& opts, const loaded& in, command_report* report,
                  command_result* result);
void analyse_diff(const options& opts, const loaded& in, command_report* report,
                  command_result* result);
void analyse_compose(const options& opts, const loaded& in, command_report* report,
                     command_result* result);
void analyse_check(const options& opts, const loaded& in, command_report* report,
                   command_result* result);
void analyse_feel(const options& opts, const loaded& in, command_report* report,
                  command_result* result);
void analyse_validate(const options& opts, const loaded& in, command_report* report,
                      command_result* result);

// Whether path names an image plot can write (.png or .svg, in any case).
bool is_plot_file(const std::string& path);

}  // namespace inspector
