/*
 * Copies the generated names into strings during static initialisation, keeping their order.
 */
#include "model/set_name_list.h"

#include <iterator>

#include "set_names.h"

namespace inspector {

const std::vector<std::string> set_names(std::begin(haptic::set_names),
                                         std::end(haptic::set_names));

}  // namespace inspector
