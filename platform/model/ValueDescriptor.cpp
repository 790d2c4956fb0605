/*
 * Defines the descriptor base's virtual destructor in one translation unit.
 */
#include "model/ValueDescriptor.hpp"

namespace Property {

ValueDescriptor::~ValueDescriptor () = default;

}  // namespace Property
