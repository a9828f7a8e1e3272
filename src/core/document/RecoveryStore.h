#pragma once
// Recovery copies of unsaved work. A running program owns one slot in the recovery folder: a lock
// file naming its process id, the latest copy of the open project (<id>.qvp, written whole through a
// temporary file and a rename) and what the copy is of (<id>.ini: original path, project name,
// time). A clean exit, a save or "don't save" removes the copy; a copy whose owner is no longer
// running is offered at the next start. Nothing is ever written beside or over the user's file.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A copy left by a session that did not end cleanly.
struct CRecoveryCopy {
    std::string m_strCopyPath;      // the recovery copy (.qvp)
    std::string m_strOriginalPath;  // the file it is unsaved work of ("" for a project never saved)
    std::string m_strProjectName;
    std::int64_t m_nSavedAt = 0;    // seconds since the epoch
};

class CRecoverySession {
public:
    // Takes this process's slot in the folder (made if needed); Ready() is false when the folder
    // cannot be written, and every Write then fails quietly.
    explicit CRecoverySession(std::string strFolder);
    ~CRecoverySession();  // a clean end: the copy and the lock go
    CRecoverySession(const CRecoverySession&) = delete;
    CRecoverySession& operator=(const CRecoverySession&) = delete;

    bool Ready() const { return m_bReady; }
    // Replaces the copy with these bytes of the project file; false with a message when it failed.
    bool Write(std::string_view bytes, const std::string& strOriginalPath, const std::string& strProjectName,
               std::string& strError);
    // The work was saved or given up: the copy goes (the lock stays while the program runs).
    void Remove();
    const std::string& CopyPath() const { return m_strCopy; }

private:
    std::string m_strFolder;
    std::string m_strLock;
    std::string m_strCopy;
    std::string m_strInfo;
    bool m_bReady = false;
};

// What start-up does with copies left behind: ask the user, or restore the newest / discard them all
// without asking (the desktop program's --recovery).
enum class ERecoveryAnswer { Ask, Restore, Discard };

// Copies in the folder whose owner is not running (no lock, or a lock of a process that has ended),
// newest first.
std::vector<CRecoveryCopy> FindOrphanedCopies(const std::string& strFolder);
// Deletes a copy with its description.
void DiscardCopy(const CRecoveryCopy& copy);
