# What keeps a build from scratch short (a fresh clone has no compiler cache): unity builds, which
# compile a target's sources in batches so each batch parses the shared headers and instantiates
# the shared templates (GoogleTest's, the simulated desktop's inline fakes) once. Six scenario
# files compiled one by one took 91 s of CPU, as one batch 32 s.
#
# The native build only for now: the Windows build's batches have not been through the end-to-end
# and package stages yet.
#
# RELAYDESK_UNITY_BUILD=OFF compiles file by file again (to find which file an error is in, or a
# name two files of one batch both define at file scope).
option(RELAYDESK_UNITY_BUILD "Compile each target's sources in batches" ON)

# relaydesk_unity_build(<target> <batch size>): larger batches save more parsing on a cold build
# but redo more work after a one-file change (with a warm cache every unchanged batch is a hit).
function(relaydesk_unity_build target batch_size)
  if(RELAYDESK_UNITY_BUILD AND NOT WIN32)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${batch_size})
  endif()
endfunction()
