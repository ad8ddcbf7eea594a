# The real tools of each font format, by full path in /usr/bin (never a wrapper earlier in PATH),
# handed to the tests as ZEMLO_<TOOL> definitions.
find_program(ZEMLO_BDFTOPCF bdftopcf PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
find_program(ZEMLO_PCF2BDF pcf2bdf PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
find_program(ZEMLO_PSFXTABLE psfxtable PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
find_program(ZEMLO_PSFGETTABLE psfgettable PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
find_program(ZEMLO_CONVERT convert PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
find_program(ZEMLO_IDENTIFY identify PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
find_program(ZEMLO_CC cc PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
find_program(ZEMLO_SETPRIV setpriv PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
set(ZEMLO_FORMAT_TOOLS
    ZEMLO_BDFTOPCF="${ZEMLO_BDFTOPCF}" ZEMLO_PCF2BDF="${ZEMLO_PCF2BDF}"
    ZEMLO_PSFXTABLE="${ZEMLO_PSFXTABLE}" ZEMLO_PSFGETTABLE="${ZEMLO_PSFGETTABLE}"
    ZEMLO_CONVERT="${ZEMLO_CONVERT}" ZEMLO_IDENTIFY="${ZEMLO_IDENTIFY}" ZEMLO_CC="${ZEMLO_CC}"
    ZEMLO_SETPRIV="${ZEMLO_SETPRIV}")
