# The install and the .deb: the programs and their data folders side by side in lib/wright (every
# editor finds its data beside its own executable), a link in bin for each program, and for each
# editor a desktop entry and an icon, with the MIME types of the four formats.

set(WRIGHT_INSTALL_DIR lib/wright)
set(WRIGHT_EDITORS scrapwright coursewright outlinewright fieldwright)

set(installed_programs wright)
foreach(editor ${WRIGHT_EDITORS})
    if(TARGET ${editor})
        list(APPEND installed_programs ${editor})
        install(FILES packaging/${editor}.desktop DESTINATION share/applications)
        install(FILES packaging/icons/${editor}.svg DESTINATION share/icons/hicolor/scalable/apps)
    endif()
endforeach()

install(TARGETS ${installed_programs} RUNTIME DESTINATION ${WRIGHT_INSTALL_DIR})
install(DIRECTORY data/ DESTINATION ${WRIGHT_INSTALL_DIR})
install(FILES packaging/wright-mime.xml DESTINATION share/mime/packages)
foreach(program ${installed_programs})
    # Relative links, so the tree works under any prefix and inside the package.
    install(CODE "
        set(bin \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin\")
        file(MAKE_DIRECTORY \"\${bin}\")
        file(CREATE_LINK ../${WRIGHT_INSTALL_DIR}/${program} \"\${bin}/${program}\" SYMBOLIC)
        message(STATUS \"Linking: \${bin}/${program}\")")
endforeach()

if(WRIGHT_TESTS)
    list(REMOVE_ITEM installed_programs wright)
    add_test(NAME wright_install
        COMMAND ${CMAKE_SOURCE_DIR}/packaging/check-install.sh ${CMAKE_BINARY_DIR} ${installed_programs})
    set_tests_properties(wright_install PROPERTIES ENVIRONMENT "${WRIGHT_TEST_ENV}")
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME wright)
set(CPACK_PACKAGE_VERSION 1.0.0)
set(CPACK_PACKAGE_VENDOR "Qurzo content team")
set(CPACK_PACKAGE_CONTACT "Qurzo content team <content@qurzo.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "content editors and a command-line checker for the game Qurzo")
set(CPACK_PACKAGE_DESCRIPTION "The wright suite: scrapwright (junk trees), coursewright (rally tracks),
outlinewright (2do meshes) and fieldwright (gravity fields), desktop editors for the
data files of Qurzo, and wright, which checks, dumps, compares and renders those
files and test-drives tracks from the command line.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt draws no text without a font.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "shared-mime-info, desktop-file-utils")
include(CPack)
