# The Debian package of `make package`, from the install rules.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME dugout-keeper)
set(CPACK_PACKAGE_VERSION ${DK_VERSION})
set(CPACK_PACKAGE_CONTACT "Dugout Keeper <dugout-keeper@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "baseball-card collection manager for the text terminal")
# CPack indents every line of the long description by one space itself, so
# the lines are given without their own.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Keeps a baseball-card collection: players, teams, cards, copies, autographs,\nmemorabilia, price guides, sets, values, sales and yearly statistics, with\ntwenty reports to screen, printer, PDF or disk, in an 80x25 terminal.")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The programs are installed stripped: their debug symbols would make the
# package several times larger and serve no user.
set(CPACK_STRIP_FILES ON)
# The shared libraries the programs link (SQLite, ncurses, cairo, ...) become
# the package's dependencies, found by dpkg-shlibdeps (package dpkg-dev).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Without dpkg-shlibdeps CPack only warns and writes a package that cannot
# run where the libraries are missing; the check after packaging makes that
# an error, naming what the package must declare.
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/tools/package_check.cmake)
# Printing goes through the system's spooler when one is there.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "cups-client")
include(CPack)
