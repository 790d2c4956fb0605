// Replays fuzz inputs without libFuzzer: every file named on the command line, or every
// file inside a named folder, is passed once to LLVMFuzzerTestOneInput.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size);

namespace {

bool ReplayFile (const std::filesystem::path& path)
{
    std::ifstream in (path, std::ios::binary);
    if (!in) {
        std::fprintf (stderr, "cannot read %s\n", path.string ().c_str ());
        return false;
    }
    const std::vector<char> bytes ((std::istreambuf_iterator<char> (in)), std::istreambuf_iterator<char> ());
    LLVMFuzzerTestOneInput (reinterpret_cast<const std::uint8_t*> (bytes.data ()), bytes.size ());
    return true;
}

}  // namespace

int main (int argc, char** argv)
{
    std::size_t replayed = 0;
    bool ok = true;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path arg (argv[i]);
        if (std::filesystem::is_directory (arg)) {
            for (const auto& entry : std::filesystem::recursive_directory_iterator (arg))
                if (entry.is_regular_file ()) {
                    ok = ReplayFile (entry.path ()) && ok;
                    ++replayed;
                }
        } else {
            ok = ReplayFile (arg) && ok;
            ++replayed;
        }
    }
    std::printf ("replayed %zu inputs\n", replayed);
    // A corpus that went missing must not pass silently.
    return ok && replayed > 0 ? 0 : 1;
}
