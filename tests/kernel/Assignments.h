#pragma once

#include "store/KeyAssignment.h"

namespace clavora::test {

// A key assignment of profile 1, layer 0.
inline KeyAssignment Assign(int keyCode, int type, int value)
{
    KeyAssignment assignment;
    assignment.profile = 1;
    assignment.key_code = keyCode;
    assignment.macro_type = type;
    assignment.macro_value = value;
    return assignment;
}

} // namespace clavora::test
