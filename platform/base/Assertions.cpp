#include "Assertions.hpp"

#include <cstdio>

namespace Tavi {

IAssertionReporter::~IAssertionReporter () = default;

namespace {

class StderrReporter : public IAssertionReporter {
public:
    void Report (const AssertionReport& report) override
    {
        std::fprintf (stderr, "Assertion failed: %s (%s, %s:%d)\n", report.text.c_str (), report.function.c_str (),
                      report.sourceFile.c_str (), report.line);
    }
};

StderrReporter defaultReporter;
IAssertionReporter* currentReporter = &defaultReporter;

}  // namespace

IAssertionReporter* SetAssertionReporter (IAssertionReporter* reporter)
{
    IAssertionReporter* previous = currentReporter;
    currentReporter = reporter != nullptr ? reporter : &defaultReporter;
    return previous;
}

IAssertionReporter& GetAssertionReporter ()
{
    return *currentReporter;
}

void ReportAssertion (const char* sourceFile, const std::string& function, Int32 line, const std::string& text)
{
    std::string file (sourceFile != nullptr ? sourceFile : "");
    const auto slash = file.find_last_of ("/\\");
    if (slash != std::string::npos)
        file.erase (0, slash + 1);
    currentReporter->Report (AssertionReport { file, function, line, text });
}

std::string QualifiedFunctionName (const char* prettyFunction)
{
    std::string s (prettyFunction != nullptr ? prettyFunction : "");
    // Cut the parameter list: the first '(' that is not part of "operator()".
    USize paren = std::string::npos;
    int angle = 0;
    for (USize i = 0; i < s.size (); ++i) {
        const char c = s[i];
        if (c == '<')
            ++angle;
        else if (c == '>' && angle > 0)
            --angle;
        else if (c == '(' && angle == 0) {
            if (i >= 8 && s.compare (i - 8, 8, "operator") == 0 && i + 1 < s.size () && s[i + 1] == ')')
                continue;
            paren = i;
            break;
        }
    }
    std::string head = paren == std::string::npos ? s : s.substr (0, paren);
    // Drop the return type: the last space outside template brackets.
    angle = 0;
    USize start = 0;
    for (USize i = 0; i < head.size (); ++i) {
        const char c = head[i];
        if (c == '<')
            ++angle;
        else if (c == '>' && angle > 0)
            --angle;
        else if (c == ' ' && angle == 0)
            start = i + 1;
    }
    return head.substr (start);
}

CapturingAssertionReporter::CapturingAssertionReporter () : previous (SetAssertionReporter (this)) {}

CapturingAssertionReporter::~CapturingAssertionReporter ()
{
    SetAssertionReporter (previous);
}

void CapturingAssertionReporter::Report (const AssertionReport& report)
{
    reports.push_back (report);
}

}  // namespace Tavi
