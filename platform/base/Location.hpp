#pragma once
// File locations of the native file system. Paths reach the library only through file
// dialogs; every reader and writer checks IsLegal before touching the file system.
#include <string>

#include "Types.hpp"

namespace Tavi::IO {

class Location {
public:
    Location () = default;
    explicit Location (std::string path) : path (std::move (path)) {}
    explicit Location (const char* path) : path (path != nullptr ? path : "") {}

    bool IsEmpty () const { return path.empty (); }

    // A legal location is an absolute, valid UTF-8 path without NUL bytes, without empty,
    // "." or ".." components, with components of at most 255 bytes and at most 4095 bytes
    // in all. Relative and climbing paths are refused so that a location always names
    // exactly what the user chose.
    bool IsLegal () const;

    const std::string& ToString () const { return path; }
    // Last component ("Walls.xml" of "/home/a/Walls.xml"); empty for "/" or an empty location.
    std::string GetLastLocalName () const;
    // Appends one component; a name containing '/' is refused with ErrParam.
    GSErrCode AppendToLocal (const std::string& name);
    // Drops the last component; returns false when there is none.
    bool DeleteLastLocalName ();

    bool operator== (const Location& other) const = default;

private:
    std::string path;
};

}  // namespace Tavi::IO
