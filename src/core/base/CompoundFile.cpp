/*
 * Reads and writes the project's compound file through libgsf, with the archive held in a single
 * stream named "Contents". Both readers check their input and then share ReadFromInput. That
 * function bounds the stream by the size of the whole input and reads it in 64 KiB chunks. Writing
 * builds the complete compound file in memory, then WriteFileAtomically renames a flushed
 * temporary file over the target. Every public entry calls InitGsf before using libgsf.
 */
#include "base/CompoundFile.h"

#include <gsf/gsf.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

#include "base/ReplaceFile.h"

namespace {

constexpr const char* kContentsStream = "Contents";
constexpr size_t kChunk = 64 * 1024;

void InitGsf() {
    static std::once_flag once;
    // std::call_once runs the library setup and installs the silent handlers only once, even when
    // several threads open files.
    std::call_once(once, [] {
        gsf_init();
        // A damaged file makes libgsf complain on stderr before it fails; the caller reports the
        // failure in its own words, so its chatter is dropped.
        const auto levels = static_cast<GLogLevelFlags>(G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING | G_LOG_LEVEL_MESSAGE |
                                                        G_LOG_LEVEL_INFO | G_LOG_LEVEL_DEBUG);
        for (const char* domain : {"libgsf", "libgsf:msole"})
            g_log_set_handler(domain, levels, [](const gchar*, GLogLevelFlags, const gchar*, gpointer) {}, nullptr);
    });
}

// Owns one GObject reference.
template <class T>
struct CGsfRef {
    // The reference is released on destruction, so every early return frees the libgsf objects.
    // Copying is deleted because it would unref twice.
    T* p = nullptr;
    CGsfRef() = default;
    explicit CGsfRef(T* object) : p(object) {}
    ~CGsfRef() {
        if (p) g_object_unref(p);
    }
    CGsfRef(const CGsfRef&) = delete;
    CGsfRef& operator=(const CGsfRef&) = delete;
};

// Frees the GError and clears the pointer. Returns the error's message, or fallback when libgsf
// gave none.
std::string TakeError(GError*& err, const char* fallback) {
    std::string text = err && err->message ? err->message : fallback;
    if (err) g_error_free(err);
    err = nullptr;
    return text;
}

// libgsf reports broken streams through the default log domain as well; quiet while reading.
struct CQuietDefaultLog {
    // The handler is installed on construction and removed on destruction, so the silencing lasts
    // for one ReadFromInput call only.
    guint m_nHandler = g_log_set_handler(nullptr, static_cast<GLogLevelFlags>(G_LOG_LEVEL_WARNING | G_LOG_LEVEL_CRITICAL),
                                         [](const gchar*, GLogLevelFlags, const gchar*, gpointer) {}, nullptr);
    ~CQuietDefaultLog() { g_log_remove_handler(nullptr, m_nHandler); }
};

bool ReadFromInput(GsfInput* input, size_t nLimit, std::vector<uint8_t>& contents, std::string& strError) {
    CQuietDefaultLog quiet;
    GError* err = nullptr;
    CGsfRef<GsfInfile> infile(gsf_infile_msole_new(input, &err));
    if (!infile.p) {
        strError = "not a project file (no compound file): " + TakeError(err, "unknown format");
        return false;
    }
    CGsfRef<GsfInput> stream(gsf_infile_child_by_name(infile.p, kContentsStream));
    if (!stream.p) {
        strError = "the file has no \"Contents\" stream";
        return false;
    }
    const gsf_off_t size = gsf_input_size(stream.p);
    // A stream cannot be longer than the file that holds it, and nLimit is that file's size. A
    // size claimed by the directory is therefore refused before any allocation.
    if (size < 0 || static_cast<uint64_t>(size) > nLimit) {
        strError = "the \"Contents\" stream is larger than the file";
        return false;
    }
    std::vector<uint8_t> data;
    // Grow as data really arrives, never by the size the directory claims.
    gsf_off_t left = size;
    while (left > 0) {
        const size_t n = static_cast<size_t>(std::min<gsf_off_t>(left, static_cast<gsf_off_t>(kChunk)));
        const size_t at = data.size();
        // A stream claimed at 200 KiB is read as 64, 64, 64 and 8 KiB, so a failed read has grown
        // the buffer by at most one chunk.
        data.resize(at + n);
        if (!gsf_input_read(stream.p, n, data.data() + at)) {
            strError = "the \"Contents\" stream cannot be read completely";
            return false;
        }
        left -= static_cast<gsf_off_t>(n);
    }
    // contents is assigned only on success, so the caller's vector is unchanged after any failure.
    contents = std::move(data);
    return true;
}

}  // namespace

