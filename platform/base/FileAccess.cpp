#include "FileAccess.hpp"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Guid.hpp"

namespace Tavi::IO {

namespace {

std::atomic<UInt64> readSizeLimit { DefaultReadSizeLimit };

FileResult Failure (const std::string& path, int errorNumber)
{
    return { errorNumber == ENOENT ? ErrNotFound : ErrIO, path + ": " + SystemErrorText (errorNumber) };
}

FileResult Failure (const std::string& path, const std::string& reason)
{
    return { ErrIO, path + ": " + reason };
}

// Closes the descriptor on every path out; errors of an explicit Close are reported.
class Descriptor {
public:
    explicit Descriptor (int fd) : fd (fd) {}
    ~Descriptor ()
    {
        if (fd >= 0)
            ::close (fd);
    }
    Descriptor (const Descriptor&) = delete;
    Descriptor& operator= (const Descriptor&) = delete;

    int Get () const { return fd; }
    bool Close ()
    {
        const int result = ::close (fd);
        fd = -1;
        return result == 0;
    }

private:
    int fd;
};

bool WriteAll (int fd, std::string_view content)
{
    const char* next = content.data ();
    std::size_t left = content.size ();
    while (left > 0) {
        const ssize_t written = ::write (fd, next, left);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        next += written;
        left -= std::size_t (written);
    }
    return true;
}

// The folder part of the path as given, so that the system resolves it, links and ".." included.
std::string FolderOf (const std::string& path)
{
    const std::size_t slash = path.rfind ('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr (0, slash);
}

std::string NameOf (const std::string& path)
{
    const std::size_t slash = path.rfind ('/');
    return slash == std::string::npos ? path : path.substr (slash + 1);
}

}  // namespace

UInt64 GetReadSizeLimit ()
{
    return readSizeLimit.load ();
}

void SetReadSizeLimit (UInt64 bytes)
{
    readSizeLimit.store (bytes);
}

std::string SystemErrorText (int errorNumber)
{
    char buffer[256] = {};
    // The GNU strerror_r returns its text, which need not be the buffer.
#if defined(__GLIBC__) && defined(_GNU_SOURCE)
    return ::strerror_r (errorNumber, buffer, sizeof buffer);
#else
    if (::strerror_r (errorNumber, buffer, sizeof buffer) != 0)
        return "error " + std::to_string (errorNumber);
    return buffer;
#endif
}

FileResult ReadWholeFile (const std::string& path, std::string& content)
{
    content.clear ();
    // Non-blocking, so that opening a pipe nobody writes to does not hang before it is refused.
    Descriptor file (::open (path.c_str (), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (file.Get () < 0)
        return Failure (path, errno);
    struct stat status {};
    if (::fstat (file.Get (), &status) != 0)
        return Failure (path, errno);
    if (S_ISDIR (status.st_mode))
        return Failure (path, EISDIR);
    if (!S_ISREG (status.st_mode))
        return Failure (path, "not a regular file");
    const UInt64 limit = GetReadSizeLimit ();
    if (UInt64 (status.st_size) > limit)
        return Failure (path, "the file is larger than the limit of " + std::to_string (limit) + " bytes");
    content.reserve (std::size_t (status.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read (file.Get (), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            const int error = errno;
            content.clear ();
            return Failure (path, error);
        }
        if (got == 0)
            break;
        // The file may grow while it is read.
        if (content.size () + std::size_t (got) > limit) {
            content.clear ();
            return Failure (path, "the file is larger than the limit of " + std::to_string (limit) + " bytes");
        }
        content.append (buffer, std::size_t (got));
    }
    return {};
}

namespace {

// The file a link at the path points to, so that a save replaces that file and the link
// stays; the path itself otherwise.
std::string ResolvedTarget (const std::string& path)
{
    struct stat link {};
    if (::lstat (path.c_str (), &link) != 0 || !S_ISLNK (link.st_mode))
        return path;
    char* resolved = ::realpath (path.c_str (), nullptr);
    if (resolved == nullptr)
        return path;
    std::string result (resolved);
    std::free (resolved);
    return result;
}

FileResult WriteFile (const std::string& givenPath, std::string_view content)
{
    if (givenPath.empty () || givenPath.back () == '/')
        return Failure (givenPath, EISDIR);
    const std::string path = ResolvedTarget (givenPath);
    struct stat target {};
    bool replacing = false;
    if (::stat (path.c_str (), &target) == 0) {
        if (S_ISDIR (target.st_mode))
            return Failure (givenPath, EISDIR);
        if (!S_ISREG (target.st_mode))
            return Failure (givenPath, "not a regular file");
        // A file nobody may write is read-only, also for a user the system would let through.
        if (::access (path.c_str (), W_OK) != 0)
            return Failure (givenPath, errno);
        if ((target.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
            return Failure (givenPath, EACCES);
        replacing = true;
    } else if (errno != ENOENT) {
        return Failure (givenPath, errno);
    }

    const std::string folder = FolderOf (path);
    const std::string stem = folder + (folder == "/" ? "" : "/") + "." + NameOf (path) + ".";
    std::string temporary;
    int fd = -1;
    // O_EXCL with O_CREAT never follows a link at the name, and the name is unpredictable.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = stem + Guid::Generate ().ToString (Guid::Case::Lower, false).substr (0, 13) + ".tmp";
        fd = ::open (temporary.c_str (), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return Failure (givenPath, errno);
    }
    if (fd < 0)
        return Failure (givenPath, EEXIST);
    Descriptor file (fd);
    const auto fail = [&] (int errorNumber) {
        ::unlink (temporary.c_str ());
        return Failure (givenPath, errorNumber);
    };
    if (replacing && ::fchmod (file.Get (), target.st_mode & 07777) != 0)
        return fail (errno);
    if (!WriteAll (file.Get (), content))
        return fail (errno);
    if (::fsync (file.Get ()) != 0)
        return fail (errno);
    if (!file.Close ())
        return fail (errno);
    if (::rename (temporary.c_str (), path.c_str ()) != 0)
        return fail (errno);
    // Makes the rename itself durable; the file is in place whatever this gives.
    Descriptor directory (::open (folder.c_str (), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.Get () >= 0)
        ::fsync (directory.Get ());
    return {};
}

}  // namespace

FileResult WriteFileSafely (const std::string& path, std::string_view content)
{
    FileResult result = WriteFile (path, content);
    if (!result.IsOk ())
        result.code = ErrIO;
    return result;
}

}  // namespace Tavi::IO
