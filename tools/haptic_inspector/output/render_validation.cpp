// Rendering validate's verdicts: a block per file in text, one JSON document.
#include <stdio.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "formats/vibration_xml.h"
#include "model/printable.h"
#include "output/json_output.h"
#include "output/render.h"
#include "output/terminal_plot.h"
#include "output/text_layout.h"

namespace inspector {

namespace {

std::string count_text(size_t count, const char* one) {
    return std::to_string(count) + " " + one + (count == 1 ? "" : "s");
}

// "valid", "valid, 1 note", "2 faults, 1 note", and for a customization file that breaks a
// whole-file rule what the platform does with it.
std::string verdict_text(const file_verdict& verdict) {
    const size_t faults =
            std::count_if(verdict.findings.begin(), verdict.findings.end(),
                          [](const finding& f) { return f.level == severity::fault; });
    const size_t notes = verdict.findings.size() - faults;
    std::string text = faults == 0 ? "valid" : count_text(faults, "fault");
    if (notes != 0) text += ", " + count_text(notes, "note");
    if (std::any_of(verdict.findings.begin(), verdict.findings.end(), discards_whole_file)) {
        text += ": the platform discards the whole file";
    }
    return text;
}

// Lines of at most columns, those after the first indented four more, so that a finding's
// continuation never reads as a finding of its own. A path and the values a file holds come
// from outside: their control characters are escaped, so that a file cannot drive the terminal.
std::string wrapped(const std::string& outside, size_t indent, int columns) {
    const std::string text = printable(outside);
    const size_t width = columns > static_cast<int>(indent) + 20 ? columns - indent : 20;
    std::string out;
    const std::vector<std::string> lines = wrap(text, width - 4);
    for (size_t i = 0; i < lines.size(); ++i) {
        out += std::string(indent + (i == 0 ? 0 : 4), ' ') + lines[i] + "\n";
    }
    return out;
}

std::string validation_text(const validation_report& report, int columns) {
    std::string text;
    for (const file_verdict& verdict : report.files) {
        if (!verdict.read) {
            text += wrapped(verdict.path + ": " + verdict.error, 0, columns);
            continue;
        }
        text += wrapped(verdict.path + ": " + file_format_name(verdict.format) + ": " +
                                verdict_text(verdict),
                        0, columns);
        for (const finding& f : verdict.findings) {
            std::string line = f.line > 0 ? "line " + std::to_string(f.line) + ": " : "";
            line += f.where + ": " + f.rule + (f.level == severity::note ? " (note): " : ": ") +
                    f.message;
            text += wrapped(line, 2, columns);
        }
    }
    return text;
}

nlohmann::ordered_json validation_json(const validation_report& report) {
    nlohmann::ordered_json files = nlohmann::ordered_json::array();
    bool all_valid = true;
    for (const file_verdict& verdict : report.files) {
        all_valid = all_valid && verdict.valid();
        nlohmann::ordered_json item = {{"path", verdict.path}, {"read", verdict.read}};
        if (!verdict.read) {
            item["error"] = verdict.error;
            files.push_back(item);
            continue;
        }
        item["format"] = file_format_key(verdict.format);
        item["valid"] = verdict.valid();
        nlohmann::ordered_json findings = nlohmann::ordered_json::array();
        for (const finding& f : verdict.findings) {
            nlohmann::ordered_json one = {
                    {"severity", f.level == severity::fault ? "fault" : "note"},
                    {"rule", f.rule},
                    {"where", f.where}};
            one["line"] = f.line > 0 ? nlohmann::ordered_json(f.line) : nullptr;
            one["column"] = f.column > 0 ? nlohmann::ordered_json(f.column) : nullptr;
            one["message"] = f.message;
            findings.push_back(one);
        }
        item["findings"] = findings;
        files.push_back(item);
    }
    return {{"valid", all_valid}, {"files", files}};
}

}  // namespace

bool render(const validation_report& report, output_format format, const render_choices&,
            std::string*) {
    // Text and JSON only: the command's row refuses the rest.
    const std::string text = format == output_format::json
                                     ? json_text(validation_json(report))
                                     : validation_text(report, terminal_columns());
    fputs(text.c_str(), stdout);
    return true;
}

}  // namespace inspector
