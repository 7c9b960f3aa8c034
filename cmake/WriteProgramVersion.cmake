# Script mode (cmake -P): writes the programs' version header from TEMPLATE to OUTPUT.
#   SOURCE_DIR  the project's source folder     VERSION  the project's version
# The revision is added only when SOURCE_DIR is the top of a git checkout (not a folder inside
# some other repository), with "-dirty" when tracked files differ from the commit. Without git,
# or where git refuses the folder, the text is the version alone.
set(KAVREL_VERSION_TEXT "${VERSION}")
set(KAVREL_REVISION "")

find_program(git_program git)
if(git_program)
  execute_process(COMMAND ${git_program} -C ${SOURCE_DIR} rev-parse --show-toplevel
    OUTPUT_VARIABLE top RESULT_VARIABLE top_failed OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(NOT top_failed)
    file(REAL_PATH "${top}" top)
    file(REAL_PATH "${SOURCE_DIR}" source)
  endif()
  if(NOT top_failed AND top STREQUAL source)
    execute_process(COMMAND ${git_program} -C ${SOURCE_DIR} rev-parse --short=10 HEAD
      OUTPUT_VARIABLE revision RESULT_VARIABLE revision_failed
      OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(NOT revision_failed)
      # --no-optional-locks: a build must never hold the index lock a developer's git needs.
      execute_process(COMMAND ${git_program} --no-optional-locks -C ${SOURCE_DIR}
        diff --quiet HEAD --
        RESULT_VARIABLE differs OUTPUT_QUIET ERROR_QUIET)
      if(differs EQUAL 1)
        string(APPEND revision "-dirty")
      endif()
      set(KAVREL_REVISION "${revision}")
      string(APPEND KAVREL_VERSION_TEXT " (git ${revision})")
    endif()
  endif()
endif()

# configure_file leaves OUTPUT alone when its text would not change.
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
