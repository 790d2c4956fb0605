#include "Assertions.hpp"

#include <cctype>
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

namespace {

// Length of the operator name that starts at pos ("operator<<", "operator()", ...); 0 when
// none starts there. Its brackets and parentheses must not count as template brackets or
// as the parameter list.
USize OperatorNameLength (const std::string& s, USize pos)
{
    static const std::string keyword = "operator";
    if (s.compare (pos, keyword.size (), keyword) != 0 || (pos > 0 && s[pos - 1] != ':' && s[pos - 1] != ' '))
        return 0;
    USize end = pos + keyword.size ();
    if (s.compare (end, 2, "()") == 0 || s.compare (end, 2, "[]") == 0)
        return end + 2 - pos;
    if (end < s.size () && s[end] == ' ') {
        // A conversion function or operator new / delete: the type or word that follows.
        int angle = 0;
        ++end;
        while (end < s.size () && (std::isalnum (static_cast<unsigned char> (s[end])) || s[end] == '_' || s[end] == ':' ||
                                   s[end] == '*' || s[end] == '&' || s[end] == '<' || (s[end] == '>' && angle > 0) ||
                                   (angle > 0 && (s[end] == ' ' || s[end] == ',')))) {
            angle += s[end] == '<' ? 1 : s[end] == '>' ? -1 : 0;
            ++end;
        }
        return end - pos;
    }
    while (end < s.size () && std::string ("<>=!+-*/%^&|~,").find (s[end]) != std::string::npos)
        ++end;
    return end - pos;
}

// Calls fn (position, character) for every character outside operator names and template
// brackets, until fn returns false.
template <typename Fn>
void ScanOutsideBrackets (const std::string& s, Fn fn)
{
    int angle = 0;
    for (USize i = 0; i < s.size (); ++i) {
        if (const USize op = OperatorNameLength (s, i); op > 0) {
            i += op - 1;
            continue;
        }
        const char c = s[i];
        if (c == '<')
            ++angle;
        else if (c == '>' && angle > 0)
            --angle;
        else if (angle == 0 && !fn (i, c))
            return;
    }
}

}  // namespace

std::string QualifiedFunctionName (const char* prettyFunction)
{
    std::string s (prettyFunction != nullptr ? prettyFunction : "");
    // Cut the parameter list, then drop the return type (up to the last space).
    USize paren = std::string::npos;
    ScanOutsideBrackets (s, [&] (USize i, char c) {
        if (c == '(')
            paren = i;
        return c != '(';
    });
    const std::string head = paren == std::string::npos ? s : s.substr (0, paren);
    USize start = 0;
    ScanOutsideBrackets (head, [&] (USize i, char c) {
        if (c == ' ')
            start = i + 1;
        return true;
    });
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
