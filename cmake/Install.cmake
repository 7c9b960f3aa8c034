# What `cmake --install` (and the Debian package built from it) puts where: the three programs in
# bin/, their man pages, the user guide with its pictures, kavrelctl's bash completion, and for the
# desktop program a menu entry with its icon in the freedesktop.org places under share/.
include(GNUInstallDirs)

install(TARGETS kavrel-zezir kavrel-sim kavrelctl RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/kavrel-zezir.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/kavrel-zezir.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/completion/kavrelctl
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)

# Man pages are installed compressed, as Debian keeps them; gzip -n leaves the time out, so the
# same page gives the same bytes.
set(kavrel_man_pages kavrel-zezir kavrel-sim kavrelctl)
set(kavrel_compressed_man_pages)
foreach(page IN LISTS kavrel_man_pages)
  set(source ${PROJECT_SOURCE_DIR}/packaging/man/${page}.1)
  set(compressed ${CMAKE_BINARY_DIR}/man/${page}.1.gz)
  add_custom_command(OUTPUT ${compressed}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
    COMMAND sh -c "gzip -9nc \"$1\" > \"$2\"" gzip-man ${source} ${compressed}
    DEPENDS ${source}
    VERBATIM)
  list(APPEND kavrel_compressed_man_pages ${compressed})
endforeach()
add_custom_target(kavrel_man_pages ALL DEPENDS ${kavrel_compressed_man_pages})
install(FILES ${kavrel_compressed_man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The guide goes where Debian keeps a package's documents, under the package's name.
set(kavrel_doc_dir ${CMAKE_INSTALL_DATADIR}/doc/kavrel-zezir)
install(FILES ${PROJECT_SOURCE_DIR}/docs/USER_GUIDE.md DESTINATION ${kavrel_doc_dir})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/screenshots DESTINATION ${kavrel_doc_dir}
        FILES_MATCHING PATTERN "*.png")
