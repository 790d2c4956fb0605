#pragma once
// Developer assertions: a failed check is reported to the installed reporter with the
// source file, the qualified function name, the line and the expression text, and
// execution continues.
#include <functional>
#include <string>
#include <vector>

#include "Types.hpp"

namespace Tavi {

struct AssertionReport {
    std::string sourceFile;     // file name without directory
    std::string function;       // qualified function name, e.g. "IFCPropertyValue::GetValueType"
    Int32       line = 0;
    std::string text;           // expression text or message
};

class IAssertionReporter {
public:
    virtual ~IAssertionReporter ();
    virtual void Report (const AssertionReport& report) = 0;
};

// The reporter in force; the default one prints to stderr. Passing nullptr restores it.
// Returns the previous reporter.
IAssertionReporter* SetAssertionReporter (IAssertionReporter* reporter);
IAssertionReporter& GetAssertionReporter ();

void ReportAssertion (const char* sourceFile, const std::string& function, Int32 line, const std::string& text);

// "Ns::Class::Function" out of a compiler's pretty function signature.
std::string QualifiedFunctionName (const char* prettyFunction);

// Collects reports while alive; installs itself and restores the previous reporter.
class CapturingAssertionReporter : public IAssertionReporter {
public:
    CapturingAssertionReporter ();
    ~CapturingAssertionReporter () override;
    CapturingAssertionReporter (const CapturingAssertionReporter&) = delete;
    CapturingAssertionReporter& operator= (const CapturingAssertionReporter&) = delete;

    void Report (const AssertionReport& report) override;

    const std::vector<AssertionReport>& GetReports () const { return reports; }
    USize GetCount () const { return reports.size (); }
    void Clear () { reports.clear (); }

private:
    std::vector<AssertionReport> reports;
    IAssertionReporter* previous;
};

}  // namespace Tavi

// Evaluates to the condition; reports when it is false.
#define DBASSERT(cond) \
    ((cond) ? true : (::Tavi::ReportAssertion (__FILE__, ::Tavi::QualifiedFunctionName (__PRETTY_FUNCTION__), __LINE__, #cond), false))
// Reports a message unconditionally (impossible branches that may continue).
#define DBBREAK_STR(message) \
    ::Tavi::ReportAssertion (__FILE__, ::Tavi::QualifiedFunctionName (__PRETTY_FUNCTION__), __LINE__, (message))
