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
