# relaydesk_windows_exe(<target>): turns an executable target into the shipped Windows program:
# Unicode GUI subsystem, fully static runtime (no DLL of ours beside the exe), the Windows 10 API
# level, and the resources (icons, version information from the project version, manifest).
# The exe lands in ${CMAKE_BINARY_DIR}/Relaydesk/ with lang/ and trelly_app/assets/ beside it: that
# folder is the portable program (its data and resource files are found relative to the exe).

set(RELAYDESK_APP_DIR "${CMAKE_BINARY_DIR}/Relaydesk" CACHE INTERNAL "Folder of the built Relaydesk.exe")
set(_relaydesk_resources_dir "${CMAKE_CURRENT_LIST_DIR}/../src/win32/resources")

# Flags every Windows program of ours shares (also the end-to-end test programs).
function(relaydesk_windows_common target)
  target_compile_definitions(${target} PRIVATE
    UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0A00 WINVER=0x0A00)
  # No link time in the PE header: the same sources give the same bytes.
  target_link_options(${target} PRIVATE -municode -static -static-libgcc -static-libstdc++ -Wl,--no-insert-timestamp)
endfunction()

# relaydesk_windows_program(<target>): a GUI program with Relaydesk's resources (icons, version,
# manifest), wherever it is built.
function(relaydesk_windows_program target)
  relaydesk_windows_common(${target})
  target_link_options(${target} PRIVATE -mwindows)

  get_filename_component(res_dir "${_relaydesk_resources_dir}" ABSOLUTE)
  set(gen_dir "${CMAKE_CURRENT_BINARY_DIR}/${target}_resources")
  set(RELAYDESK_VERSION_PATCH ${PROJECT_VERSION_PATCH})
  if(NOT RELAYDESK_VERSION_PATCH)
    set(RELAYDESK_VERSION_PATCH 0)
  endif()
  set(RELAYDESK_VERSION_QUAD "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${RELAYDESK_VERSION_PATCH}.0")
  set(RELAYDESK_MANIFEST_PATH "${gen_dir}/relaydesk.manifest")
  set(RELAYDESK_APP_ICON_PATH "${CMAKE_SOURCE_DIR}/trelly_app/assets/relaydesk.ico")
  set(RELAYDESK_TRAY_ICON_PATH "${CMAKE_SOURCE_DIR}/trelly_app/assets/relaydesk_tray.ico")
  configure_file("${res_dir}/relaydesk.manifest.in" "${RELAYDESK_MANIFEST_PATH}" @ONLY)
  configure_file("${res_dir}/relaydesk_version.h.in" "${gen_dir}/relaydesk_version.h" @ONLY)

  set(rc "${res_dir}/relaydesk.rc")
  target_sources(${target} PRIVATE "${rc}")
  set_source_files_properties("${rc}" TARGET_DIRECTORY ${target} PROPERTIES
    INCLUDE_DIRECTORIES "${res_dir};${gen_dir}"
    OBJECT_DEPENDS "${RELAYDESK_MANIFEST_PATH};${gen_dir}/relaydesk_version.h;${res_dir}/resource_ids.h;${RELAYDESK_APP_ICON_PATH};${RELAYDESK_TRAY_ICON_PATH}")
  target_include_directories(${target} PRIVATE "${res_dir}")
endfunction()

function(relaydesk_windows_exe target)
  relaydesk_windows_program(${target})
  set_property(GLOBAL PROPERTY RELAYDESK_EXE_TARGET ${target})
  set_target_properties(${target} PROPERTIES
    OUTPUT_NAME Relaydesk
    RUNTIME_OUTPUT_DIRECTORY "${RELAYDESK_APP_DIR}")
  set(gen_dir "${CMAKE_CURRENT_BINARY_DIR}/${target}_resources")

  # Data beside the exe, replaced as a whole so that files removed from the sources go too. The
  # stamp name carries the file list, so that adding or removing a file also copies again.
  file(GLOB_RECURSE data_files CONFIGURE_DEPENDS
    "${CMAKE_SOURCE_DIR}/lang/*" "${CMAKE_SOURCE_DIR}/trelly_app/assets/*")
  string(MD5 list_hash "${data_files}")
  set(stamp "${gen_dir}/data-${list_hash}.stamp")
  set(out "${RELAYDESK_APP_DIR}")
  set(copy_commands)
  foreach(sub lang trelly_app/assets)
    if(EXISTS "${CMAKE_SOURCE_DIR}/${sub}")  # git keeps no empty folder
      list(APPEND copy_commands COMMAND ${CMAKE_COMMAND} -E copy_directory "${CMAKE_SOURCE_DIR}/${sub}" "${out}/${sub}")
    endif()
  endforeach()
  add_custom_command(OUTPUT "${stamp}"
    COMMAND ${CMAKE_COMMAND} -E rm -rf "${out}/lang" "${out}/trelly_app"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${out}/lang" "${out}/trelly_app/assets"
    ${copy_commands}
    COMMAND ${CMAKE_COMMAND} -E touch "${stamp}"
    DEPENDS ${data_files}
    COMMENT "Copying lang/ and trelly_app/assets/ beside Relaydesk.exe"
    VERBATIM)
  add_custom_target(${target}_data DEPENDS "${stamp}")
  add_dependencies(${target} ${target}_data)
endfunction()
