/*
 * Copies a run of values whole, or reduces it to one low and high pair per column, raising the
 * stride to match. The input may itself be such pairs.
 */
#include "output/trace_envelope.h"

#include <algorithm>

namespace inspector {

trace_envelope envelope_of(const plot_values& values, size_t stride, size_t max_values) {
    trace_envelope out;
    out.stride = std::max<size_t>(stride, 1);
    // A limit below 2 would make columns zero and the division below invalid.
    if (values.count <= max_values || max_values < 2) {
        out.values.reserve(values.count);
        for (size_t i = 0; i < values.count; ++i) out.values.push_back(values.at(i));
        return out;
    }
    // A unit is what one time step holds: a sample, or an envelope's pair.
    const size_t per_unit = out.stride > 1 ? 2 : 1;
    const size_t units = (values.count + per_unit - 1) / per_unit;
    const size_t columns = max_values / 2;
    // Rounded up: 20000 samples with a limit of 8192 give 4096 columns, 5 samples each, so 4000
    // pairs.
    const size_t units_per_column = (units + columns - 1) / columns;
    out.stride *= units_per_column;
    const size_t per_column = units_per_column * per_unit;
    for (size_t first = 0; first < values.count; first += per_column) {
        const size_t end = std::min(values.count, first + per_column);
        double low = values.at(first), high = low;
        for (size_t i = first + 1; i < end; ++i) {
            low = std::min(low, values.at(i));
            high = std::max(high, values.at(i));
        }
        out.values.push_back(low);
        out.values.push_back(high);
    }
    return out;
}

}  // namespace inspector
