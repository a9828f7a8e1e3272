# Run as a script: takes the user guide's screenshots with the program itself, in LANGUAGE, into OUT.
#   VELISK       the desktop program
#   PROGRAM_DIR  the built program folder (catalogue, pictures, samples)
#   CONFIG       the default settings files (data/config)
# The program runs on Qt's offscreen platform against a program folder of its own in OUT (links to
# the built one, settings in LANGUAGE), so neither the built folder's settings nor the user's are
# touched. A run that fails is reported and leaves its pictures out; the guide is built without them.
file(REMOVE_RECURSE ${OUT})
set(program ${OUT}/program)
file(MAKE_DIRECTORY ${program}/config ${OUT}/home)
foreach(folder data res Pictures dwg Samples)
  if(EXISTS ${PROGRAM_DIR}/${folder})
    file(CREATE_LINK ${PROGRAM_DIR}/${folder} ${program}/${folder} SYMBOLIC)
  endif()
endforeach()
file(READ ${CONFIG}/App.dll app)
string(REGEX REPLACE "language=[^\r\n]*" "language=${LANGUAGE}" app "${app}")
string(REGEX REPLACE "bSI=[^\r\n]*" "bSI=1" app "${app}")
file(WRITE ${program}/config/App.dll "${app}")
file(WRITE ${program}/config/pro.dll "[Tips]\r\nStartupAgain=false\r\n")

function(take name)  # name [project]
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME=${OUT}/home HOME=${OUT}/home
            ${VELISK} --program-dir ${program} --screenshot ${OUT}/${name}.png ${ARGN}
    TIMEOUT 60
    RESULT_VARIABLE result
    OUTPUT_QUIET ERROR_QUIET)
  if(NOT result EQUAL 0)
    message(STATUS "User guide (${LANGUAGE}): the screenshot run '${name}' failed (${result}); its pictures are left out")
  endif()
endfunction()

# No project: the welcome screen, the wizard and a new project's main window. The samples: the
# diagram, the output and editing windows, and the hot-water dialog.
take(new)
take(office ${PROGRAM_DIR}/Samples/HeatRecoveryOffice.qvp)
take(villa ${PROGRAM_DIR}/Samples/HotWaterVilla.qvp)
