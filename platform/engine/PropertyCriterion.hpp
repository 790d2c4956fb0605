#pragma once
// The property criterion lives with its condition.
#include "engine/PropertyCondition.hpp"
