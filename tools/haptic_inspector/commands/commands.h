// The inspector's commands; each returns the program's exit status. Their syntax and help are
// rows of the command table (command_rows.cpp, beside them).
#pragma once

#include "command_line/command_line.h"

namespace inspector {

// Each loads its library (diff: its two) through haptic_loader, in a process of its own.
int run_list(const options& opts);
int run_show(const options& opts);
int run_export(const options& opts);
int run_plot(const options& opts);
int run_diff(const options& opts);
int run_compose(const options& opts);
int run_check(const options& opts);
int run_feel(const options& opts);

// Whether path names an image plot can write (.png or .svg, in any case).
bool is_plot_file(const std::string& path);

}  // namespace inspector
