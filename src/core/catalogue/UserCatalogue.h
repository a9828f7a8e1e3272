#pragma once
// The per-user copy of the catalogue (see CFileLocations) after the shipped catalogue changed, e.g.
// by an upgrade: the copy is made again from the new catalogue and the user's room types, the only
// thing the program writes there, are carried over, so the user neither loses them nor keeps
// working on old unit data.
#include <string>

struct CFileLocations;

// Does nothing unless the run is per-user, a copy exists and the shipped catalogue is not the one it
// was made from. A failure leaves the old copy in use.
void RefreshUserCatalogue(const CFileLocations& files);

// Replaces the rows of table Room in catalogue `to` by those of catalogue `from`, over the columns
// both have. False (with `to` unchanged) on any database error.
bool CarryRoomTypes(const std::string& from, const std::string& to);
