#pragma once
// Recovery copies of unsaved work. A running program owns one slot in the recovery folder, named by
// its process id and a random part (so a later process of the same id never takes it): a lock file
// it holds an advisory lock on for its whole life (the system lets go of it when the program dies,
// however it dies), the latest copy of the open project (<slot>.qvp, written whole through a
// temporary file and a rename, so a failed write keeps the copy before) and what the copy is of
// (<slot>.ini: the original's absolute path, its size and modification time when the work began,
// the project name, the time). A clean exit, a save or "don't save" removes the copy; a copy whose
// lock nobody holds is offered at the next start. Nothing is ever written beside or over the
// user's file.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A file's size and modification time (nanoseconds); both -1 for no file.
struct CFileStamp {
    std::int64_t m_nSize = -1;
    std::int64_t m_nTime = -1;
    bool operator==(const CFileStamp&) const = default;
};
CFileStamp StampOf(const std::string& strPath);

// A copy left by a session that did not end cleanly.
struct CRecoveryCopy {
    std::string m_strCopyPath;      // the recovery copy (.qvp)
    std::string m_strOriginalPath;  // the file it is unsaved work of ("" for a project never saved)
    std::string m_strProjectName;
    std::int64_t m_nSavedAt = 0;    // seconds since the epoch
    CFileStamp m_original;          // the original as the work began from it (unknown: -1)
    // The original was saved again (or removed) since the work began: restoring it over that file
    // would lose the newer work.
    bool OriginalChanged() const;
};

class CRecoverySession {
public:
    // Takes a slot of this process in the folder (made if needed); Ready() is false when the folder
    // cannot be written, and every Write then fails quietly.
    explicit CRecoverySession(std::string strFolder);
    ~CRecoverySession();  // a clean end: the copy and the lock go
    CRecoverySession(const CRecoverySession&) = delete;
    CRecoverySession& operator=(const CRecoverySession&) = delete;

    bool Ready() const { return m_bReady; }
    // Replaces the copy with these bytes of the project file; false with the system's reason when it
    // failed, the previous copy then kept whole. original: the file as the work began from it.
    bool Write(std::string_view bytes, const std::string& strOriginalPath, const CFileStamp& original, const std::string& strProjectName,
               std::string& strError);
    // The work was saved or given up: the copy goes (the lock stays while the program runs).
    void Remove();
    const std::string& CopyPath() const { return m_strCopy; }

private:
    std::string m_strFolder;
    std::string m_strLock;
    std::string m_strCopy;
    std::string m_strInfo;
    int m_nLock = -1;  // the open lock file, locked
    bool m_bReady = false;
};

// What start-up does with copies left behind: ask the user about each, or restore the newest that
// loads / discard them all without asking (the desktop program's --recovery).
enum class ERecoveryAnswer { Ask, Restore, Discard };

// Copies in the folder whose lock nobody holds, newest first. Lock files of ended sessions that
// left no copy are removed on the way.
std::vector<CRecoveryCopy> FindOrphanedCopies(const std::string& strFolder);
// Deletes a copy with its description and its ended session's lock.
void DiscardCopy(const CRecoveryCopy& copy);
