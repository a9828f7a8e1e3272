#pragma once
// Checks a catalogue against everything the program reads from it: tables, columns and their
// types, NULL cells, the language and branch-type rows, the wizard's ranges, module combinations,
// performance rows on every grid point of every model, coefficient rows, pictures.
#include <string>
#include <vector>

class CDatabaseManager;

// Appends one line per problem; an empty list means the catalogue is complete. picturesDir: the
// program folder's Pictures/ to look for every "Pic_Name" in ("" skips that check).
void CheckCatalogue(CDatabaseManager& db, const std::string& picturesDir, std::vector<std::string>& problems);

// What start-up needs of a catalogue, checked without the catalogue error report: the file opens as
// a database, every table the program reads exists with its columns (the per-language ones for
// `language` included) and reads to its end, and the language and branch-type tables hold at least
// the texts the program reads. The full check above also looks at the cells; this one at the shape.
struct CCatalogueStartupCheck {
    bool m_bOk = false;
    std::string m_strReason;               // why the catalogue cannot be used ("" when it can)
    std::vector<std::string> m_languages;  // the catalogue's language columns, in column order
    bool m_bUnknownLanguage = false;       // the only fault: no column for `language`
};
CCatalogueStartupCheck CheckCatalogueAtStartup(const std::string& cataloguePath, const std::string& language);

// The one message start-up shows for a catalogue that cannot be used.
std::string CatalogueStartupMessage(const std::string& cataloguePath, const std::string& reason);
