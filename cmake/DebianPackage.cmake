# `cpack -G DEB` in the build folder makes a Debian package of the install
# (scripts/build-package.sh builds it with the package's flags). Besides the
# install it needs only what dpkg-shlibdeps finds: every library the program
# links is a dependency.
set(CPACK_PACKAGE_NAME korvelund)
set(CPACK_PACKAGE_VENDOR Korvelund)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "order planner with a day-by-day timeline (German)")
set(CPACK_PACKAGE_DESCRIPTION
    "Korvelund keeps a short list of production and service orders, each in a group
such as a machine, a site or a kind of work, and shows them as coloured bars on
a timeline of 729 days. Orders are added, changed, moved and sorted in one
window; every change is saved at once and can be undone.
.
The plan can be printed, exported as PDF, PNG, iCalendar or CSV, read from CSV
and iCalendar files, and shared between several PCs through a PostgreSQL
server. The user interface is German.")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://korvelund.example")
set(CPACK_PACKAGE_CONTACT "Korvelund <info@korvelund.example>")
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded when there, so recommended: the PostgreSQL driver (a shared plan),
# Qt's German texts (the program says when they are missing) and Qt's
# Wayland plugin (without it the window runs through XWayland).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libqt6sql6-psql, qt6-translations-l10n, qt6-wayland")
set(CPACK_STRIP_FILES ON)
include(CPack)
