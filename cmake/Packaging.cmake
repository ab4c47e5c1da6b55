# The Debian package (cpack -G DEB, see scripts/package.sh) of what `cmake --install` installs.
set(CPACK_PACKAGE_NAME quadrill)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Kelvarin)
set(CPACK_PACKAGE_CONTACT "Quadrill developers <quadrill@kelvarin.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Solve and create Japanese crosswords (nonograms)")
set(CPACK_PACKAGE_DESCRIPTION
    "Quadrill is a game and a workshop for Japanese crosswords (nonograms),
black-and-white and colour, up to 80 x 80 cells: solve by hand with crosses,
guesses, hints and a clock; draw or type puzzles and let the solver prove them
unique; turn pictures into puzzles. Thirty puzzles come with it. The interface
is Russian.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY quadrill)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://kelvarin.example.org/quadrill)
# The libraries the programs link (Qt 6 among them) are found by dpkg-shlibdeps; the rest is
# what the program loads at run time: picture decoders, the Arial-compatible clue font, and
# the tools it calls for mail and the per-user registration of a build. Qt SVG's plug-ins draw
# the icons and read SVG pictures; nothing links the library itself.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6, qt6-image-formats-plugins, fonts-liberation2")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, xdg-utils, shared-mime-info, desktop-file-utils")
# The file types and the menu entry are registered for the whole system by the triggers of
# shared-mime-info, desktop-file-utils and the icon cache, which watch the folders installed.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# The same as an RPM for Fedora (cpack -G RPM, needs rpmbuild); rpm finds the libraries' requires.
set(CPACK_RPM_FILE_NAME RPM-DEFAULT)
set(CPACK_RPM_PACKAGE_LICENSE GPL-3.0-or-later)
set(CPACK_RPM_PACKAGE_GROUP Amusements/Games)
set(CPACK_RPM_PACKAGE_URL https://kelvarin.example.org/quadrill)
set(CPACK_RPM_PACKAGE_AUTOREQ ON)
set(CPACK_RPM_PACKAGE_REQUIRES "qt6-qtsvg, qt6-qtimageformats, liberation-sans-fonts")
# The folders themselves belong to the system's packages.
set(CPACK_RPM_EXCLUDE_FROM_AUTO_FILELIST_ADDITION
    /usr/share/applications /usr/share/metainfo /usr/share/mime /usr/share/mime/packages /usr/share/icons
    /usr/share/icons/hicolor /usr/share/man /usr/share/man/man6 /usr/share/doc)

include(CPack)
