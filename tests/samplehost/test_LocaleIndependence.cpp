// Numbers in files, channels, the toolkit and values read the same under a locale whose
// decimal separator is a comma: the program's own global locale and the C library's.
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <locale>
#include <optional>

#include <gtest/gtest.h>
#include <unistd.h>

#include "base/DynamicValue.hpp"
#include "base/XMLChannel.hpp"
#include "samplehost/ProjectFile.hpp"
#include "toolkit/Units.hpp"

using namespace SampleHost;
namespace fs = std::filesystem;

namespace {

struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point () const override { return ','; }
    char do_thousands_sep () const override { return '.'; }
    std::string do_grouping () const override { return "\3"; }
};

// Switches both the C++ global locale and, where the system can provide one, the C
// library's locale to German number formats for the test's lifetime.
class CommaLocale {
public:
    CommaLocale ()
    {
        savedC = std::setlocale (LC_ALL, nullptr);
        const char* generated = nullptr;
        for (const char* name : { "de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8" })
            if (std::setlocale (LC_ALL, name) != nullptr) {
                generated = name;
                break;
            }
        if (generated == nullptr && std::system ("command -v localedef >/dev/null 2>&1") == 0) {
            // No such locale installed: compile one into a folder of our own.
            std::string pattern = (fs::temp_directory_path () / "mirel-locale-XXXXXX").string ();
            folder = ::mkdtemp (pattern.data ());
            const std::string command = "localedef -i de_DE -f UTF-8 '" + (folder / "de_DE.UTF-8").string () + "' >/dev/null 2>&1";
            if (std::system (command.c_str ()) == 0 || fs::exists (folder / "de_DE.UTF-8" / "LC_NUMERIC")) {
                const char* locpath = std::getenv ("LOCPATH");
                savedLocPath = locpath != nullptr ? std::optional<std::string> (locpath) : std::nullopt;
                ::setenv ("LOCPATH", folder.c_str (), 1);
                if (std::setlocale (LC_ALL, "de_DE.UTF-8") != nullptr)
                    generated = "de_DE.UTF-8";
            }
        }
        cLocaleSwitched = generated != nullptr && std::localeconv ()->decimal_point[0] == ',';
        savedGlobal = std::locale::global (std::locale (std::locale::classic (), new CommaDecimal));
        // The global call resets the C locale when the locale has a name; ours has none,
        // but keep the C side as chosen above either way.
        if (generated != nullptr)
            std::setlocale (LC_ALL, generated);
    }
    ~CommaLocale ()
    {
        std::locale::global (savedGlobal);
        std::setlocale (LC_ALL, savedC.c_str ());
        if (!folder.empty ()) {
            if (savedLocPath)
                ::setenv ("LOCPATH", savedLocPath->c_str (), 1);
            else
                ::unsetenv ("LOCPATH");
            fs::remove_all (folder);
        }
    }
    bool IsCLocaleSwitched () const { return cLocaleSwitched; }

private:
    std::string savedC;
    std::locale savedGlobal;
    fs::path folder;
    std::optional<std::string> savedLocPath;
    bool cLocaleSwitched = false;
};

}  // namespace

TEST (LocaleIndependence, NumbersLoadShowParseAndWriteTheSameUnderACommaLocale)
{
    const ProjectFileLoadResult reference = LoadProjectFromFile (Tavi::IO::Location (MIREL_SAMPLE_BUILDING_FILE));
    ASSERT_TRUE (reference.IsOk ()) << reference.error->ToString ();
    const std::string referenceText = WriteProjectToText (*reference.project);
    Tavi::XMLOChannel referenceChannel;
    referenceChannel.Write ("Real", 2.75);

    const CommaLocale comma;
    if (!comma.IsCLocaleSwitched ())
        std::cout << "note: no comma-decimal C locale on this system; only the C++ global locale is switched\n";

    const ProjectFileLoadResult loaded = LoadProjectFromFile (Tavi::IO::Location (MIREL_SAMPLE_BUILDING_FILE));
    ASSERT_TRUE (loaded.IsOk ()) << loaded.error->ToString ();
    EXPECT_EQ (loaded.project->GetFloorStructure ().FindFloor (0)->height, 3.5);
    EXPECT_EQ (WriteProjectToText (*loaded.project), referenceText);

    // Channels.
    Tavi::XMLOChannel oc;
    oc.Write ("Real", 2.75);
    EXPECT_EQ (oc.ToString (), referenceChannel.ToString ());
    Tavi::XMLIChannel ic;
    ASSERT_EQ (ic.OpenText ("<Real>3.5</Real>"), Tavi::NoError);
    double read = 0.0;
    EXPECT_EQ (ic.Read ("Real", read), Tavi::NoError);
    EXPECT_EQ (read, 3.5);

    // Formatting of values and of texts.
    EXPECT_EQ (Tavi::UniString::Printf ("%.2f|%8.3f|%-6.1f|%e|%g", 3.5, -2.25, 1.25, 1234.5, 0.0001).ToUtf8 (),
               "3.50|  -2.250|1.2   |1.234500e+03|0.0001");
    EXPECT_EQ (Tavi::NumValue (3.5).ToDisplayText (2).ToUtf8 (), "3.50");

    // The toolkit shows and reads numbers by its own unit preferences only.
    DG::UnitPreferences metric;
    EXPECT_EQ (DG::NumberToText (2.75, DG::LengthKind, metric).ToUtf8 (), "2.750 m");
    EXPECT_EQ (DG::NumberToText (1234.5, DG::RealKind, metric).ToUtf8 (), "1234.50");
    for (const char* typed : { "3.5", "3,5" })
        EXPECT_EQ (DG::TextToNumber (Tavi::UniString (typed), DG::RealKind, metric), 3.5) << typed;
    EXPECT_EQ (DG::TextToNumber (Tavi::UniString ("2.75 m"), DG::LengthKind, metric), 2.75);
    DG::UnitPreferences imperial;
    imperial.length = { DG::FootDecimalInch, 2 };
    EXPECT_EQ (DG::NumberToText (0.3048 * 2 + 0.0254 * 3.5, DG::LengthKind, imperial).ToUtf8 (), "2'-3.50\"");
}
