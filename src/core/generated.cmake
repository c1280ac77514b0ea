# Sources of the core generated at build time.
#
# Unicode tables: tools/unicode_gen turns the Unicode Character Database (Debian's unicode-data)
# into core/text/unicode_tables.cpp in the build tree. The generator runs on the build machine, so
# when cross-compiling it is built with the host's C++ compiler rather than the target's.
set(RELAYDESK_UCD_DIR "/usr/share/unicode" CACHE PATH "Unicode Character Database directory")
set(_ucd_files
    ${RELAYDESK_UCD_DIR}/UnicodeData.txt
    ${RELAYDESK_UCD_DIR}/SpecialCasing.txt
    ${RELAYDESK_UCD_DIR}/CaseFolding.txt
    ${RELAYDESK_UCD_DIR}/DerivedCoreProperties.txt)
foreach(_file ${_ucd_files})
  if(NOT EXISTS ${_file})
    message(FATAL_ERROR "${_file} is missing: install Debian's unicode-data package "
                        "or set RELAYDESK_UCD_DIR")
  endif()
endforeach()

set(_unicode_gen_src ${CMAKE_SOURCE_DIR}/tools/unicode_gen/unicode_gen.cpp)
set(_unicode_tables_hpp ${CMAKE_SOURCE_DIR}/src/core/text/unicode_tables.hpp)
set(_unicode_tables_cpp ${CMAKE_BINARY_DIR}/generated/core/text/unicode_tables.cpp)

if(CMAKE_CROSSCOMPILING)
  find_program(RELAYDESK_HOST_CXX NAMES g++ c++ clang++ REQUIRED
               DOC "C++ compiler of the build machine, for the table generators")
  set(_unicode_gen ${CMAKE_BINARY_DIR}/host-tools/unicode_gen)
  add_custom_command(
    OUTPUT ${_unicode_gen}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/host-tools
    COMMAND ${RELAYDESK_HOST_CXX} -std=c++20 -O2 -I${CMAKE_SOURCE_DIR}/src
            -o ${_unicode_gen} ${_unicode_gen_src}
    DEPENDS ${_unicode_gen_src} ${_unicode_tables_hpp}
    COMMENT "Building unicode_gen with the host compiler"
    VERBATIM)
  set(_unicode_gen_command ${_unicode_gen})
  set(_unicode_gen_depends ${_unicode_gen})
else()
  add_executable(relaydesk_unicode_gen ${_unicode_gen_src})
  target_include_directories(relaydesk_unicode_gen PRIVATE ${CMAKE_SOURCE_DIR}/src)
  relaydesk_warnings(relaydesk_unicode_gen)
  set(_unicode_gen_command $<TARGET_FILE:relaydesk_unicode_gen>)
  set(_unicode_gen_depends relaydesk_unicode_gen)
endif()

add_custom_command(
  OUTPUT ${_unicode_tables_cpp}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated/core/text
  COMMAND ${_unicode_gen_command} ${RELAYDESK_UCD_DIR} ${_unicode_tables_cpp}
  DEPENDS ${_unicode_gen_depends} ${_ucd_files}
  COMMENT "Generating the Unicode tables"
  VERBATIM)
target_sources(relaydesk_core PRIVATE ${_unicode_tables_cpp})
