# The version text the three programs print for --version: the project's version, and the git
# revision when the source folder is a checkout. The revision is read again at every build; the
# header it goes into changes only when the revision does, so a new commit recompiles the three
# main files and nothing else.
set(KAVREL_VERSION_DIR ${CMAKE_BINARY_DIR}/generated/version)
set(kavrel_version_header ${KAVREL_VERSION_DIR}/program_version.h)
set(kavrel_version_command ${CMAKE_COMMAND}
  -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DVERSION=${PROJECT_VERSION}
  -DTEMPLATE=${CMAKE_CURRENT_LIST_DIR}/program_version.h.in -DOUTPUT=${kavrel_version_header}
  -P ${CMAKE_CURRENT_LIST_DIR}/WriteProgramVersion.cmake)

# Written once now as well, so the header exists for editors before the first build.
execute_process(COMMAND ${kavrel_version_command} COMMAND_ERROR_IS_FATAL ANY)

add_custom_target(kavrel_revision
  COMMAND ${kavrel_version_command}
  BYPRODUCTS ${kavrel_version_header}
  COMMENT "Reading the git revision for the version text"
  VERBATIM)

# Programs link this to include program_version.h; it brings the revision step along.
add_library(kavrel_version INTERFACE)
target_include_directories(kavrel_version INTERFACE ${KAVREL_VERSION_DIR})
add_dependencies(kavrel_version kavrel_revision)
