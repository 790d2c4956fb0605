#pragma once
// Everything of the host base library in one include.
#include "AttributeIndex.hpp"
#include "Assertions.hpp"
#include "Containers.hpp"
#include "DynamicValue.hpp"
#include "Events.hpp"
#include "Exceptions.hpp"
#include "Guid.hpp"
#include "Ref.hpp"
#include "Types.hpp"
#include "UniString.hpp"
