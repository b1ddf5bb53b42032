# What a package needs beyond the programs: manual pages, shell completion,
# the copyright and changelog files, and the Debian package itself (CPack).
include(GNUInstallDirs)

string(TIMESTAMP TAGMETRY_CHANGELOG_DATE "%a, %d %b %Y 00:00:00 +0000" UTC)
set(TAGMETRY_MAINTAINER "Tagmetry developers <tagmetry@example.org>" CACHE STRING
    "Maintainer named in the package and its changelog")
set(TAGMETRY_PACKAGE_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/tagmetry)
# The package installs under /usr whatever CMAKE_INSTALL_PREFIX says; the
# manual pages name the files where the package puts them.
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(TAGMETRY_PACKAGE_DATADIR ${CPACK_PACKAGING_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR})

# Manual pages and the changelog are installed compressed, as Debian wants.
set(tagmetry_packaging_dir ${CMAKE_BINARY_DIR}/packaging)
set(tagmetry_compressed)
function(tagmetry_compressed_file template name)
  configure_file(${template} ${tagmetry_packaging_dir}/${name} @ONLY)
  add_custom_command(
    OUTPUT ${tagmetry_packaging_dir}/${name}.gz
    COMMAND gzip -9nkf ${name}
    DEPENDS ${tagmetry_packaging_dir}/${name}
    WORKING_DIRECTORY ${tagmetry_packaging_dir}
    VERBATIM)
  set(tagmetry_compressed ${tagmetry_compressed} ${tagmetry_packaging_dir}/${name}.gz PARENT_SCOPE)
endfunction()

set(TAGMETRY_MAN_PAGES tagmetry-report.1)
if(TARGET tagmetry)
  list(APPEND TAGMETRY_MAN_PAGES tagmetry.1)
endif()
foreach(page IN LISTS TAGMETRY_MAN_PAGES)
  tagmetry_compressed_file(${CMAKE_CURRENT_LIST_DIR}/man/${page}.in ${page})
  install(FILES ${tagmetry_packaging_dir}/${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
tagmetry_compressed_file(${CMAKE_CURRENT_LIST_DIR}/changelog.in changelog)
add_custom_target(tagmetry_packaging_files ALL DEPENDS ${tagmetry_compressed})

configure_file(${CMAKE_CURRENT_LIST_DIR}/copyright.in ${tagmetry_packaging_dir}/copyright @ONLY)
install(FILES ${tagmetry_packaging_dir}/copyright ${tagmetry_packaging_dir}/changelog.gz
        DESTINATION ${TAGMETRY_PACKAGE_DOCDIR})
install(FILES ${CMAKE_CURRENT_LIST_DIR}/tagmetry-report.bash
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME tagmetry-report)

# scripts/package.sh: tagmetry_VERSION_ARCH.deb, its library dependencies
# found by dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tagmetry)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${TAGMETRY_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "tag structure of GEDCOM genealogy files")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Tagmetry reports, for every distinct tag path of a GEDCOM file, how often it\n"
    "occurs, under how many lines, how often under one parent line and the sizes\n"
    "of its values, with warning marks. It warns about level jumps, duplicate\n"
    "record labels and links to missing records, lists the values behind a row,\n"
    "compares files to show what a re-export lost or gained, and saves the\n"
    "results as .xls, .xlsx or .ods workbooks.\n"
    "\n"
    "This package holds the Qt window (tagmetry) and the command-line report\n"
    "(tagmetry-report).")
string(REPLACE ";" "" CPACK_DEBIAN_PACKAGE_DESCRIPTION "${CPACK_DEBIAN_PACKAGE_DESCRIPTION}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The help window's contents and search need Qt's SQLite driver, a plugin no
# library links.
if(TARGET tagmetry)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite")
endif()
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
include(CPack)
