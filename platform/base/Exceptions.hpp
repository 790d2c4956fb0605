#pragma once
// Exceptions of the host base library. States that must not occur throw these.
#include <stdexcept>
#include <string>

#include "Types.hpp"

namespace Tavi {

class Exception : public std::runtime_error {
public:
    explicit Exception (const std::string& message, Int32 code = 0) : std::runtime_error (message), code (code) {}
    Int32 GetCode () const { return code; }
    std::string GetMessage () const { return what (); }

private:
    Int32 code;
};

// Dereferencing a null counted reference.
class NullReferenceException : public Exception {
public:
    NullReferenceException () : Exception ("Null reference.") {}
};

// A programming error: carries a fixed message, the source file name without extension,
// the line and a negative error code. It is the language's logic error, so callers that
// handle std::logic_error see it as one; it is not a Tavi::Exception, which reports
// failures of the run rather than of the program.
class LogicErrorException : public std::logic_error {
public:
    LogicErrorException (const std::string& message, const std::string& sourceFile, Int32 line, Int32 code)
        : std::logic_error (message), sourceFile (sourceFile), line (line), code (code) {}

    Int32 GetCode () const { return code; }
    std::string GetMessage () const { return what (); }
    const std::string& GetSourceFile () const { return sourceFile; }
    Int32 GetLine () const { return line; }

private:
    std::string sourceFile;
    Int32 line;
    Int32 code;
};

class IllegalArgumentException : public Exception {
public:
    explicit IllegalArgumentException (Int32 code = ErrParam, const std::string& message = "Illegal argument.")
        : Exception (message, code) {}
};

class IllegalReferenceException : public Exception {
public:
    IllegalReferenceException () : Exception ("Illegal reference.") {}
};

// Source file name without directory and extension, as logic errors carry it.
std::string SourceFileStem (const char* path);

}  // namespace Tavi

// Throws the logic-error exception for the current source location.
#define TAVI_THROW_LOGIC_ERROR(message, code) \
    throw ::Tavi::LogicErrorException ((message), ::Tavi::SourceFileStem (__FILE__), __LINE__, (code))
