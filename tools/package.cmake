# The Debian package of `make package`, from the install rules.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME dugout-keeper)
set(CPACK_PACKAGE_VERSION ${DK_VERSION})
set(CPACK_PACKAGE_CONTACT "Dugout Keeper <dugout-keeper@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "baseball-card collection manager for the text terminal")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Keeps a baseball-card collection: players, teams, cards, copies, autographs,\n memorabilia, price guides, sets, values, sales and yearly statistics, with\n twenty reports to screen, printer, PDF or disk, in an 80x25 terminal.")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The shared libraries the programs link (SQLite, ncurses, cairo, ...) become
# the package's dependencies.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Printing goes through the system's spooler when one is there.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "cups-client")
include(CPack)
