# What `cmake --install` puts where: the three programs in bin/, and for the desktop program a
# menu entry with its icon in the freedesktop.org places under share/.
include(GNUInstallDirs)

install(TARGETS kavrel-zezir kavrel-sim kavrelctl RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/kavrel-zezir.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/kavrel-zezir.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
