# The Debian package, made by CPack from the install rules (scripts/package.sh configures a build
# for it: prefix /usr, games in /usr/games, the distribution's build flags, Debian's docs).
find_program(NB_DPKG dpkg)
if(NB_DPKG)
  execute_process(COMMAND ${NB_DPKG} --print-architecture OUTPUT_VARIABLE NB_DEB_ARCH OUTPUT_STRIP_TRAILING_WHITESPACE)
else()
  set(NB_DEB_ARCH ${CMAKE_SYSTEM_PROCESSOR})
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${NB_PACKAGE})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Numblaze developers")
set(CPACK_PACKAGE_CONTACT "${NB_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME ${NB_PACKAGE}_${PROJECT_VERSION}_${NB_DEB_ARCH}.deb)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${NB_DEB_ARCH})
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${NB_HOMEPAGE_URL})
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Libraries linked at build time come from dpkg-shlibdeps; SDL2_ttf is opened at run time
# (backends/sdl/ttf.cpp) and the fonts are links into Debian's DejaVu, so both are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-ttf-2.0-0 (>= 2.20), fonts-dejavu-core")
# The voice option speaks through speech-dispatcher, opened at run time (backends/sdl/speech.cpp):
# without it the game plays on and the Options screen says there is no voice.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "libspeechd2, speech-dispatcher")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "dice arithmetic game for children and grown-ups
Two to four dice and two numbers are on screen: tap the number that answers
the question before the time bar runs out. Six modes ask about the same dice:
the sum of the pips, twice or three times the sum, the sum as a negative
number, the number after the sum, and the average.
.
Three lives, a best score for every mode and a mode of fifty levels. The
first question of each mode explains it. Plays with the mouse, a touch screen
or the keyboard alone; progress stays on the computer.")
include(CPack)
