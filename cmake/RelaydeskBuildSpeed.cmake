# What keeps a build from scratch short (a fresh clone has no compiler cache): unity builds, which
# compile a target's sources in batches so each batch parses the shared headers and instantiates
# the shared templates (GoogleTest's, the simulated desktop's inline fakes) once. Six scenario
# files compiled one by one took 91 s of CPU, as one batch 32 s.
#
# The Windows build batches the same libraries (core, app) and the Windows layer; the end-to-end
# programs compile file by file (their files share names at file scope by design: each test file's
# own window class names, control ids and helpers).
#
# RELAYDESK_UNITY_BUILD=OFF compiles file by file again (to find which file an error is in, or a
# name two files of one batch both define at file scope).
option(RELAYDESK_UNITY_BUILD "Compile each target's sources in batches" ON)

# relaydesk_unity_build(<target> <batch size>): larger batches save more parsing on a cold build
# but redo more work after a one-file change (with a warm cache every unchanged batch is a hit).
function(relaydesk_unity_build target batch_size)
  if(RELAYDESK_UNITY_BUILD)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${batch_size})
  endif()
endfunction()

# Precompiled headers where they pay: the end-to-end programs compile file by file, and every file
# starts with the same headers (<windows.h>, GoogleTest, the harness); precompiled, a file takes 40 %
# less CPU. The scenario batches gain about a tenth (the simulated desktop's headers are heavy); the
# unit test batches gain nothing, as a batch parses GoogleTest once anyway, so they have none.
#
# RELAYDESK_PRECOMPILED_HEADERS=OFF compiles without them (to check that a file includes what it
# uses: a precompiled header hides a missing #include).
option(RELAYDESK_PRECOMPILED_HEADERS "Precompile the headers every test file includes" ON)

# relaydesk_precompile(<target> <header>...): <header> as written in an #include (<gtest/gtest.h>).
function(relaydesk_precompile target)
  if(RELAYDESK_PRECOMPILED_HEADERS)
    target_precompile_headers(${target} PRIVATE ${ARGN})
  endif()
endfunction()

# relaydesk_test_program(<target>): test programs compile for less than the code they test. The
# end-to-end programs drive the real Relaydesk.exe and wait on it: -O1 instead of the build's -O3
# costs them nothing and saves about a third of their compile time. The native test programs keep
# -O2 (thousands of scenarios run in them) but carry line tables only (-g1: backtraces keep file
# and line, the debugger loses local variables), a third less compile time per batch. Rebuild with
# CMAKE_CXX_FLAGS=-g to step through a test with its locals.
function(relaydesk_test_program target)
  if(WIN32)
    target_compile_options(${target} PRIVATE -O1)
  else()
    target_compile_options(${target} PRIVATE $<$<CONFIG:RelWithDebInfo,Debug>:-g1>)
  endif()
endfunction()
