# Run at install time (VELISK_PROGRAM_DIR set by the caller): copies the laid-out program folder to
# <prefix>/share/velisk. Everything the build put beside the executables is installed without a
# list here, so new folders and files come along; left out are the executables (installed to bin/),
# config/ (installed from the shipped defaults, not the build folder's possibly edited copies), the
# run's own work/ folder and catalogue journals.
set(velisk_dest "${CMAKE_INSTALL_PREFIX}/share/velisk")
file(GLOB velisk_entries LIST_DIRECTORIES true RELATIVE "${VELISK_PROGRAM_DIR}" "${VELISK_PROGRAM_DIR}/*")
foreach(name IN LISTS velisk_entries)
  set(path "${VELISK_PROGRAM_DIR}/${name}")
  if(name STREQUAL "work" OR name STREQUAL "config" OR name MATCHES "^\\.")
    continue()
  endif()
  if(NOT IS_DIRECTORY "${path}")
    # The names catch an executable that a concurrent build is still writing.
    if(name MATCHES "^(velisk|velisk-cli|test_.*|bench_.*)$")
      continue()
    endif()
    file(READ "${path}" velisk_magic LIMIT 4 HEX)
    if(velisk_magic STREQUAL "7f454c46")  # ELF: the programs and the test executables
      continue()
    endif()
  endif()
  file(INSTALL "${path}" DESTINATION "${velisk_dest}"
       FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
       DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE
       PATTERN "*-journal" EXCLUDE PATTERN "*-wal" EXCLUDE PATTERN "*-shm" EXCLUDE PATTERN "*.part" EXCLUDE)
endforeach()
