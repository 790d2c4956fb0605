#pragma once
// Fixed-width integer names of the host base library.
#include <cstddef>
#include <cstdint>

namespace Tavi {

using Int8   = std::int8_t;
using UInt8  = std::uint8_t;
using Int16  = std::int16_t;
using UInt16 = std::uint16_t;
using Int32  = std::int32_t;
using UInt32 = std::uint32_t;
using Int64  = std::int64_t;
using UInt64 = std::uint64_t;
using USize  = std::size_t;

// Status codes: 0 success; negative codes are errors.
using GSErrCode = Int32;
constexpr GSErrCode NoError = 0;
constexpr GSErrCode Error = -7003;          // the library's own refusal
constexpr GSErrCode ErrParam = -50;         // illegal argument
constexpr GSErrCode ErrIO = -36;            // file or channel failure
constexpr GSErrCode ErrEndOfData = -39;     // read past the end of the data or of a frame
constexpr GSErrCode ErrNotFound = -43;      // no such object or file
constexpr GSErrCode ErrBadFormat = -7100;   // malformed outside input
constexpr GSErrCode ErrVersion = -7101;     // unknown class or version in a frame

}  // namespace Tavi
