# What `cmake --install` puts where: the program, its data (the generated assets, without the
# generator's own bookkeeping), the desktop entry, icons, AppStream metainfo and the man page.
include(GNUInstallDirs)

# The installed program carries no debug information (the build's own keeps it): plain
# `cmake --install` strips it as `--strip` would. A packager who splits debug symbols off
# configures with -DPENNYFIELD_INSTALL_STRIP=OFF.
option(PENNYFIELD_INSTALL_STRIP "strip the installed program" ON)
if(PENNYFIELD_INSTALL_STRIP)
  install(CODE "set(CMAKE_INSTALL_DO_STRIP TRUE)")
endif()
install(TARGETS pennyfield RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PENNYFIELD_ASSETS_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/pennyfield
        PATTERN ".hashes" EXCLUDE
        PATTERN "contact-sheet.png" EXCLUDE)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/com.brightkin.Pennyfield.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/com.brightkin.Pennyfield.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 48 128 256)
  install(FILES ${PENNYFIELD_ASSETS_DIR}/pennyfield-icon-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME com.brightkin.Pennyfield.png)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/packaging/pennyfield.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
