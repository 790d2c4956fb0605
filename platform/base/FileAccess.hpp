#pragma once
// Reading and writing whole files, the one way every reader and writer of the system does it.
//
// Reads refuse what is not a regular file (a directory, a device, a pipe) and files larger
// than the read size limit before reading them. Writes go to a fresh temporary file beside
// the target, created exclusively under an unpredictable name (never through a link that
// someone planted), flushed to the disk and renamed over the target; the target keeps its
// permission bits, a target the user may not write is refused, and on every failure the
// temporary file is removed and the target is left as it was.
//
// Failures carry a message that names the file and the operating system's reason
// ("/home/a/x.xml: Permission denied").
#include <string>
#include <string_view>

#include "Types.hpp"

namespace Tavi::IO {

struct FileResult {
    GSErrCode   code = NoError;   // reads: ErrNotFound for a missing file; ErrIO otherwise
    std::string message;          // empty on success

    bool IsOk () const { return code == NoError; }
};

// Largest file a reader takes in; larger files are refused unread. 256 MiB by default.
constexpr UInt64 DefaultReadSizeLimit = UInt64 (256) * 1024 * 1024;
UInt64 GetReadSizeLimit ();
void   SetReadSizeLimit (UInt64 bytes);

// The whole content of a regular file no larger than the read size limit.
FileResult ReadWholeFile (const std::string& path, std::string& content);

// Replaces the file with the content, or creates it; see the header comment.
FileResult WriteFileSafely (const std::string& path, std::string_view content);

// The operating system's text for an errno value ("No space left on device").
std::string SystemErrorText (int errorNumber);

}  // namespace Tavi::IO