bool ReadContentsStream(const std::string& strPath, std::vector<uint8_t>& contents, std::string& strError) {
    InitGsf();
    struct stat st{};
    if (::stat(strPath.c_str(), &st) != 0) {
        strError = "cannot open " + strPath + ": " + std::strerror(errno);
        return false;
    }
    // Directories and device files are refused before libgsf opens them.
    if (!S_ISREG(st.st_mode)) {
        strError = strPath + " is not a file";
        return false;
    }
    GError* err = nullptr;
    CGsfRef<GsfInput> input(gsf_input_stdio_new(strPath.c_str(), &err));
    if (!input.p) {
        strError = "cannot open " + strPath + ": " + TakeError(err, "unknown error");
        return false;
    }
    // The size from stat serves as the stream limit, and any message gains the path as a prefix.
    if (!ReadFromInput(input.p, static_cast<size_t>(st.st_size), contents, strError)) {
        strError = strPath + ": " + strError;
        return false;
    }
    return true;
}

bool ReadContentsStreamFromMemory(const uint8_t* data, size_t size, std::vector<uint8_t>& contents, std::string& strError) {
    InitGsf();
    // FALSE leaves the buffer owned by the caller, so data must stay alive while it is read.
    CGsfRef<GsfInput> input(gsf_input_memory_new(data, static_cast<gsf_off_t>(size), FALSE));
    if (!input.p) {
        strError = "not a project file";
        return false;
    }
    return ReadFromInput(input.p, size, contents, strError);
}

bool BuildCompoundFile(const std::vector<uint8_t>& contents, std::vector<uint8_t>& file, std::string& strError) {
    InitGsf();
    CGsfRef<GsfOutput> sink(gsf_output_memory_new());
    bool ok = false;
    {
        CGsfRef<GsfOutfile> outfile(gsf_outfile_msole_new(sink.p));
        if (!outfile.p) {
            strError = "cannot create the compound file";
            return false;
        }
        CGsfRef<GsfOutput> stream(gsf_outfile_new_child(outfile.p, kContentsStream, FALSE));
        if (stream.p) {
            // An empty stream needs no write. The stream is closed even after a failed write, and
            // the result of the close joins ok.
            ok = contents.empty() || gsf_output_write(stream.p, contents.size(), contents.data());
            ok = gsf_output_close(stream.p) && ok;
        }
        // Closing the outfile completes the compound file in sink. The inner block drops the
        // outfile before sink's bytes are taken.
        ok = gsf_output_close(GSF_OUTPUT(outfile.p)) && ok;
    }
    if (!ok) {
        strError = "cannot build the compound file";
        return false;
    }
    const guint8* bytes = gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(sink.p));
    const gsf_off_t size = gsf_output_size(sink.p);
    // The bytes belong to sink, which is released on return, so they are copied out.
    file.assign(bytes, bytes + size);
    return true;
}

bool WriteContentsStream(const std::string& strPath, const std::vector<uint8_t>& contents, std::string& strError) {
    std::vector<uint8_t> file;
    if (!BuildCompoundFile(contents, file, strError)) return false;
    return WriteFileAtomically(strPath, file, strError);
}

bool WriteFileAtomically(const std::string& strPath, const std::vector<uint8_t>& bytes, std::string& strError) {
    std::string folder = ".";
    // The folder is needed to flush the rename: "/a/b.prj" gives "/a", "/b.prj" gives "/", and
    // "b.prj" gives ".".
    if (auto slash = strPath.find_last_of('/'); slash != std::string::npos) folder = slash == 0 ? "/" : strPath.substr(0, slash);
    std::string temp;
    int fd = OpenTempFileBeside(strPath, temp);
    if (fd < 0) {
        strError = "cannot write " + strPath + ": " + std::strerror(errno);
        return false;
    }
    // Any failure closes the descriptor if it is still open and deletes the temporary file, so the
    // target is never touched.
    auto fail = [&](const char* what) {
        strError = std::string("cannot write ") + strPath + " (" + what + "): " + std::strerror(errno);
        if (fd >= 0) ::close(fd);
        ::unlink(temp.c_str());
        return false;
    };
    // Keep the permissions of the file being replaced; a new file has the usual ones already.
    struct stat st{};
    // When the target does not exist, stat fails and the temporary keeps the permissions it was
    // created with.
    if (::stat(strPath.c_str(), &st) == 0 && ::fchmod(fd, st.st_mode & 07777) != 0) return fail("permissions");
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            // An interrupted write is retried, and a short write continues from done.
            if (errno == EINTR) continue;
            return fail("write");
        }
        done += static_cast<size_t>(n);
    }
    // The data must be on disk before the rename makes it visible under the target's name.
    if (::fsync(fd) != 0) return fail("flush");
    int rc = ::close(fd);
    // fd is cleared before rc is tested, so fail does not close the descriptor a second time.
    fd = -1;
    if (rc != 0) return fail("close");
    if (::rename(temp.c_str(), strPath.c_str()) != 0) return fail("rename");
    // Make the rename itself durable.
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    // Failing to open or flush the folder is ignored, because the file is already in place.
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}
