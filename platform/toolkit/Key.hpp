#pragma once
// Keys for hot keys: printable keys are their code points, special keys negative codes.
#include "toolkit/Geometry.hpp"

namespace DG {
namespace Key {

using Code = Int32;

enum Special : Int32 {
    Return    = -1,
    Enter     = -2,
    Escape    = -3,
    Tab       = -4,
    Left      = -5,
    Right     = -6,
    Up        = -7,
    Down      = -8,
    Home      = -9,
    End       = -10,
    Delete    = -11,   // forward delete; lists use it to remove rows
    Backspace = -12,
    PageUp    = -13,
    PageDown  = -14
};

enum Modifier : Int32 {
    NoModifier = 0x0,
    Command    = 0x1,
    Option     = 0x2,
    Shift      = 0x4
};

}  // namespace Key
}  // namespace DG
