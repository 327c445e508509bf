# SPDX-License-Identifier: MIT
# The Debian package, vantoly_<version>_<arch>.deb, made by CPack's DEB generator from
# the same install rules as `cmake --install` (scripts/package.sh configures a build with
# -DVANTOLY_DEB=ON -DCMAKE_INSTALL_PREFIX=/usr and runs cpack). With VANTOLY_DEB the
# documentation is installed as a Debian package holds it: the license as
# share/doc/vantoly/copyright, a changelog.gz in Debian's form with the news beside it, the manual pages compressed.

# Compresses SOURCE into OUTPUT (gzip -9n: no name and no time stamp inside, so that
# the same source gives the same bytes).
function(vantoly_gzip source output)
  add_custom_command(OUTPUT ${output}
    COMMAND sh -c "gzip -9nc \"$0\" > \"$1\"" ${source} ${output}
    DEPENDS ${source}
    VERBATIM)
endfunction()

set(deb_dir ${PROJECT_BINARY_DIR}/deb)
file(MAKE_DIRECTORY ${deb_dir})

# The copyright file in Debian's machine-readable form; the license is the MIT (Expat)
# license of LICENSE, its text indented, a blank line written as " .".
file(READ ${PROJECT_SOURCE_DIR}/LICENSE license_text)
string(REGEX MATCH "Copyright \\(c\\) ([^\n]*)" copyright_line "${license_text}")
set(copyright_holder "${CMAKE_MATCH_1}")
string(REGEX REPLACE "^MIT License\n+" "" license_body "${license_text}")
string(REGEX REPLACE "^Copyright [^\n]*\n+" "" license_body "${license_body}")
string(STRIP "${license_body}" license_body)
string(REGEX REPLACE "\n\n" "\n.\n" license_body "${license_body}")
string(REGEX REPLACE "\n" "\n " license_body "${license_body}")
file(WRITE ${deb_dir}/copyright
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: vantoly

Files: *
Copyright: ${copyright_holder}
License: Expat
 ${license_body}
")

# The package's changelog, in Debian's form, points to the news of the release (the
# date is SOURCE_DATE_EPOCH's when it is set, so that a rebuild gives the same file).
set(CPACK_PACKAGE_CONTACT "The VANTOLY authors <vantoly@users.noreply.invalid>")
string(TIMESTAMP changelog_date "%a, %d %b %Y %H:%M:%S +0000" UTC)
file(WRITE ${deb_dir}/changelog
"vantoly (${PROJECT_VERSION}) unstable; urgency=medium

  * Release ${VANTOLY_VERSION_TEXT}: NEWS.md.gz in this folder says what it holds.

 -- ${CPACK_PACKAGE_CONTACT}  ${changelog_date}
")

vantoly_gzip(${deb_dir}/changelog ${deb_dir}/changelog.gz)
vantoly_gzip(${PROJECT_SOURCE_DIR}/NEWS.md ${deb_dir}/NEWS.md.gz)
vantoly_gzip(${PROJECT_SOURCE_DIR}/doc/vantoly.1 ${deb_dir}/vantoly.1.gz)
vantoly_gzip(${PROJECT_SOURCE_DIR}/doc/vantoly-read.1 ${deb_dir}/vantoly-read.1.gz)
add_custom_target(deb_documents ALL
  DEPENDS ${deb_dir}/changelog.gz ${deb_dir}/NEWS.md.gz ${deb_dir}/vantoly.1.gz
          ${deb_dir}/vantoly-read.1.gz)

install(FILES ${deb_dir}/vantoly.1.gz ${deb_dir}/vantoly-read.1.gz
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${deb_dir}/copyright ${deb_dir}/changelog.gz ${deb_dir}/NEWS.md.gz
  DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vantoly)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The VANTOLY authors")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the two programs link (ncursesw, SQLite, the C library), as
# dpkg-shlibdeps finds them in the binaries.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "university admission application filled in on a text screen")
# CPack puts the summary first, as the synopsis line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "VANTOLY is the electronic undergraduate admission application of the OVK
university system. A student fills it in on a full-screen 80 x 25 colour text
screen, with the keyboard alone, and saves it as two fixed-layout files: the
saved application, which the program loads again later, and the submission
file, which the campus reads.
.
The package holds the program (vantoly), the reader of its files for the
campus (vantoly-read: listings, JSON lines, CSV, SQLite, and SQL schemas for
SQLite and PostgreSQL), the data of the program diskette and the manual pages.")
include(CPack)
