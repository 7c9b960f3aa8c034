# What `cmake --install` (and the Debian package built from it) puts where: the three programs in
# bin/, their man pages, the user guide with its pictures, the copyright and changelog, kavrelctl's
# bash completion, and for the desktop program a menu entry, its AppStream metainfo and its icons in
# the freedesktop.org places under share/.
include(GNUInstallDirs)

install(TARGETS kavrel-zezir kavrel-sim kavrelctl RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/kavrel-zezir.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/org.kavrel_zezir.kavrel_zezir.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The icon is drawn once, as SVG; the sizes a menu asks for are rendered from it at build time.
find_program(KAVREL_RSVG_CONVERT rsvg-convert REQUIRED)
set(kavrel_icon_svg ${PROJECT_SOURCE_DIR}/packaging/kavrel-zezir.svg)
set(kavrel_icon_pngs)
foreach(size IN ITEMS 48 64 128 256)
  set(png ${CMAKE_BINARY_DIR}/icons/${size}x${size}/kavrel-zezir.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}x${size}
    COMMAND ${KAVREL_RSVG_CONVERT} --width ${size} --height ${size} --output ${png}
            ${kavrel_icon_svg}
    DEPENDS ${kavrel_icon_svg}
    VERBATIM)
  list(APPEND kavrel_icon_pngs ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(kavrel_icons ALL DEPENDS ${kavrel_icon_pngs})
install(FILES ${kavrel_icon_svg} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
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

# The guide goes where Debian keeps a package's documents, under the package's name, with the
# copyright (naming the licence, whose text Debian keeps in /usr/share/common-licenses) and the
# changelog, compressed as Debian keeps it.
set(kavrel_doc_dir ${CMAKE_INSTALL_DATADIR}/doc/kavrel-zezir)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright DESTINATION ${kavrel_doc_dir})
set(kavrel_changelog ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
add_custom_command(OUTPUT ${kavrel_changelog}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
  COMMAND sh -c "gzip -9nc \"$1\" > \"$2\"" gzip-changelog
          ${PROJECT_SOURCE_DIR}/packaging/changelog ${kavrel_changelog}
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog
  VERBATIM)
add_custom_target(kavrel_changelog ALL DEPENDS ${kavrel_changelog})
install(FILES ${kavrel_changelog} DESTINATION ${kavrel_doc_dir})
install(FILES ${PROJECT_SOURCE_DIR}/docs/USER_GUIDE.md DESTINATION ${kavrel_doc_dir})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/screenshots DESTINATION ${kavrel_doc_dir}
        FILES_MATCHING PATTERN "*.png")
