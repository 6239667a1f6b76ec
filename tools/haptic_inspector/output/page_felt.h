// feel's review page, from the one felt report the text and JSON print: per set the grid of
// every record by setting, per vibration its rows, a composition's timing as the HAL sees it,
// and for one vibration asked for, what each setting plays drawn as a record is.
#pragma once

#include "analysis/felt_report.h"
#include "model/page_context.h"
#include "output/page_model.h"

namespace inspector {

page felt_page(const felt_report& report, const page_context& context);

}  // namespace inspector
