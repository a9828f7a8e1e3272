# Precompiled headers for the test executables, whose files parse the same outside headers again
# and again (Qt Test and Qt Widgets, GoogleTest): one target of a family builds the header, the
# others take it with REUSE_FROM. Only outside headers go in: one of ours would rebuild the
# family's header, and then the whole family, whenever it changes. The libraries and the programs
# have none: their files spend their time generating code, and a header saves them little.
# Configure with -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON to check that each file includes what it uses.

# GCC before 13 drops the "#pragma GCC diagnostic" of a header it precompiles, so libstdc++'s own
# silencing of these warnings around its inlined string copies (bits/char_traits.h) is lost and
# they fire falsely wherever such code is inlined.
function(velisk_precompiled_header_options target)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13
     AND NOT CMAKE_DISABLE_PRECOMPILE_HEADERS)
    target_compile_options(${target} PRIVATE -Wno-array-bounds -Wno-stringop-overflow -Wno-stringop-overread)
  endif()
endfunction()
