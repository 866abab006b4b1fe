# Where an install puts the game: GNUInstallDirs' folders, or with SNUG_GAMES_LAYOUT Debian's layout
# for games (programs in games/, their data in share/games/), which the .deb uses.
#   SNUG_INSTALL_BINDIR   the programs (bin or games)
#   SNUG_INSTALL_DATADIR  the pictures, sounds and tours (share/snugtail or share/games/snugtail)
#   SNUG_INSTALL_MANDIR   the manual pages' section folder (man6, games' section)
#   SNUG_DATA_FROM_BIN    the data folder relative to the programs' folder, which the programs are
#                         built with: relative, so a moved install still finds its data
include(GNUInstallDirs)
option(SNUG_GAMES_LAYOUT "Install as Debian lays out games: games/ and share/games/ (the .deb)" OFF)
if(SNUG_GAMES_LAYOUT)
  set(SNUG_INSTALL_BINDIR games)
  set(SNUG_INSTALL_DATADIR ${CMAKE_INSTALL_DATAROOTDIR}/games/snugtail)
else()
  set(SNUG_INSTALL_BINDIR ${CMAKE_INSTALL_BINDIR})
  set(SNUG_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/snugtail)
endif()
set(SNUG_INSTALL_MANDIR ${CMAKE_INSTALL_MANDIR}/man6)
foreach(_dir SNUG_INSTALL_BINDIR SNUG_INSTALL_DATADIR)
  if(IS_ABSOLUTE "${${_dir}}")
    message(FATAL_ERROR "${_dir} (${${_dir}}) must be relative to the prefix: the programs find their data from where they lie")
  endif()
endforeach()
file(RELATIVE_PATH SNUG_DATA_FROM_BIN /p/${SNUG_INSTALL_BINDIR} /p/${SNUG_INSTALL_DATADIR})
